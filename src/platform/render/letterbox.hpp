#pragma once

#include "platform/display/geometry.hpp"

namespace platform {

// The content area scaled to fit the window whole and centred in it, keeping its shape.
struct Letterbox {
  double scale = 1;  // window pixels per content unit
  double offsetX = 0;
  double offsetY = 0;

  static Letterbox fit(double contentWidth, double contentHeight, int pixelWidth, int pixelHeight);
  Matrix toPixels() const {
    return Matrix::translate(offsetX, offsetY) * Matrix::scale(scale, scale);
  }
  Point toContent(double px, double py) const {
    return {(px - offsetX) / scale, (py - offsetY) / scale};
  }
};

}  // namespace platform
