/*
 * Builds a snapshot whose size comes from its caller, not its content.
 */
#include "platform/display/snapshot.hpp"

namespace platform {

Snapshot::Snapshot(double w, double h) : Group(Kind::Snapshot) {
  width_ = w;
  height_ = h;
}

}  // namespace platform
