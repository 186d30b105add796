/*
 * Tests touches against ellipses and bounds polylines by their points.
 */
#include "platform/display/shapes.hpp"

namespace platform {

bool Circle::hitTest(Point content) const {
  Point p = contentToLocal(content);
  Bounds box = localBounds();
  double rx = box.width() / 2, ry = box.height() / 2;
  // A flat ellipse takes no hits, which also keeps the divisions below from dividing by zero.
  if (rx <= 0 || ry <= 0) return false;
  double dx = (p.x - box.centerX()) / rx, dy = (p.y - box.centerY()) / ry;
  return dx * dx + dy * dy <= 1;
}

Bounds Polyline::localBounds() const {
  Bounds box;
  for (Point p : points) box.add(p);
  return box;
}

}  // namespace platform
