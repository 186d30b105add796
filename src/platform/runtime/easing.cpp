/*
 * Holds the easing formulas and a table that finds them by name. The curves are stateless
 * functions of progress; those in two halves meet at 0.5, and the back and elastic ones leave the
 * range 0..1 on their way.
 */
#include "platform/runtime/easing.hpp"

#include <cmath>
#include <numbers>
#include <utility>

namespace platform {

namespace {

// Sets how far the back curves overshoot: with this value outBack peaks near 1.1 at t = 0.58, and
// inBack dips to about -0.1 at t = 0.42.
constexpr double kBack = 1.70158;
constexpr double kPi = std::numbers::pi;

double inCubic(double t) {
  return t * t * t;
}
double outCubic(double t) {
  return 1 - std::pow(1 - t, 3);
}
double inOutCubic(double t) {
  return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}
double inQuint(double t) {
  return std::pow(t, 5);
}
double outQuint(double t) {
  return 1 - std::pow(1 - t, 5);
}
// The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to 0.
double inExpo(double t) {
  return t <= 0 ? 0 : std::pow(2, 10 * t - 10);
}
double outExpo(double t) {
  return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
}
double inOutExpo(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
}
double inBack(double t) {
  return (kBack + 1) * t * t * t - kBack * t * t;
}
double outBack(double t) {
  double u = t - 1;
  return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
double inOutBack(double t) {
  constexpr double c = kBack * 1.525;
  return t < 0.5 ? (std::pow(2 * t, 2) * ((c + 1) * 2 * t - c)) / 2
                 : (std::pow(2 * t - 2, 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
}
double inElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * kPi / 3));
}
// Swings around 1 while the power shrinks the swing: t = 0.1 gives 0.5 * sin(pi / 6) + 1 = 1.25.
double outElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPi / 3)) + 1;
}
// Four parabolas that join at height 1. As n is d squared, the first reaches 1 at t = 1 / d; the
// second, centred on 1.5 / d, starts there at 0.25 + 0.75 = 1. The later floors 0.9375 and
// 0.984375 make each bounce lower.
double outBounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}
// Progress above 1 would make the root's argument negative and the result NaN.
double inCirc(double t) {
  return 1 - std::sqrt(1 - t * t);
}
double outCirc(double t) {
  return std::sqrt(1 - (t - 1) * (t - 1));
}

constexpr std::pair<std::string_view, Easing> kCurves[] = {
    {"linear", easeLinear},       {"inQuad", easeInQuad},     {"outQuad", easeOutQuad},
    {"inOutQuad", easeInOutQuad}, {"inCubic", inCubic},       {"outCubic", outCubic},
    {"inOutCubic", inOutCubic},   {"inQuint", inQuint},       {"outQuint", outQuint},
    {"inExpo", inExpo},           {"outExpo", outExpo},       {"inOutExpo", inOutExpo},
    {"inBack", inBack},           {"outBack", outBack},       {"inOutBack", inOutBack},
    {"inElastic", inElastic},     {"outElastic", outElastic}, {"outBounce", outBounce},
    {"inCirc", inCirc},           {"outCirc", outCirc},
};

}  // namespace

double easeLinear(double t) {
  return t;
}
double easeInQuad(double t) {
  return t * t;
}
double easeOutQuad(double t) {
  return t * (2 - t);
}
double easeInOutQuad(double t) {
  return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
}

// The match is exact and case-sensitive.
Easing easingByName(std::string_view name) {
  for (const auto& [curveName, curve] : kCurves)
    if (curveName == name) return curve;
  return easeLinear;
}

}  // namespace platform
