#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Pixels held in memory (captures, snapshots, filter output): RGBA, 8 bits a channel, rows top
// down.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // Raised on every change, so a renderer knows when to upload again.
  std::uint64_t version = 0;

  PixelImage() = default;
  PixelImage(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* at(int px, int py) {
    return &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
  }
  const std::uint8_t* at(int px, int py) const {
    return &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
  }
};

}  // namespace platform
