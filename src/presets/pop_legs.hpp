#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/runtime/easing.hpp"

namespace book {

using Targets = std::vector<std::pair<platform::Prop, double>>;

// One leg of a pop preset: a tween of corner offsets (or of alpha) over a fraction of the
// preset's time, stored under its key prefix followed by the tag.
struct PopLeg {
  std::string keyPrefix;
  Targets to;
  double fraction = 0;
  platform::Easing ease = platform::easeLinear;
  double wait = 0;        // fraction of the time before the leg moves
  bool parallel = false;  // starts with the next leg and holds nothing up
};

// What a pop preset does to an image of width w and height h: the corner offsets it sets at
// once when asked for (popUp starts collapsed), then its legs in order.
struct PopPlan {
  Targets atRequest;
  std::vector<PopLeg> legs;
};

bool isPop(const std::string& preset);
// The plan of "popUp", "popDown" or "popTap"; pivot "top" moves the bottom corners instead of
// the top ones.
PopPlan popPlan(const std::string& preset, double w, double h, const std::string& pivot);

}  // namespace book
