/*
 * Fits a content size into a pixel size with one scale for both axes and splits the space left
 * over evenly between opposite sides.
 */
#include "platform/render/letterbox.hpp"

#include <algorithm>

namespace platform {

Letterbox Letterbox::fit(double contentWidth, double contentHeight, int pixelWidth,
                         int pixelHeight) {
  // An empty size gives the default scale 1, so toContent has no zero to divide by.
  if (contentWidth <= 0 || contentHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return {};
  // Content 400 x 300 in 1000 x 600 pixels takes min(2.5, 2) = 2, leaving offsets of 100 and 0.
  double scale = std::min(pixelWidth / contentWidth, pixelHeight / contentHeight);
  return {scale, (pixelWidth - contentWidth * scale) / 2,
          (pixelHeight - contentHeight * scale) / 2};
}

}  // namespace platform
