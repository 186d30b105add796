/*
 * Keeps numbered channels whose sounds make no noise but use up time as the runtime's frames go
 * by. A load makes a Sound with a length, play puts it on a channel, and the frame listener step
 * moves fades and positions on and ends what has run out. Stopped, faded out or finished, a sound
 * leaves its channel through end, which hands the completion callback to the runtime. Calls that
 * change a channel are also written to record_, where a test can read them back.
 */
#pragma once

// A small stand-in mixer on the virtual clock, used until the simulated mixer lands:
// sounds last the length of their WAV files; a file that is absent or ends in ".m4a" is
// missing and ends by itself at once.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/runtime/content_root.hpp"
#include "platform/runtime/log.hpp"
#include "platform/runtime/runtime.hpp"

namespace testing_audio {

using namespace platform;

// Divides the data size at byte 40 by the byte rate at byte 28, so 44100 bytes at 88200 a second
// last 500 ms. This holds only where the data chunk directly follows a 16-byte format chunk. A
// short file or a rate of zero gives -1, which load turns into a missing sound.
inline double wavLengthMs(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char header[44] = {};
  if (!in.read(header, sizeof header)) return -1;
  // WAV numbers are little-endian. Going through unsigned char keeps a byte of 0x80 or more from
  // spreading its sign over the higher bytes where char is signed.
  auto word = [&](int at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(header[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(header[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(header[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(header[at + 3])) << 24;
  };
  double byteRate = word(28);
  return byteRate > 0 ? word(40) * 1000.0 / byteRate : -1;
}

class FakeAudio : public Audio {
 public:
  // There is one slot more than there are channels, so numbers from 1 up index the vector directly
  // and slot 0 is never played on.
  FakeAudio(Runtime& runtime, Log& log, const ContentRoot& content, int channelCount)
      : runtime_(runtime), log_(log), content_(content), channels_(channelCount + 1) {
    listener_ = runtime_.addFrameListener([this](double now) { step(now); });
  }
  // The listener holds this, so it must be gone before the mixer is.
  ~FakeAudio() override { runtime_.removeFrameListener(listener_); }

  int channelCount() const override { return static_cast<int>(channels_.size()) - 1; }
  void reserveChannels(int count) override { reserved_ = count; }
  int reservedChannels() const override { return reserved_; }
  // Passes over channels 1 to reserved_, which play still uses when asked for one by number. 0
  // means that none is free.
  int findFreeChannel() const override {
    for (int c = reserved_ + 1; c <= channelCount(); ++c)
      if (!isActive(c)) return c;
    return 0;
  }

  SoundHandle loadSound(const std::string& path) override { return load(path, false); }
  SoundHandle loadStream(const std::string& path) override { return load(path, true); }
  // Each load makes a Sound of its own, so disposing one handle leaves another handle of the same
  // path playing.
  void dispose(const SoundHandle& sound) override {
    for (int c = 1; c <= channelCount(); ++c)
      if (channels_[c].active && channels_[c].sound == sound) stop(c);
  }

  // Channel 0 in the options asks for a free one. If there is none, valid rejects the 0 and logs
  // it, and the caller gets 0 back.
  int play(const SoundHandle& sound, const PlayOptions& options) override {
    int c = options.channel ? options.channel : findFreeChannel();
    if (!valid(c) || !sound) return 0;
    // The old sound has to end before its fields are overwritten, or its completion callback would
    // be lost.
    if (channels_[c].active) stop(c);
    Channel& ch = channels_[c];
    ch.sound = sound;
    ch.active = true;
    ch.paused = false;
    ch.position = 0;
    ch.justStarted = true;
    ch.loopsLeft = options.loops;
    ch.onComplete = options.onComplete;
    note("play", c, sound->path, options.loops);
    return c;
  }
  void stop(int c) override {
    if (c == 0) {
      for (int i = 1; i <= channelCount(); ++i) stop(i);
      return;
    }
    if (!valid(c) || !channels_[c].active) return;
    note("stop", c, channels_[c].sound->path);
    end(c, false);
  }
  void pause(int c) override {
    // The comma keeps both steps under the one if, so a pause that changes nothing is not
    // recorded.
    if (valid(c) && channels_[c].active) channels_[c].paused = true, note("pause", c, "");
  }
  void resume(int c) override {
    if (valid(c) && channels_[c].active) channels_[c].paused = false, note("resume", c, "");
  }
  void rewind(int c) override {
    if (valid(c)) channels_[c].position = 0, note("rewind", c, "");
  }
  bool isPlaying(int c) const override {
    return valid(c) && channels_[c].active && !channels_[c].paused;
  }
  bool isActive(int c) const override { return valid(c) && channels_[c].active; }
  bool isPaused(int c) const override {
    return valid(c) && channels_[c].active && channels_[c].paused;
  }
  // end leaves the sound in its slot, so this still gives the last sound after it has finished.
  SoundHandle soundOn(int c) const override { return valid(c) ? channels_[c].sound : nullptr; }

  double volume(int c) const override { return valid(c) ? channels_[c].volume : 0; }
  void setVolume(int c, double v) override {
    if (c == 0) {
      for (int i = 1; i <= channelCount(); ++i) setVolume(i, v);
      return;
    }
    if (!valid(c)) return;
    channels_[c].volume = v;
    // Ending the fade also calls off the stop that a fadeOut would have made when it was through.
    channels_[c].fading = false;
    note("volume", c, "", v);
  }
  void fade(int c, double to, double ms) override { startFade(c, to, ms, false, "fade"); }
  void fadeOut(int c, double ms) override { startFade(c, 0, ms, true, "fadeOut"); }
  double masterVolume() const override { return master_; }
  void setMasterVolume(double v) override { master_ = v; }
  const std::vector<MixerRecord>& record() const override { return record_; }

 private:
  struct Channel {
    SoundHandle sound;
    bool active = false, paused = false, justStarted = false;
    double position = 0, volume = 1;
    int loopsLeft = 0;
    std::function<void(const SoundCompletion&)> onComplete;
    bool fading = false, stopAtEnd = false;
    double fadeFrom = 0, fadeTo = 0, fadeStart = 0, fadeMs = 0;
  };

  // Channel 0 fails here, which is why stop and setVolume deal with their "all channels" meaning
  // of 0 before they ask.
  bool valid(int c) const {
    if (c >= 1 && c <= channelCount()) return true;
    log_.print("mixer: no channel " + std::to_string(c));
    return false;
  }
  SoundHandle load(const std::string& path, bool stream) {
    auto sound = std::make_shared<Sound>();
    sound->path = path;
    sound->stream = stream;
    auto found = content_.find(path);
    double length = found && !path.ends_with(".m4a") ? wavLengthMs(*found) : -1;
    sound->missing = length < 0;
    sound->lengthMs = std::max(0.0, length);
    if (sound->missing) log_.print("** SOUND NOT FOUND = " + path);
    return sound;
  }
  void startFade(int c, double to, double ms, bool stopAtEnd, const char* what) {
    if (!valid(c)) return;
    Channel& ch = channels_[c];
    ch.fading = true;
    ch.stopAtEnd = stopAtEnd;
    // Starting from the present volume lets a new fade take over from an unfinished one without a
    // jump.
    ch.fadeFrom = ch.volume;
    ch.fadeTo = to;
    ch.fadeStart = runtime_.now();
    ch.fadeMs = ms;
    note(what, c, "", to, ms);
  }
  void end(int c, bool completed) {
    Channel& ch = channels_[c];
    ch.active = false;
    ch.paused = false;
    // The exchange empties the slot, so a callback is posted once at most. The posted function
    // holds copies of the callback and the completion and needs neither the channel nor the mixer
    // later on.
    if (auto callback = std::exchange(ch.onComplete, nullptr)) {
      SoundCompletion done{c, ch.sound, completed};
      runtime_.post([callback, done] { callback(done); });
    }
  }
  void step(double now) {
    double delta = now - last_;
    last_ = now;
    for (int c = 1; c <= channelCount(); ++c) {
      Channel& ch = channels_[c];
      if (ch.fading) {
        // The fade is linear: from 1 to 0 over 500 ms, the volume is 0.75 after 125 ms. A fade of
        // 0 ms arrives at the next frame. Fades come before the check for paused channels, so they
        // go on during a pause.
        double t = ch.fadeMs > 0 ? std::min(1.0, (now - ch.fadeStart) / ch.fadeMs) : 1;
        ch.volume = ch.fadeFrom + (ch.fadeTo - ch.fadeFrom) * t;
        if (t >= 1) {
          ch.fading = false;
          // This goes straight to end, so the record shows the fadeOut but no separate "stop".
          if (ch.stopAtEnd && ch.active) end(c, false);
        }
      }
      if (!ch.active || ch.paused) continue;
      // The first frame after play adds nothing, because its delta reaches back to the frame
      // before the sound began.
      if (!std::exchange(ch.justStarted, false)) ch.position += delta;
      if (ch.position < ch.sound->lengthMs) continue;
      // Two loops mean three passes, and a negative count is never lowered and so repeats without
      // end. A missing sound has length 0 and must not loop, or it would start over at each frame
      // and never complete.
      if (ch.loopsLeft != 0 && !ch.sound->missing) {
        if (ch.loopsLeft > 0) --ch.loopsLeft;
        ch.position = 0;
        continue;
      }
      end(c, true);
    }
  }
  // The meaning of value depends on the call: the loop count for play, the new volume for volume,
  // the target volume for fades.
  void note(const char* what, int c, const std::string& sound, double value = 0, double ms = 0) {
    record_.push_back({runtime_.now(), what, c, sound, value, ms});
  }

  Runtime& runtime_;
  Log& log_;
  const ContentRoot& content_;
  std::vector<Channel> channels_;
  int reserved_ = 0;
  double master_ = 1;
  double last_ = 0;
  int listener_ = 0;
  std::vector<MixerRecord> record_;
};

}  // namespace testing_audio
