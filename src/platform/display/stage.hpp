#pragma once

#include "platform/display/object.hpp"

namespace platform {

// The root of the display tree, in content units, with its three layers from back to
// front: the scenes, the overlay above them, and the top layer of objects that live for
// the whole run.
struct Stage {
  Stage(double contentWidth, double contentHeight);

  double contentWidth;
  double contentHeight;
  GroupPtr root;
  GroupPtr scenes;
  GroupPtr overlay;
  GroupPtr top;
};

}  // namespace platform
