#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

struct SdlDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;

// A number no texture contents of this run have had before: a texture takes a new one
// whenever its pixels are written, so two draws that name the same stamp show the same
// pixels even where SDL has handed a freed texture's address to a new one.
inline std::uint64_t newTextureStamp() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// A texture and its size in pixels.
struct Texture {
  TexturePtr handle;
  int width = 0;
  int height = 0;
  std::uint64_t stamp = 0;
  // Every texel outside this rectangle is clear, and so is every smoothed sample taken outside
  // it; nothing when that is not known.
  std::optional<SDL_Rect> clearOutside;
  bool opaque = false;  // every texel is known to be opaque
  SDL_Texture* get() const { return handle.get(); }
  // What its texels hold, four bytes each.
  std::size_t bytes() const { return handle ? std::size_t{4} * width * height : 0; }
};

}  // namespace platform
