/*
 * Shrinks an object evenly by the smaller of its width and height ratios, so 400 by 100 in a 200
 * by 80 box gets 0.5.
 */
#include "framework/fit_box.hpp"

#include <algorithm>

namespace book {

void fitBox(platform::DisplayObject& object, double width, double height) {
  object.xScale = object.yScale = 1;
  const platform::Bounds box = object.localBounds();
  double scale = 1;
  if (width > 0 && box.width() > width) scale = std::min(scale, width / box.width());
  if (height > 0 && box.height() > height) scale = std::min(scale, height / box.height());
  object.xScale = object.yScale = scale;
}

}  // namespace book
