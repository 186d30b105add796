#include "platform/display/snapshot.hpp"

namespace platform {

Snapshot::Snapshot(double w, double h) : Group(Kind::Snapshot) {
  width_ = w;
  height_ = h;
}

double Snapshot::cornerOffset(Prop prop) const {
  int i = cornerIndex(prop);
  return i < 0 ? 0 : corners[static_cast<std::size_t>(i)];
}

void Snapshot::setCornerOffset(Prop prop, double value) {
  int i = cornerIndex(prop);
  if (i >= 0) corners[static_cast<std::size_t>(i)] = value;
}

}  // namespace platform
