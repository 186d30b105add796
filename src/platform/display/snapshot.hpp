#pragma once

#include <array>
#include <cstdint>

#include "platform/display/image.hpp"
#include "platform/display/object.hpp"

namespace platform {

// A group drawn into a texture of a fixed size and shown as one image. Its children are
// placed around its anchor point (its centre by default). The texture is drawn once and kept
// until invalidate() asks for it to be drawn again. Its corners can be offset like an image's.
class Snapshot : public Group {
 public:
  Snapshot(double w, double h);

  void invalidate() { ++contentVersion_; }
  // Raised by invalidate(); a renderer redraws when it has drawn an older one.
  std::uint64_t contentVersion() const { return contentVersion_; }

  CornerOffsets corners{};
  bool hasCornerOffsets() const { return anyCornerOffset(corners); }
  double cornerOffset(Prop prop) const override { return cornerValue(corners, prop); }
  void setCornerOffset(Prop prop, double value) override { setCornerValue(corners, prop, value); }

  double width() const override { return width_; }
  double height() const override { return height_; }
  void setWidth(double w) override { width_ = w; }
  void setHeight(double h) override { height_ = h; }
  Bounds localBounds() const override { return DisplayObject::localBounds(); }
  Matrix localTransform() const override { return DisplayObject::localTransform(); }
  bool hitTest(Point content) const override { return DisplayObject::hitTest(content); }

 private:
  std::uint64_t contentVersion_ = 0;
};

}  // namespace platform
