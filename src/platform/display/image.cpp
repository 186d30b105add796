/*
 * Builds images from a signed size, and reads or writes the eight corner offsets by property.
 */
#include "platform/display/image.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

Image::Image(std::string p, double w, double h) : Image(Kind::Image, std::move(p), w, h) {}

// The sign goes into the flip flags and the size is kept positive: -40 by 30 gives flipX, width 40
// and height 30.
Image::Image(Kind kind, std::string p, double w, double h)
    : DisplayObject(kind), path(std::move(p)) {
  flipX = w < 0;
  flipY = h < 0;
  width_ = std::abs(w);
  height_ = std::abs(h);
}

namespace {

// Relies on the eight corner properties being consecutive in Prop from Corner1X; -1 makes reads
// give 0 and writes do nothing.
int cornerIndex(Prop prop) {
  int i = static_cast<int>(prop) - static_cast<int>(Prop::Corner1X);
  return i >= 0 && i < 8 ? i : -1;
}

}  // namespace

bool anyCornerOffset(const CornerOffsets& corners) {
  return std::any_of(corners.begin(), corners.end(), [](double v) { return v != 0; });
}

double cornerValue(const CornerOffsets& corners, Prop prop) {
  int i = cornerIndex(prop);
  return i < 0 ? 0 : corners[static_cast<std::size_t>(i)];
}

void setCornerValue(CornerOffsets& corners, Prop prop, double value) {
  int i = cornerIndex(prop);
  if (i >= 0) corners[static_cast<std::size_t>(i)] = value;
}

}  // namespace platform
