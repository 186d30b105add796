#pragma once

#include <string>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/display/stage.hpp"
#include "platform/platform.hpp"

namespace platform {

// The first object of that name that a tap could reach, front to back: the touch
// dispatcher's hit rule lets touches reach it and every group above it, and its bounds
// overlap the screen.
ObjectPtr findOnScreen(const Stage& stage, const std::string& name);

// An object on screen that a tap would reach, with where it stands: in content units, the
// unit a script's `tap X Y` and `drag` take, and where the screen shows it in pixels.
struct Touchable {
  ObjectPtr object;
  const char* kind;                // "group", "rect", "image", ...
  double x, y;                     // its centre in content units
  double width, height;            // its size in content units
  double pixelX, pixelY;           // its centre in screen pixels
  double pixelWidth, pixelHeight;  // its size in screen pixels
};

// Every object on screen that has a touch listener and that the hit rule lets touches
// reach, in the order the touch dispatcher offers them a touch: front to back, a group
// after the objects inside it.
std::vector<Touchable> touchables(const Platform& platform);

}  // namespace platform
