/*
 * Runs an object's effect over its pixels and keeps the results as textures, one for each recent
 * set of parameters. find returns a kept texture when the parameters match; otherwise it fetches
 * the pixels, filters them and writes the result into a new or reused slot. endFrame drops the
 * entries of objects that are gone.
 */
#include "platform/render/filtered_textures.hpp"

#include <algorithm>

#include "platform/render/pixel_io.hpp"

namespace platform {

namespace {

SDL_Rect spanning(const SDL_Rect& a, const SDL_Rect& b) {
  // An empty rectangle is ignored, so its position cannot stretch the span.
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::size_t FilteredTextures::Filtered::bytes() const {
  // Counts capacity rather than size, because the output buffer is kept for the next run.
  std::size_t total = output.pixels.rgba.capacity();
  for (const Kept& kept : textures) total += kept.texture.bytes();
  return total;
}

const Texture* FilteredTextures::find(const DisplayObject& object, const std::string& source,
                                      const PixelSource& pixels, bool premultiply) {
  const FilterDefinition* filter = filters_.find(object.effect);
  if (!filter) return nullptr;
  FilterParams params = filters_.paramsFor(object.effect, object.effectParams);
  Filtered* entry = cache_.find(&object);
  bool same = entry && !entry->owner.expired() && entry->effect == object.effect &&
              entry->source == source && entry->premultiply == premultiply;
  // Kept textures are told apart by parameters alone, so a change of effect, source or
  // premultiplying has to discard them all.
  if (!same) {
    entry = &cache_.put(&object, {object.weak_from_this(), object.effect, source, premultiply}, 0);
  }
  for (Kept& kept : entry->textures)
    if (kept.params == params) {
      kept.lastUse = ++uses_;
      return &kept.texture;
    }

  // Asked for only after a miss, so a kept texture costs no fetching of pixels.
  const PixelImage* input = pixels();
  if (!input) return nullptr;
  filter->write(*input, params, entry->output);
  if (premultiply) entry->output.pixels = premultiplied(std::move(entry->output.pixels));
  // At least one slot, or slotFor would look for the oldest in an empty list.
  Kept& slot = slotFor(*entry, std::max<std::size_t>(1, filter->texturesKept));
  bool written = write(slot, entry->output);
  slot.params = written ? std::move(params) : FilterParams{};
  slot.lastUse = ++uses_;
  cache_.resize(&object, entry->bytes());
  return written ? &slot.texture : nullptr;
}

FilteredTextures::Kept& FilteredTextures::slotFor(Filtered& entry, std::size_t kept) {
  if (entry.textures.size() < kept) return entry.textures.emplace_back();
  // The slot least recently used gives way: of last uses 5, 9 and 7, the one with 5.
  return *std::min_element(entry.textures.begin(), entry.textures.end(),
                           [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
}

bool FilteredTextures::write(Kept& slot, const FilterOutput& output) {
  const PixelImage& pixels = output.pixels;
  const SDL_Rect shown = output.shown ? *output.shown : shownPart(pixels);
  const SDL_Rect whole{0, 0, pixels.width, pixels.height};
  Texture& texture = slot.texture;
  // The texture is reused and only the span of old and new content written: if it showed columns
  // 10 to 20 and now shows 15 to 40, 10 to 40 is written, which also wipes the old remains.
  if (texture.handle && texture.width == pixels.width && texture.height == pixels.height) {
    // Outside what the texture showed and what it shows now, it was clear and stays so.
    writeTexture(texture, pixels, spanning(texture.clearOutside.value_or(whole), shown), shown);
    return true;
  }
  texture = newStatic(sdl_, pixels.width, pixels.height);
  if (!texture.handle) return false;
  writeTexture(texture, pixels, whole, shown);
  return true;
}

void FilteredTextures::endFrame() {
  cache_.dropIf([](const Filtered& filtered) { return filtered.owner.expired(); });
}

}  // namespace platform
