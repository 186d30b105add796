#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/object.hpp"
#include "platform/display/pixels.hpp"

namespace platform {

// The x, y offsets of the four corners of a quad, in corner order.
using CornerOffsets = std::array<double, 8>;
bool anyCornerOffset(const CornerOffsets& corners);
// The offset a corner property names; 0 for a property that is no corner.
double cornerValue(const CornerOffsets& corners, Prop prop);
void setCornerValue(CornerOffsets& corners, Prop prop, double value);

// Pixels a renderer drew and keeps in a texture of its own (a capture of the screen), of a size
// in pixels: an image showing them is drawn from that texture, and they come into memory only
// when something asks the renderer for them.
struct DrawnPixels {
  int width = 0;
  int height = 0;
};

// A sized image: a file drawn at a given size, pixels in memory, or pixels a renderer drew. A
// negative size given at creation mirrors it along that axis. The four corners can be offset from
// their rest positions (top left, bottom left, bottom right, top right; y grows downwards).
class Image : public DisplayObject {
 public:
  Image(std::string path, double w, double h);

  std::string path;                           // as asked for, relative to the content root
  std::optional<std::filesystem::path> file;  // the file found for it; none draws a stand-in
  std::shared_ptr<PixelImage> pixels;         // pixels in memory take the place of a file
  std::shared_ptr<const DrawnPixels> drawn;   // so do pixels a renderer drew
  bool flipX = false, flipY = false;
  // Source rectangle within the file, in file pixels; empty means the whole file.
  std::optional<std::array<int, 4>> sourceRect;

  bool standIn() const { return !file && !pixels && !drawn; }

  CornerOffsets corners{};
  bool hasCornerOffsets() const { return anyCornerOffset(corners); }
  double cornerOffset(Prop prop) const override { return cornerValue(corners, prop); }
  void setCornerOffset(Prop prop, double value) override { setCornerValue(corners, prop, value); }

 protected:
  Image(Kind kind, std::string path, double w, double h);
};

}  // namespace platform
