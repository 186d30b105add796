/*
 * Points, boxes and affine transforms for placing objects, finding their extent and testing hits.
 * A Bounds grows from the points added to it; a Matrix moves points, and its map() gathers a box's
 * moved corners into a new Bounds.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform {

struct Point {
  double x = 0;
  double y = 0;
};

// An axis-aligned box; `empty` boxes hold nothing.
struct Bounds {
  // Reversed infinities make a new box empty and let the first added point set all four sides. A
  // box of one point has width 0 but is not empty.
  double xMin = std::numeric_limits<double>::infinity();
  double yMin = std::numeric_limits<double>::infinity();
  double xMax = -std::numeric_limits<double>::infinity();
  double yMax = -std::numeric_limits<double>::infinity();

  bool empty() const { return xMin > xMax || yMin > yMax; }
  double width() const { return empty() ? 0 : xMax - xMin; }
  double height() const { return empty() ? 0 : yMax - yMin; }
  double centerX() const { return (xMin + xMax) / 2; }
  double centerY() const { return (yMin + yMax) / 2; }
  void add(Point p) {
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  void add(const Bounds& other) {
    if (other.empty()) return;
    add(Point{other.xMin, other.yMin});
    add(Point{other.xMax, other.yMax});
  }
  bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// A 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The right-hand matrix acts first: translate(10, 0) * scale(2, 2) takes (3, 0) to (6, 0) and
  // then to (16, 0).
  Matrix operator*(const Matrix& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
  }
  Matrix inverse() const {
    double det = a * d - b * c;
    // A scale of 0 on an axis has no inverse; the zero matrix returned instead sends every point
    // to (0, 0).
    if (std::abs(det) < 1e-12) return {0, 0, 0, 0, 0, 0};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }
  static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix rotate(double degrees) {
    double r = degrees * std::numbers::pi / 180;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
  }
  Bounds map(const Bounds& box) const {
    Bounds out;
    if (box.empty()) return out;
    // Rotation can make any corner the outermost, so all four are needed: a 2 by 2 box turned 45
    // degrees becomes about 2.83 wide.
    out.add(apply(Point{box.xMin, box.yMin}));
    out.add(apply(Point{box.xMax, box.yMin}));
    out.add(apply(Point{box.xMin, box.yMax}));
    out.add(apply(Point{box.xMax, box.yMax}));
    return out;
  }
};

}  // namespace platform
