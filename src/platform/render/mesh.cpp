/*
 * Turns outlines, lines and quads in local units into coloured triangles in window pixels. The
 * contour functions make point lists, and the add functions carry them through the matrix and
 * append vertices and indices to a Mesh. Each add function takes the current vertex count as the
 * base of its indices, so several shapes can share one Mesh, and vertices must not be removed from
 * under indices already added. Fill colours and texture positions are worked out from the local
 * point, before the matrix moves it.
 */
#include "platform/render/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

Uint8 channel(double v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

SDL_FPoint toPoint(Point p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

void addVertex(Mesh& mesh, Point local, const Matrix& m, SDL_Color color, SDL_FPoint uv) {
  mesh.vertices.push_back({toPoint(m.apply(local)), color, uv});
}

Point lerp(Point a, Point b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

// Alpha is clamped before it multiplies the colour, so a premultiplied channel starting within 0
// to 1 never exceeds its alpha. Red 1 at alpha 0.5 gives 128 for both when premultiplied, and 255
// with alpha 128 when not.
SDL_Color toSdl(const Color& c, double alpha, bool premultiply) {
  double a = std::clamp(c.a * alpha, 0.0, 1.0);
  double k = premultiply ? a : 1;
  return {channel(c.r * k), channel(c.g * k), channel(c.b * k), channel(a)};
}

SDL_Color Shading::colorAt(Point p) const {
  // An image fill is tinted by the paint's colour, white unless a program sets it.
  if (paint.kind == Paint::Kind::Image) return toSdl(paint.color, alpha, premultiply);
  // From here on only gradients remain. Their colour is taken at single points, and the renderer
  // blends between the vertices. A direction other than up, right or left runs downwards, and a
  // box with no extent along the gradient gives the first colour.
  if (paint.kind != Paint::Kind::Gradient) return toSdl(paint.color, alpha, premultiply);
  double w = box.width(), h = box.height();
  double t = 0;
  if (paint.direction == "up")
    t = h > 0 ? (box.yMax - p.y) / h : 0;
  else if (paint.direction == "right")
    t = w > 0 ? (p.x - box.xMin) / w : 0;
  else if (paint.direction == "left")
    t = w > 0 ? (box.xMax - p.x) / w : 0;
  else
    t = h > 0 ? (p.y - box.yMin) / h : 0;
  // Points outside the box take the nearest end colour.
  t = std::clamp(t, 0.0, 1.0);
  const Color& a = paint.color;
  const Color& b = paint.color2;
  Color mixed{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
              a.a + (b.a - a.a) * t};
  // Premultiplying comes after the mix, so the two ends are blended as straight colours.
  return toSdl(mixed, alpha, premultiply);
}

// A box of zero width or height maps to texture position 0 on that axis instead of dividing by
// zero.
SDL_FPoint Shading::uvAt(Point p) const {
  double w = box.width(), h = box.height();
  return {static_cast<float>(w > 0 ? (p.x - box.xMin) / w : 0),
          static_cast<float>(h > 0 ? (p.y - box.yMin) / h : 0)};
}

// Grows with the square root of the size: 100 pixels give 30 segments. Sizes of zero or less give
// the minimum of 4, and the maximum of 96 is reached at 1024 pixels.
int segmentsFor(double pixels) {
  return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(0.0, pixels)) * 3)), 4, 96);
}

std::vector<Point> roundedRectContour(const Bounds& box, double radius, int segmentsPerCorner) {
  // At most half the shorter side, so that neighbouring arcs cannot overlap: a 100 x 40 box limits
  // a radius of 30 to 20.
  double r = std::clamp(radius, 0.0, std::min(box.width(), box.height()) / 2);
  // No segments means square corners, whatever the radius.
  if (segmentsPerCorner <= 0)
    return {{box.xMin, box.yMin}, {box.xMin, box.yMax}, {box.xMax, box.yMax}, {box.xMax, box.yMin}};
  // Corner centres in outline order; y grows downwards, so an angle a lies at (cos a, -sin a).
  const std::array<Point, 4> centres{
      Point{box.xMin + r, box.yMin + r}, Point{box.xMin + r, box.yMax - r},
      Point{box.xMax - r, box.yMax - r}, Point{box.xMax - r, box.yMin + r}};
  std::vector<Point> out;
  for (std::size_t corner = 0; corner < 4; ++corner) {
    // The first arc runs from the top of the top left corner (a quarter turn) to its left side
    // (half a turn), and each later one starts a quarter turn further on.
    double start = std::numbers::pi / 2 * static_cast<double>(corner + 1);
    // Both ends of the arc are included, so the outline has 4 * (segmentsPerCorner + 1) points
    // even at radius 0. Two outlines made with the same count therefore pair up point by point in
    // addRing.
    for (int i = 0; i <= segmentsPerCorner; ++i) {
      double angle = start + std::numbers::pi / 2 * i / segmentsPerCorner;
      out.push_back(
          {centres[corner].x + r * std::cos(angle), centres[corner].y - r * std::sin(angle)});
    }
  }
  return out;
}

std::vector<Point> ellipseContour(const Bounds& box, int segments) {
  std::vector<Point> out;
  double rx = box.width() / 2, ry = box.height() / 2;
  // Stops one step short of the full turn: the first point is not repeated, since addFan and
  // addRing close the outline themselves.
  for (int i = 0; i < segments; ++i) {
    double angle = 2 * std::numbers::pi * i / segments;
    out.push_back({box.centerX() + rx * std::cos(angle), box.centerY() + ry * std::sin(angle)});
  }
  return out;
}

