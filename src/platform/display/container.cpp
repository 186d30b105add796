/*
 * Limits hits to points inside the container's own bounds before its children are asked.
 */
#include "platform/display/container.hpp"

namespace platform {

bool Container::admitsHit(Point content) const {
  return localBounds().contains(contentToLocal(content));
}

bool Container::hitTest(Point content) const {
  return admitsHit(content) && Group::hitTest(content);
}

}  // namespace platform
