#pragma once

#include "platform/display/object.hpp"

namespace platform {

// A group that clips its children, in drawing and in touches, to its own width x height.
// Its children are placed around its anchor point (its centre by default).
class Container : public Group {
 public:
  Container(double w, double h);

  double width() const override { return width_; }
  double height() const override { return height_; }
  void setWidth(double w) override { width_ = w; }
  void setHeight(double h) override { height_ = h; }
  Bounds localBounds() const override { return DisplayObject::localBounds(); }
  Matrix localTransform() const override { return DisplayObject::localTransform(); }
  bool admitsHit(Point content) const override;
  bool hitTest(Point content) const override;
};

}  // namespace platform
