/*
 * Turns rectangles, ellipses and polylines into triangles in the painter's shared mesh and submits
 * them. A shape's fill goes first and its stroke second, so the stroke lies over the edge of the
 * fill. Each part is submitted before the next is built, because texture and blend are given per
 * submission.
 */
#include <algorithm>

#include "platform/render/painter.hpp"

namespace platform {

namespace {

// What an image fill whose file is missing shows.
constexpr Color kMissingFill{0.8, 0.8, 0.8, 1};

// A negative amount shrinks the box, by no more than half its smaller side so that it cannot
// invert: 10 by 4 shrunk by 3 is shrunk by 2, leaving 6 by 0.
Bounds grown(const Bounds& box, double by) {
  by = std::max(by, -std::min(box.width(), box.height()) / 2);
  return {box.xMin - by, box.yMin - by, box.xMax + by, box.yMax + by};
}

}  // namespace

void Painter::drawShape(const DisplayObject& shape, const Matrix& m, double alpha) {
  Bounds box = shape.localBounds();
  double scale = pixelScale(m);
  bool isRect = shape.kind() == Kind::Rect;
  double radius = isRect ? static_cast<const Rect&>(shape).cornerRadius : 0;
  double stroke = shape.stroke.kind == Paint::Kind::None ? 0 : shape.strokeWidth;
  // Inner and outer outlines of a stroke must have the same number of points.
  int segments = isRect ? (radius > 0 ? segmentsFor((radius + stroke) * scale) : 0)
                        : segmentsFor(std::max(box.width(), box.height()) * scale + stroke);
  // The corner radius changes along with the box, so a radius of 8 with a stroke of 4 gives
  // outlines of radius 6 and 10, half the stroke to each side of the edge.
  auto contour = [&](double grow) {
    Bounds b = grown(box, grow);
    return isRect ? roundedRectContour(b, radius + grow, segments) : ellipseContour(b, segments);
  };
  Blend blend = blendFor(shape.blendMode, false, software_);

  if (shape.fill.kind != Paint::Kind::None) {
    const Texture* texture = nullptr;
    Paint paint = shape.fill;
    if (paint.kind == Paint::Kind::Image) {
      if (auto file = display_.findImage(paint.imagePath))
        texture = textures_.file(*file, blend.premultiplied);
      // Covers both an image that is not found and one that yields no texture.
      if (!texture) paint = Paint::solid(kMissingFill);
    }
    addFan(mesh_, contour(0), m, Shading{paint, box, alpha, blend.premultiplied});
    submit(texture ? texture->get() : nullptr, blend);
  }
  if (stroke > 0) {
    SDL_Color color = toSdl(shape.stroke.color, alpha, blend.premultiplied);
    addRing(mesh_, contour(-stroke / 2), contour(stroke / 2), m, color);
    submit(nullptr, blend);
  }
}

void Painter::drawLine(const Polyline& line, const Matrix& m, double alpha) {
  if (line.stroke.kind == Paint::Kind::None || line.strokeWidth <= 0) return;
  Blend blend = blendFor(line.blendMode, false, software_);
  addPolyline(mesh_, line.points, line.strokeWidth, m,
              toSdl(line.stroke.color, alpha, blend.premultiplied));
  submit(nullptr, blend);
}

}  // namespace platform
