#include "presets/pop_legs.hpp"

namespace book {

namespace {

using platform::Prop;

// A keyframe moves the left corner of the pair by (w / dxDivisor, h / dyDivisor) and the
// right one by (-w / dxDivisor, h / dyDivisor); rest is offset 0.
struct Keyframe {
  double dxDivisor;
  double dyDivisor;
  bool dyFollowsPivot = true;  // dy is negated for the bottom corners
};

constexpr Keyframe kCollapsed{2.98, 1.228};              // A
constexpr Keyframe kWideLow{-5.96, 12.28};               // B
constexpr Keyframe kNarrowLow{5.96, 6.14};               // C
constexpr Keyframe kSlightlyWide{-23.84, 49.12, false};  // D
constexpr Keyframe kTapSqueeze{8.94, 9.21};              // E

// The pair of corners a pop moves: the top ones, or the bottom ones with pivot "top".
struct Corners {
  Prop leftX, leftY, rightX, rightY;
  double dySign;
};

Corners movingCorners(const std::string& pivot) {
  if (pivot == "top") return {Prop::Corner2X, Prop::Corner2Y, Prop::Corner3X, Prop::Corner3Y, -1};
  return {Prop::Corner1X, Prop::Corner1Y, Prop::Corner4X, Prop::Corner4Y, 1};
}

Targets cornersTo(const Corners& c, double dx, double dy) {
  return {{c.leftX, dx}, {c.leftY, dy}, {c.rightX, -dx}, {c.rightY, dy}};
}

}  // namespace

bool isPop(const std::string& preset) {
  return preset == "popUp" || preset == "popDown" || preset == "popTap";
}

PopPlan popPlan(const std::string& preset, double w, double h, const std::string& pivot) {
  const Corners c = movingCorners(pivot);
  auto at = [&](const Keyframe& k) {
    double sign = k.dyFollowsPivot ? c.dySign : 1;
    return cornersTo(c, w / k.dxDivisor, sign * h / k.dyDivisor);
  };
  const Targets rest = cornersTo(c, 0, 0);
  const Targets a = at(kCollapsed), b = at(kWideLow), cc = at(kNarrowLow), d = at(kSlightlyWide),
                e = at(kTapSqueeze);
  const auto in = platform::easeInQuad, out = platform::easeOutQuad,
             inOut = platform::easeInOutQuad, linear = platform::easeLinear;

  if (preset == "popUp")
    return {.atRequest = a,
            .legs = {{"pop1", {{Prop::Alpha, 1}}, 0.1, linear, 0, true},
                     {"pop2", rest, 0.25, in},
                     {"pop3", b, 0.3, out},
                     {"pop4", rest, 0.3, in},
                     {"pop5", cc, 0.25, out},
                     {"pop6", rest, 0.25, in},
                     {"pop7", d, 0.3, out},
                     {"pop8", rest, 0.5, inOut}}};
  if (preset == "popDown")
    // The fade waits so that the alpha reaches 0 when the corners reach A.
    return {.legs = {{"pop9", d, 0.3, out},
                     {"pop10", rest, 0.25, in},
                     {"pop11", {{Prop::Alpha, 0}}, 0.08, linear, 0.32, true},
                     {"pop12", a, 0.4, in}}};
  return {.legs = {{"pop13", e, 0.25, out}, {"pop14", rest, 0.8, inOut}}};
}

}  // namespace book
