#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// An image sheet: one image file cut into frames.
struct ImageSheet {
  std::string path;                           // as asked for, relative to the content root
  std::optional<std::filesystem::path> file;  // none: frames draw as stand-ins
  std::vector<std::array<int, 4>> frames;     // x, y, width, height in sheet pixels
  int sheetContentWidth = 0;
  int sheetContentHeight = 0;
};

// A run of frames of a sheet: `count` frames from `start` (1-based) over `time` ms,
// `loopCount` runs (0: endless), "forward" or "bounce".
struct SpriteSequence {
  std::string name = "imageSprite";
  int start = 1;
  int count = 1;
  double time = 0;
  int loopCount = 0;
  std::string loopDirection = "forward";
};

// Why a sheet cannot be used with an image of that size (in sheet units), or nothing.
std::optional<std::string> sheetFault(const ImageSheet& sheet, int width, int height);

}  // namespace platform
