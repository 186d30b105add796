#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "presets/animpresets.hpp"

namespace book {

using Targets = std::vector<std::pair<platform::Prop, double>>;

// A request with its stash tag, times in ms, curve and run count worked out.
struct Animpresets::Start {
  TweenRequest request;
  std::optional<std::string> tag;  // none: the tweens run without being stored
  double time = 1000;
  double delay = 0.1;
  platform::Easing ease = platform::easeLinear;
  int loop = 1;  // -1: endless
  Targets targets;
};

// One leg of a pop preset: a tween of corner offsets (or alpha) over a fraction of the time.
struct Animpresets::Leg {
  std::string keyPrefix;
  Targets to;
  double fraction = 0;
  platform::Easing ease = platform::easeLinear;
  double wait = 0;        // fraction of the time before the leg moves
  bool parallel = false;  // starts with the next leg and holds nothing up
};

}  // namespace book
