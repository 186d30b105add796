#include "platform/display/sheet.hpp"

namespace platform {

std::optional<std::string> sheetFault(const ImageSheet& sheet, int width, int height) {
  if (sheet.frames.empty()) return "it has no frames";
  for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
    auto [x, y, w, h] = sheet.frames[i];
    std::string frame = "frame " + std::to_string(i + 1);
    if (w <= 0 || h <= 0) return frame + " is empty";
    // Without a file there is no image to measure the frames against.
    if (sheet.file && (x < 0 || y < 0 || x + w > width || y + h > height))
      return frame + " falls outside the " + std::to_string(width) + "x" + std::to_string(height) +
             " image";
  }
  return std::nullopt;
}

}  // namespace platform
