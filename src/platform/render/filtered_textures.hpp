#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/display/pixels.hpp"
#include "platform/render/aged_cache.hpp"
#include "platform/render/filters.hpp"
#include "platform/render/sdl_handles.hpp"

namespace platform {

// Textures of objects' pixels run through their filter effects. An object keeps, for as long
// as the budget lets it, the output buffer its filter writes into and the textures of as many
// parameter sets as the filter keeps. A change of parameters beyond those writes the output
// again and the texture used longest ago, in place where it has the output's size, only over
// the part that can have changed. A change of effect or of the pixels starts the object afresh.
class FilteredTextures {
 public:
  // The object's pixels, asked for only when the texture must be made; null when there are
  // none. What they point to must last until the call that asked for them returns.
  using PixelSource = std::function<const PixelImage*()>;

  FilteredTextures(SDL_Renderer* renderer, const Filters& filters, CacheBudget& budget)
      : sdl_(renderer), filters_(filters), cache_(budget) {}

  // The object's pixels through its filter effect; null when it has none that is known, or
  // when its texture cannot be made (tried again at the next draw). `source` names what the
  // pixels come from.
  const Texture* find(const DisplayObject& object, const std::string& source,
                      const PixelSource& pixels, bool premultiply);
  // Lets go at once of what objects that have gone held.
  void endFrame();

 private:
  struct Kept {
    FilterParams params;
    Texture texture;
    long long lastUse = 0;
  };
  struct Filtered {
    std::weak_ptr<const DisplayObject> owner;
    std::string effect;
    std::string source;
    bool premultiply = false;
    FilterOutput output;
    std::vector<Kept> textures;
    std::size_t bytes() const;
  };
  SDL_Renderer* sdl_;
  const Filters& filters_;
  long long uses_ = 0;
  AgedCache<const DisplayObject*, Filtered> cache_;

  // The texture to write the new output into: a new one while fewer than `kept` are held,
  // else the one used longest ago.
  static Kept& slotFor(Filtered& entry, std::size_t kept);
  bool write(Kept& slot, const FilterOutput& output);
};

}  // namespace platform
