#pragma once

#include <array>
#include <cstdint>

#include "platform/display/image.hpp"
#include "platform/display/sized_group.hpp"

namespace platform {

// A group drawn into a texture of a fixed size and shown as one image. Its children are
// placed around its anchor point (its centre by default). The texture is drawn once and kept
// until invalidate() asks for it to be drawn again. Its corners can be offset like an image's.
class Snapshot : public SizedGroup {
 public:
  Snapshot(double w, double h) : SizedGroup(Kind::Snapshot, w, h) {}

  void invalidate() { ++contentVersion_; }
  // Raised by invalidate(); a renderer redraws when it has drawn an older one.
  std::uint64_t contentVersion() const { return contentVersion_; }

  CornerOffsets corners{};
  bool hasCornerOffsets() const { return anyCornerOffset(corners); }
  double cornerOffset(Prop prop) const override { return cornerValue(corners, prop); }
  void setCornerOffset(Prop prop, double value) override { setCornerValue(corners, prop, value); }

  bool hitTest(Point content) const override { return DisplayObject::hitTest(content); }

 private:
  std::uint64_t contentVersion_ = 0;
};

}  // namespace platform
