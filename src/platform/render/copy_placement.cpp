#include "platform/render/copy_placement.hpp"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

// How far from square the transformed axes may be, as the cosine of the angle between them;
// it keeps a rectangle thousands of pixels wide within a thousandth of a pixel of its place.
constexpr double kSquareTolerance = 1e-7;

}  // namespace

std::optional<CopyPlacement> placeCopy(const Bounds& box, const Matrix& m, bool flipX, bool flipY) {
  double xLength = std::hypot(m.a, m.b), yLength = std::hypot(m.c, m.d);
  double w = box.width() * xLength, h = box.height() * yLength;
  if (!(w > 0 && h > 0)) return std::nullopt;
  if (std::abs(m.a * m.c + m.b * m.d) > kSquareTolerance * xLength * yLength) return std::nullopt;
  // The box's x axis gives the turn; a transform that mirrors sends its y axis the other way.
  bool mirrors = m.a * m.d - m.b * m.c < 0;
  Point centre = m.apply({box.centerX(), box.centerY()});
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY != mirrors ? SDL_FLIP_VERTICAL : 0);
  return CopyPlacement{{static_cast<float>(centre.x - w / 2), static_cast<float>(centre.y - h / 2),
                        static_cast<float>(w), static_cast<float>(h)},
                       std::atan2(m.b, m.a) * 180 / std::numbers::pi,
                       static_cast<SDL_RendererFlip>(flip)};
}

}  // namespace platform