void addFan(Mesh& mesh, const std::vector<Point>& contour, const Matrix& m, const Shading& s) {
  if (contour.size() < 3) return;
  // SDL's software renderer draws a pair of triangles that makes an upright rectangle as a
  // rectangle fill, which loses the blend mode. A point halfway along the second edge keeps
  // a four-cornered outline from ever being such a pair.
  std::vector<Point> points = contour;
  // The new point lies on a straight edge, so the shape is unchanged, but the fan now has three
  // triangles instead of two.
  if (points.size() == 4) points.insert(points.begin() + 2, lerp(points[1], points[2], 0.5));
  int base = static_cast<int>(mesh.vertices.size());
  for (Point p : points) addVertex(mesh, p, m, s.colorAt(p), s.uvAt(p));
  int n = static_cast<int>(points.size());
  // Each triangle starts at the first point, which covers the shape correctly only when the
  // outline is convex.
  for (int i = 1; i + 1 < n; ++i)
    mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
}

void addRing(Mesh& mesh, const std::vector<Point>& inner, const std::vector<Point>& outer,
             const Matrix& m, SDL_Color color) {
  // Points beyond the shorter outline's length are left out, so outlines of unequal length do not
  // pair up properly.
  std::size_t n = std::min(inner.size(), outer.size());
  if (n < 2) return;
  int base = static_cast<int>(mesh.vertices.size());
  for (std::size_t i = 0; i < n; ++i) {
    addVertex(mesh, inner[i], m, color, {0, 0});
    addVertex(mesh, outer[i], m, color, {0, 0});
  }
  int count = static_cast<int>(n);
  for (int i = 0; i < count; ++i) {
    // Inner points sit at even offsets from base and outer ones at odd offsets, so a and b are
    // inner points and a + 1 and b + 1 their outer partners. The modulo joins the last pair to the
    // first.
    int a = base + 2 * i, b = base + 2 * ((i + 1) % count);
    mesh.indices.insert(mesh.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
}

void addPolyline(Mesh& mesh, const std::vector<Point>& points, double width, const Matrix& m,
                 SDL_Color color) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    Point a = points[i - 1], b = points[i];
    double dx = b.x - a.x, dy = b.y - a.y;
    double length = std::hypot(dx, dy);
    // A repeated point has no direction, and its normal would divide by zero.
    if (length <= 0) continue;
    // Half the width at right angles to the segment: from (0, 0) to (10, 0) at width 4 it is (0,
    // 2), so the corners lie at y 2 and -2. Segments are not joined, so a sharp bend leaves a
    // notch on its outer side.
    double nx = -dy / length * width / 2, ny = dx / length * width / 2;
    int base = static_cast<int>(mesh.vertices.size());
    addVertex(mesh, {a.x + nx, a.y + ny}, m, color, {0, 0});
    addVertex(mesh, {a.x - nx, a.y - ny}, m, color, {0, 0});
    addVertex(mesh, {b.x - nx, b.y - ny}, m, color, {0, 0});
    addVertex(mesh, {b.x + nx, b.y + ny}, m, color, {0, 0});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

Quad boxQuad(const Bounds& box) {
  return {Point{box.xMin, box.yMin}, Point{box.xMin, box.yMax}, Point{box.xMax, box.yMax},
          Point{box.xMax, box.yMin}};
}

Quad displaced(const Bounds& box, const std::array<double, 8>& offsets) {
  Quad quad = boxQuad(box);
  for (std::size_t i = 0; i < 4; ++i) {
    quad[i].x += offsets[2 * i];
    quad[i].y += offsets[2 * i + 1];
  }
  return quad;
}

// `cells` must be at least 1, as it divides the row and column. The grid has (cells + 1) squared
// vertices: 289 for 16 cells, with 512 triangles.
void addQuad(Mesh& mesh, const Quad& q, const std::array<float, 4>& uv, int cells, const Matrix& m,
             SDL_Color color) {
  int base = static_cast<int>(mesh.vertices.size());
  for (int row = 0; row <= cells; ++row) {
    double v = static_cast<double>(row) / cells;
    // Corner order runs down the left side and up the right, so the right edge goes from q[3] to
    // q[2] to have both edges run top to bottom.
    Point left = lerp(q[0], q[1], v), right = lerp(q[3], q[2], v);
    for (int col = 0; col <= cells; ++col) {
      double u = static_cast<double>(col) / cells;
      SDL_FPoint texel{static_cast<float>(uv[0] + (uv[2] - uv[0]) * u),
                       static_cast<float>(uv[1] + (uv[3] - uv[1]) * v)};
      addVertex(mesh, lerp(left, right, u), m, color, texel);
    }
  }
  int stride = cells + 1;
  for (int row = 0; row < cells; ++row) {
    for (int col = 0; col < cells; ++col) {
      // Vertices were added row by row, so the one below lies a stride further on. With one cell
      // the triangles are 0, 2, 3 and 0, 3, 1.
      int a = base + row * stride + col, b = a + 1, c = a + stride, d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, c, d, a, d, b});
    }
  }
}

}  // namespace platform
