/*
 * Draws an area of a texture into a box under a matrix. Where placeCopy finds a placement and no
 * corner is displaced, this is a single SDL copy made at once; otherwise a quad goes through the
 * mesh and submit.
 */
#include <algorithm>

#include "platform/render/copy_placement.hpp"
#include "platform/render/painter.hpp"

namespace platform {

namespace {

// Texture positions of the area's top left and bottom right corners.
std::array<float, 4> uvOf(const TextureArea& area, const Texture& texture) {
  // At least 1, so that a texture without a size does not cause a division by zero.
  float w = static_cast<float>(std::max(1, texture.width));
  float h = static_cast<float>(std::max(1, texture.height));
  std::array<int, 4> rect =
      area.rect.value_or(std::array<int, 4>{0, 0, texture.width, texture.height});
  // The area 32, 0, 32, 64 of a 128 by 64 texture gives 0.25, 0, 0.5, 1, and flipX makes that 0.5,
  // 0, 0.25, 1.
  std::array<float, 4> uv{rect[0] / w, rect[1] / h, (rect[0] + rect[2]) / w,
                          (rect[1] + rect[3]) / h};
  if (area.flipX) std::swap(uv[0], uv[2]);
  if (area.flipY) std::swap(uv[1], uv[3]);
  return uv;
}

}  // namespace

void Painter::drawTexture(const Texture& texture, const Bounds& box, const TextureArea& area,
                          const CornerOffsets& corners, const Matrix& m, SDL_Color color,
                          const Blend& blend) {
  bool displacedCorners = anyCornerOffset(corners);
  if (!displacedCorners) {
    // Here the flips go into the placement, while the quad gets them from the swapped positions of
    // uvOf.
    if (auto placed = placeCopy(box, m, area.flipX, area.flipY)) {
      SDL_Rect source{};
      if (area.rect) source = {(*area.rect)[0], (*area.rect)[1], (*area.rect)[2], (*area.rect)[3]};
      SDL_SetTextureBlendMode(texture.get(), blend.mode);
      // The software renderer's triangles sample the nearest texel; so does its copy, which
      // also spares it a slow smoothing pass when turning.
      if (software_) SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
      // These settings stay on the texture from one use to the next, so they are set before each
      // copy.
      SDL_SetTextureColorMod(texture.get(), color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(texture.get(), color.a);
      SDL_RenderCopyExF(sdl_, texture.get(), area.rect ? &source : nullptr, &placed->rect,
                        placed->degrees, nullptr, placed->flip);
      return;
    }
  }
  addQuad(mesh_, displacedCorners ? displaced(box, corners) : boxQuad(box), uvOf(area, texture),
          displacedCorners ? kDisplacedCells : 1, m, color);
  submit(texture.get(), blend);
}

}  // namespace platform
