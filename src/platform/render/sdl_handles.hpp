#pragma once

#include <SDL2/SDL.h>

#include <memory>

namespace platform {

struct SdlDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;

// A texture and its size in pixels.
struct Texture {
  TexturePtr handle;
  int width = 0;
  int height = 0;
  SDL_Texture* get() const { return handle.get(); }
};

}  // namespace platform
