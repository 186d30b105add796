#pragma once

#include "platform/display/object.hpp"

namespace platform {

// A group with a size of its own, independent of its content, whose children are placed
// around its anchor point (its centre by default): the base of containers and snapshots.
class SizedGroup : public Group {
 public:
  SizedGroup(Kind kind, double w, double h) : Group(kind) {
    width_ = w;
    height_ = h;
  }

  double width() const override { return width_; }
  double height() const override { return height_; }
  void setWidth(double w) override { width_ = w; }
  void setHeight(double h) override { height_ = h; }
  Bounds localBounds() const override { return DisplayObject::localBounds(); }
  Matrix localTransform() const override { return DisplayObject::localTransform(); }
};

}  // namespace platform
