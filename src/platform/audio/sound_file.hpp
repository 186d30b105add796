#pragma once

#include <filesystem>

namespace platform {

// What the headers of a sound file say about its length.
struct SoundFileLength {
  enum class Status {
    Measured,    // a WAV or Ogg Vorbis file whose headers give its length
    Unknown,     // a file of another kind: it may play, but its length is not read
    Unreadable,  // a WAV or Ogg file whose headers are broken
  };
  Status status = Status::Unreadable;
  double ms = 0;  // the length when measured
};

// Reads the length of a ".wav" file from its format and data chunks, and of an ".ogg" file
// from the sample rate of its Vorbis header and the granule position of its last page.
SoundFileLength readSoundFileLength(const std::filesystem::path& file);

}  // namespace platform
