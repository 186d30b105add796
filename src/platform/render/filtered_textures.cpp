#include "platform/render/filtered_textures.hpp"

#include "platform/render/pixel_io.hpp"

namespace platform {

const Texture* FilteredTextures::find(const DisplayObject& object, const std::string& source,
                                      const PixelSource& pixels, bool premultiply) {
  if (!filters_.has(object.effect)) return nullptr;
  FilterParams params = filters_.paramsFor(object.effect, object.effectParams);
  Filtered* entry = cache_.find(&object, frame_);
  bool current = entry && !entry->owner.expired() && entry->effect == object.effect &&
                 entry->params == params && entry->source == source;
  if (current) return &entry->texture;
  auto input = pixels();
  if (!input) return nullptr;
  auto output = filters_.apply(object.effect, *input, object.effectParams);
  if (!output) return nullptr;
  entry = &cache_.put(&object,
                      {object.weak_from_this(), object.effect, std::move(params), source,
                       upload(sdl_, *output, premultiply)},
                      frame_);
  return entry->texture.handle ? &entry->texture : nullptr;
}

void FilteredTextures::endFrame() {
  ++frame_;
  cache_.sweep(frame_);
}

}  // namespace platform
