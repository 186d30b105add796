/*
 * Turns a list of components into a colour: an empty list gives opaque white, and components past
 * the fourth are ignored.
 */
#include "platform/display/paint.hpp"

namespace platform {

Color colorFromComponents(const std::vector<double>& c) {
  switch (c.size()) {
    case 0:
      return {};
    case 1:
      return {c[0], c[0], c[0], 1};
    case 2:
      return {c[0], c[0], c[0], c[1]};
    case 3:
      return {c[0], c[1], c[2], 1};
    default:
      return {c[0], c[1], c[2], c[3]};
  }
}

}  // namespace platform
