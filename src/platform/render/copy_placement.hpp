#pragma once

#include <SDL2/SDL.h>

#include <optional>

#include "platform/display/geometry.hpp"

namespace platform {

// Where one SDL_RenderCopyExF puts a texture so that it covers a box under a transform: an
// upright rectangle in window pixels, mirrored inside itself, then turned about its centre.
struct CopyPlacement {
  SDL_FRect rect;
  double degrees = 0;  // clockwise on screen
  SDL_RendererFlip flip = SDL_FLIP_NONE;
};

// Any mix of turning, scaling along the box's own axes and mirroring can be placed so; a
// skewing transform (a stretch across a turn) and a box that covers nothing cannot. flipX and
// flipY mirror the texture inside the box.
std::optional<CopyPlacement> placeCopy(const Bounds& box, const Matrix& toPixels, bool flipX,
                                       bool flipY);

}  // namespace platform
