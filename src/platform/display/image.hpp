#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/object.hpp"
#include "platform/display/pixels.hpp"

namespace platform {

// Index into a corners array of a corner property, or -1.
int cornerIndex(Prop prop);
bool anyCornerOffset(const std::array<double, 8>& corners);

// A sized image: a file drawn at a given size, or pixels in memory. A negative size given
// at creation mirrors it along that axis. The four corners can be offset from their rest
// positions (top left, bottom left, bottom right, top right; y grows downwards).
class Image : public DisplayObject {
 public:
  Image(std::string path, double w, double h);

  std::string path;                           // as asked for, relative to the content root
  std::optional<std::filesystem::path> file;  // the file found for it; none draws a stand-in
  std::shared_ptr<PixelImage> pixels;         // pixels in memory take the place of a file
  bool flipX = false, flipY = false;
  // Source rectangle within the file, in file pixels; empty means the whole file.
  std::optional<std::array<int, 4>> sourceRect;

  bool standIn() const { return !file && !pixels; }

  std::array<double, 8> corners{};  // x, y offsets of the four corners, in corner order
  bool hasCornerOffsets() const { return anyCornerOffset(corners); }
  double cornerOffset(Prop prop) const override;
  void setCornerOffset(Prop prop, double value) override;

 protected:
  Image(Kind kind, std::string path, double w, double h);
};

}  // namespace platform
