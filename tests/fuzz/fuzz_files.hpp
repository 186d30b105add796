#pragma once

// A content folder of one process's own, where a fuzz input is written as a file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline const std::filesystem::path& contentFolder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() /
                ("book_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path / "lang");
    std::filesystem::create_directories(path / "text");
    return path;
  }();
  return folder;
}

inline void writeInput(const std::string& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream(contentFolder() / file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
