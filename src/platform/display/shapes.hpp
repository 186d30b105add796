#pragma once

#include <vector>

#include "platform/display/object.hpp"

namespace platform {

// A rectangle, with rounded corners when cornerRadius is above 0.
class Rect : public DisplayObject {
 public:
  Rect(double w, double h, double radius = 0) : DisplayObject(Kind::Rect), cornerRadius(radius) {
    width_ = w;
    height_ = h;
  }
  double cornerRadius = 0;
};

// A circle of a radius, or an ellipse when its width and height differ.
class Circle : public DisplayObject {
 public:
  explicit Circle(double radius) : DisplayObject(Kind::Circle) { width_ = height_ = 2 * radius; }
  Circle(double w, double h) : DisplayObject(Kind::Circle) {
    width_ = w;
    height_ = h;
  }
  bool hitTest(Point content) const override;
};

// An open line through points given in its own frame; its position moves them all.
class Polyline : public DisplayObject {
 public:
  explicit Polyline(std::vector<Point> points)
      : DisplayObject(Kind::Polyline), points(std::move(points)) {}
  std::vector<Point> points;
  Bounds localBounds() const override;
  double width() const override { return localBounds().width(); }
  double height() const override { return localBounds().height(); }
};

}  // namespace platform
