/*
 * Draws a snapshot's children into a cached texture, then draws that texture as one image, through
 * a filter if an effect is set. The texture is redrawn only when its size, its owner or the
 * content version changes. Rendering and reading back both switch the render target, so each
 * restores the target and applies the clip again.
 */
#include <cmath>

#include "platform/render/painter.hpp"
#include "platform/render/pixel_io.hpp"

namespace platform {

const Texture* Painter::snapshotTexture(const Snapshot& snapshot) {
  // Rounded up and at least one pixel: a width of 10.2 at 2 pixels a unit gives 21.
  int w = std::max(1, static_cast<int>(std::ceil(snapshot.width() * unitScale_)));
  int h = std::max(1, static_cast<int>(std::ceil(snapshot.height() * unitScale_)));
  SnapshotTexture* entry = snapshots_.find(&snapshot, frame_);
  // The cache is keyed by address, so an expired owner means the entry belonged to an object now
  // gone, even if a new one has the same address.
  bool current = entry && !entry->owner.expired() && entry->texture.width == w &&
                 entry->texture.height == h && entry->version == snapshot.contentVersion();
  if (current) return &entry->texture;
  // A change of version alone keeps the texture and only draws into it again.
  if (!entry || entry->owner.expired() || entry->texture.width != w || entry->texture.height != h) {
    Texture texture;
    texture.handle.reset(
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!texture.handle) return nullptr;
    texture.width = w;
    texture.height = h;
    entry = &snapshots_.put(&snapshot, {snapshot.weak_from_this(), 0, std::move(texture)}, frame_);
  }
  entry->version = snapshot.contentVersion();

  // Draw the children into the texture, their origin at the snapshot's anchor point.
  SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
  // The clips in force belong to the outer target, so they are set aside while the children are
  // drawn.
  auto clips = std::move(clips_);
  clips_.clear();
  SDL_SetRenderTarget(sdl_, entry->texture.get());
  applyClip();
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
  SDL_RenderClear(sdl_);
  Bounds box = snapshot.localBounds();
  // Scales by the rounded size rather than by unitScale_, so that the content fills the texture to
  // its last pixel.
  Matrix toTexture = Matrix::scale(w / snapshot.width(), h / snapshot.height()) *
                     Matrix::translate(-box.xMin, -box.yMin);
  drawChildren(snapshot, toTexture, 1);
  SDL_SetRenderTarget(sdl_, previous);
  clips_ = std::move(clips);
  applyClip();
  return &entry->texture;
}

void Painter::drawSnapshot(const Snapshot& snapshot, const Matrix& m, double alpha) {
  // Also keeps snapshotTexture from dividing by zero.
  if (snapshot.width() <= 0 || snapshot.height() <= 0) return;
  const Texture* texture = snapshotTexture(snapshot);
  if (!texture) return;
  // The texture holds colours already multiplied by alpha, from drawing over transparency.
  bool premultiplied = true;
  if (!snapshot.effect.empty()) {
    auto pixels = [&]() -> std::optional<PixelImage> {
      SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
      SDL_SetRenderTarget(sdl_, texture->get());
      PixelImage read = readPixels(sdl_, texture->width, texture->height);
      SDL_SetRenderTarget(sdl_, previous);
      applyClip();
      return unpremultiplied(std::move(read));
    };
    // Version 3 at 200 by 100 gives "3@200x100", so a change in either the content or the size
    // changes the stamp.
    std::string stamp = std::to_string(snapshot.contentVersion()) + "@" +
                        std::to_string(texture->width) + "x" + std::to_string(texture->height);
    Blend straight = blendFor(snapshot.blendMode, false, software_);
    if (const Texture* filtered =
            filteredTexture(snapshot, stamp, pixels, straight.premultiplied)) {
      texture = filtered;
      // The filter was given straight colours. Without a filtered texture, the snapshot is drawn
      // as it is.
      premultiplied = false;
    }
  }
  Blend blend = blendFor(snapshot.blendMode, premultiplied, software_);
  drawTexture(*texture, snapshot.localBounds(), {}, snapshot.corners, m,
              toSdl(tintOf(snapshot), alpha, blend.premultiplied), blend);
}

}  // namespace platform
