#pragma once

namespace platform {

// How a value moves from one key to the next: straight, held until the next key, or along a
// bezier whose control points (cx1, cy1) and (cx2, cy2) are fractions of the key interval.
struct Curve {
  enum class Kind { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  double cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

  // The fraction of the change reached at a fraction of the interval's time, both 0 to 1.
  double apply(double fraction) const;
};

}  // namespace platform
