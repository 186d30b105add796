#include "platform/skeleton/curve.hpp"

#include <algorithm>

namespace platform {

namespace {

double bezier(double p1, double p2, double s) {
  double r = 1 - s;
  return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
}

}  // namespace

double Curve::apply(double fraction) const {
  fraction = std::clamp(fraction, 0.0, 1.0);
  switch (kind) {
    case Kind::Linear:
      return fraction;
    case Kind::Stepped:
      return fraction < 1 ? 0 : 1;
    case Kind::Bezier:
      break;
  }
  // The curve's x grows with s when the control points lie within the interval, so halving
  // finds the s whose x is the time fraction.
  double lo = 0, hi = 1;
  for (int i = 0; i < 40; ++i) {
    double mid = (lo + hi) / 2;
    (bezier(cx1, cx2, mid) < fraction ? lo : hi) = mid;
  }
  return bezier(cy1, cy2, (lo + hi) / 2);
}

}  // namespace platform
