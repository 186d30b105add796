#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/object.hpp"
#include "platform/display/pixels.hpp"
#include "platform/render/aged_cache.hpp"
#include "platform/render/filters.hpp"
#include "platform/render/sdl_handles.hpp"

namespace platform {

// Textures of objects' pixels run through their filter effects, made again when the effect,
// its parameters or the pixels it was made from change, and dropped when unused a while.
class FilteredTextures {
 public:
  using PixelSource = std::function<std::optional<PixelImage>()>;

  FilteredTextures(SDL_Renderer* renderer, const Filters& filters)
      : sdl_(renderer), filters_(filters) {}

  // The object's pixels through its filter effect; null when it has none that is known.
  // `source` names what the pixels come from; `pixels` is asked for them only when the
  // texture must be made.
  const Texture* find(const DisplayObject& object, const std::string& source,
                      const PixelSource& pixels, bool premultiply);
  void endFrame();

 private:
  struct Filtered {
    std::weak_ptr<const DisplayObject> owner;
    std::string effect;
    FilterParams params;
    std::string source;
    Texture texture;
  };
  SDL_Renderer* sdl_;
  const Filters& filters_;
  long long frame_ = 0;
  AgedCache<const DisplayObject*, Filtered> cache_;
};

}  // namespace platform
