#pragma once

// A sound manager on the virtual clock over a content root of generated WAV files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/audiolist.hpp"
#include "framework/sound_lists.hpp"
#include "platform/audio/simulated_audio.hpp"

namespace book {

namespace fs = std::filesystem;

inline void putLittleEndian(std::ofstream& out, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Writes a silent 8 kHz, 8-bit mono WAV file of the given length.
inline void writeWav(const fs::path& path, double ms) {
  fs::create_directories(path.parent_path());
  auto bytes = static_cast<std::uint32_t>(ms * 8);
  std::ofstream out(path, std::ios::binary);
  auto word = [&](std::uint32_t value, int size) { putLittleEndian(out, value, size); };
  out.write("RIFF", 4);
  word(36 + bytes, 4);
  out.write("WAVEfmt ", 8);
  word(16, 4);
  word(1, 2);     // PCM
  word(1, 2);     // mono
  word(8000, 4);  // sample rate
  word(8000, 4);  // byte rate
  word(1, 2);     // block align
  word(8, 2);     // bits per sample
  out.write("data", 4);
  word(bytes, 4);
  for (std::uint32_t i = 0; i < bytes; ++i) out.put(static_cast<char>(0x80));
}

// Writes the pages of an 8 kHz Vorbis stream whose headers give the length: the
// identification header, and a last page whose granule position counts the samples.
inline void writeOgg(const fs::path& path, double ms) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  auto page = [&](std::uint64_t granule, std::uint32_t sequence, const std::string& packet) {
    out.write("OggS", 4);
    out.put(0);  // version
    out.put(0);  // header type
    putLittleEndian(out, granule, 8);
    putLittleEndian(out, 1, 4);  // serial number
    putLittleEndian(out, sequence, 4);
    putLittleEndian(out, 0, 4);  // checksum, not read
    out.put(1);                  // one segment
    out.put(static_cast<char>(packet.size()));
    out.write(packet.data(), static_cast<std::streamsize>(packet.size()));
  };
  std::string header("\x01vorbis", 7);
  header += std::string("\0\0\0\0\x01", 5);  // version 0, one channel
  header += std::string("\x40\x1f\0\0", 4);  // 8000 samples a second
  header += std::string(14, '\0');
  page(0, 0, header);
  page(0, 1, std::string(250, '\0'));  // files shorter than one header read are refused
  page(static_cast<std::uint64_t>(ms * 8), 2, std::string(16, '\0'));
}

// A sound file of the given length in the format its extension names; ".m4a" files are
// written too, as the mixer must find them and refuse them.
inline void writeSound(const fs::path& path, double ms) {
  if (path.extension() == ".ogg") return writeOgg(path, ms);
  writeWav(path, ms);
}

class AudiolistTest : public testing::Test {
 public:
  static constexpr int kChannels = 16;

  AudiolistTest()
      : root_(fs::temp_directory_path() /
              ("audiolist_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name())),
        content(prepare(root_)) {
    log.startCapture();
    gal.scChange = true;
  }
  ~AudiolistTest() override {
    sounds.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  static const fs::path& prepare(const fs::path& root) {
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root);
    return root;
  }

  // Writes the files of a list's records (device extension unless the record says).
  void writeList(const std::string& list, double ms, bool apple = false) {
    for (const SoundRecord& record : soundLists().at(list)) {
      std::string extension = record.format.value_or(apple ? ".m4a" : ".ogg");
      writeSound(root_ / ("audio/" + record.file + extension), ms);
    }
  }
  void writeNarration(const std::string& name, double ms, const std::string& lang = "eng") {
    writeOgg(root_ / ("audio/" + lang + "/" + name + ".ogg"), ms);
  }

  // Makes the sound manager and loads "global" (sounds of 300 ms) and the page list.
  void start(const std::string& pageList = "p_9", double pageMs = 2000, bool apple = false) {
    writeList("global", 300, apple);
    writeList(pageList, pageMs, apple);
    device.isApple = apple;
    sounds.emplace(audio, runtime, log, gal, device);
    sounds->create({.list = "global"});
    sounds->create({.list = pageList});
  }

  void destroyManager() { sounds.reset(); }

  int channelOf(const std::string& name) const {
    return sounds->loaded().at(name).channel.value_or(0);
  }
  // The mixer records of one kind, optionally on one channel, from a record index on.
  std::vector<platform::MixerRecord> records(const std::string& what, int channel = 0,
                                             std::size_t from = 0) const {
    std::vector<platform::MixerRecord> found;
    const auto& all = audio.record();
    for (std::size_t i = from; i < all.size(); ++i) {
      if (all[i].what == what && (channel == 0 || all[i].channel == channel)) {
        found.push_back(all[i]);
      }
    }
    return found;
  }
  std::vector<std::string> playedOn(int channel, std::size_t from = 0) const {
    std::vector<std::string> paths;
    for (const auto& record : records("play", channel, from)) paths.push_back(record.sound);
    return paths;
  }

  fs::path root_;
  platform::ContentRoot content;
  platform::Runtime runtime;
  platform::Log log;
  Gal gal{runtime};
  Device device;
  platform::SimulatedAudio audio{runtime, log, content, kChannels};
  std::optional<Audiolist> sounds;
};

}  // namespace book
