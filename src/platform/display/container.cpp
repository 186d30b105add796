#include "platform/display/container.hpp"

namespace platform {

Container::Container(double w, double h) : Group(Kind::Container) {
  width_ = w;
  height_ = h;
}

bool Container::admitsHit(Point content) const {
  return localBounds().contains(contentToLocal(content));
}

bool Container::hitTest(Point content) const {
  return admitsHit(content) && Group::hitTest(content);
}

}  // namespace platform
