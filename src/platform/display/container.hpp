#pragma once

#include "platform/display/sized_group.hpp"

namespace platform {

// A group that clips its children, in drawing and in touches, to its own width x height.
// Its children are placed around its anchor point (its centre by default).
class Container : public SizedGroup {
 public:
  Container(double w, double h) : SizedGroup(Kind::Container, w, h) {}

  bool admitsHit(Point content) const override;
  bool hitTest(Point content) const override;
};

}  // namespace platform
