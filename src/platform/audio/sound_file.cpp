/*
 * Works out how long a sound lasts without decoding its samples. readSoundFileLength() picks a
 * parser by extension: wavLength() walks the chunks and divides the data size by the byte rate,
 * while oggLength() takes the sample rate from the first page and the sample position from the
 * last. Both read small ranges through readRange(), which may return fewer bytes than asked, so
 * sizes are checked before fields are read.
 */
#include "platform/audio/sound_file.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

using Bytes = std::vector<unsigned char>;

// Goes from the highest byte down: 44 AC 00 00 (hex) gives 0xAC44, or 44100. The range is not
// checked here, so the caller must have made sure that at + size fits.
std::uint64_t readLittleEndian(const Bytes& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

bool startsWith(const Bytes& bytes, std::size_t at, std::string_view text) {
  return at + text.size() <= bytes.size() &&
         std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

Bytes readRange(std::ifstream& in, std::uint64_t from, std::uint64_t count) {
  Bytes bytes(count);
  in.clear();  // a short read before this one leaves the stream failed
  in.seekg(static_cast<std::streamoff>(from));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

std::optional<double> wavLength(std::ifstream& in, std::uint64_t fileSize) {
  Bytes head = readRange(in, 0, 12);
  if (!startsWith(head, 0, "RIFF") || !startsWith(head, 8, "WAVE")) return std::nullopt;
  std::uint64_t byteRate = 0;
  std::uint64_t at = 12;
  while (at + 8 <= fileSize) {
    Bytes chunk = readRange(in, at, 8);
    if (chunk.size() < 8) break;
    std::uint64_t size = readLittleEndian(chunk, 4, 4);
    if (startsWith(chunk, 0, "fmt ")) {
      Bytes format = readRange(in, at + 8, 16);
      if (format.size() < 16) return std::nullopt;
      byteRate = readLittleEndian(format, 8, 4);
    } else if (startsWith(chunk, 0, "data")) {
      if (byteRate == 0) return std::nullopt;
      // Writers that stream may leave the size unset; the file's end bounds it.
      std::uint64_t data = std::min(size, fileSize - (at + 8));
      // For example, 352800 bytes of data at 176400 bytes a second give 2000 ms.
      return static_cast<double>(data) * 1000.0 / static_cast<double>(byteRate);
    }
    // RIFF pads chunks to an even length without counting the pad byte: a chunk of size 5 moves on
    // by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

constexpr std::size_t kOggPageHeader = 27;
// An Ogg page is at most 65307 bytes long, so the last one starts within that many bytes
// of the end.
constexpr std::uint64_t kOggTail = 65307;

SoundFileLength oggLength(std::ifstream& in, std::uint64_t fileSize) {
  SoundFileLength unreadable;
  // Room for the page header, the longest segment table (255 entries) and the 30 bytes of a Vorbis
  // identification header.
  Bytes first = readRange(in, 0, kOggPageHeader + 255 + 30);
  if (!startsWith(first, 0, "OggS") || first.size() < kOggPageHeader) return unreadable;
  // Byte 26 holds the number of segment table entries, one byte each, and the first packet follows
  // the table.
  std::size_t packet = kOggPageHeader + first[26];
  std::uint64_t serial = readLittleEndian(first, 14, 4);
  if (!startsWith(first, packet, "\x01vorbis")) {
    // Enough bytes but another signature means a different codec in the Ogg file, not a broken
    // one.
    return first.size() >= packet + 8 ? SoundFileLength{SoundFileLength::Status::Unknown}
                                      : unreadable;
  }
  if (first.size() < packet + 16) return unreadable;
  std::uint64_t rate = readLittleEndian(first, packet + 12, 4);
  if (rate == 0) return unreadable;

  std::uint64_t tailStart = fileSize > kOggTail ? fileSize - kOggTail : 0;
  Bytes tail = readRange(in, tailStart, fileSize - tailStart);
  // Searches backwards from the last place where a whole page header fits: with a tail of 100
  // bytes the first offset tried is 73. A tail shorter than a header skips the loop.
  for (std::size_t at = tail.size() >= kOggPageHeader ? tail.size() - kOggPageHeader + 1 : 0;
       at-- > 0;) {
    if (!startsWith(tail, at, "OggS") || tail[at + 4] != 0) continue;
    // The serial number ties the page to the Vorbis stream and weeds out pages of other streams
    // and chance matches in packet data.
    if (readLittleEndian(tail, at + 14, 4) != serial) continue;
    std::uint64_t granule = readLittleEndian(tail, at + 6, 8);
    if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
    return {SoundFileLength::Status::Measured,
            static_cast<double>(granule) * 1000.0 / static_cast<double>(rate)};
  }
  return unreadable;
}

std::string lowerExtension(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

SoundFileLength readSoundFileLength(const std::filesystem::path& file) {
  std::string extension = lowerExtension(file);
  // Answered from the name alone, so even a file that does not exist is Unknown here.
  if (extension != ".wav" && extension != ".ogg") return {SoundFileLength::Status::Unknown};
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  std::uint64_t fileSize = std::filesystem::file_size(file, ec);
  if (!in || ec) return {};
  if (extension == ".ogg") return oggLength(in, fileSize);
  auto ms = wavLength(in, fileSize);
  if (!ms) return {};
  return {SoundFileLength::Status::Measured, *ms};
}

}  // namespace platform
