#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <vector>

#include "platform/display/geometry.hpp"
#include "platform/display/paint.hpp"

namespace platform {

// Triangles in window pixels, ready for SDL_RenderGeometry.
struct Mesh {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  void clear() {
    vertices.clear();
    indices.clear();
  }
  bool empty() const { return indices.empty(); }
};

SDL_Color toSdl(const Color& color, double alpha, bool premultiply);

// Colours (and, for an image paint, texture positions) of a paint over a local box.
struct Shading {
  const Paint& paint;
  Bounds box;
  double alpha = 1;
  bool premultiply = false;
  SDL_Color colorAt(Point local) const;
  SDL_FPoint uvAt(Point local) const;
};

// Closed outlines in local units.
std::vector<Point> roundedRectContour(const Bounds& box, double radius, int segmentsPerCorner);
std::vector<Point> ellipseContour(const Bounds& box, int segments);
// Segments a curve of that size in pixels needs to look round.
int segmentsFor(double pixels);

// A filled convex outline, as a fan of triangles.
void addFan(Mesh& mesh, const std::vector<Point>& contour, const Matrix& toPixels,
            const Shading& shading);
// The band between two closed outlines of the same number of points.
void addRing(Mesh& mesh, const std::vector<Point>& inner, const std::vector<Point>& outer,
             const Matrix& toPixels, SDL_Color color);
// An open line of a width, one quad per segment.
void addPolyline(Mesh& mesh, const std::vector<Point>& points, double width, const Matrix& toPixels,
                 SDL_Color color);

// The corners of a quad in corner order: top left, bottom left, bottom right, top right.
using Quad = std::array<Point, 4>;
// Rows and columns of the grid a quad with displaced corners is drawn with.
constexpr int kDisplacedCells = 16;
Quad boxQuad(const Bounds& box);
// The box with each corner moved by its offset (x, y pairs in corner order).
Quad displaced(const Bounds& box, const std::array<double, 8>& offsets);

// A textured quad, cut into a cells x cells grid; uv is u0, v0, u1, v1 for the top left and
// bottom right corners. Each point of the grid is placed between the four corners, so with
// more than one cell a quad that is not a parallelogram shows no crease along its diagonal.
void addQuad(Mesh& mesh, const Quad& quad, const std::array<float, 4>& uv, int cells,
             const Matrix& toPixels, SDL_Color color);

}  // namespace platform
