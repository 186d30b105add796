#pragma once

#include <string_view>

namespace platform {

// An easing curve maps progress 0..1 to eased progress (0 -> 0, 1 -> 1).
using Easing = double (*)(double);

// The curve of that name; any name it does not know is linear.
Easing easingByName(std::string_view name);

double easeLinear(double t);
double easeInQuad(double t);
double easeOutQuad(double t);
double easeInOutQuad(double t);

}  // namespace platform
