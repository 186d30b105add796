/*
 * Turns image files, pixels in memory and lines of text into textures, and keeps them under keys
 * so that a repeated draw finds them again. Captures take another path: drawTarget hands out a
 * texture, the caller draws into it and gives it to keepDrawn, and drawn or drawnPixels finds it
 * while the returned handle lives. Once that handle is gone, the texture becomes a spare for a
 * later drawTarget. Returned raw pointers refer to what the cache holds, so callers do not own
 * them.
 */
#include "platform/render/textures.hpp"

#include <SDL2/SDL_ttf.h>

#include "platform/render/pixel_io.hpp"

namespace platform {

std::optional<PixelImage> TextureCache::load(const std::filesystem::path& path) {
  // A file that failed once stays in this set as long as the cache lives, so it is neither decoded
  // nor logged again, even if it has been replaced on disk.
  if (unreadable_.count(path.string())) return std::nullopt;
  std::string fault;
  auto loaded = loadPixels(path, fault);
  if (!loaded) {
    unreadable_.insert(path.string());
    log_.print("** IMAGE UNREADABLE = " + path.string() + ": " + fault);
  }
  return loaded;
}

const PixelImage* TextureCache::filePixels(const std::filesystem::path& path) {
  if (auto* found = filePixels_.find(path.string())) return found;
  auto loaded = load(path);
  if (!loaded) return nullptr;
  std::size_t bytes = loaded->rgba.size();
  return &filePixels_.put(path.string(), std::move(*loaded), bytes);
}

const Texture* TextureCache::file(const std::filesystem::path& path, bool premultiplied) {
  auto key = std::make_pair(path.string(), premultiplied);
  if (auto* found = files_.find(key)) return found;
  // The pixels stay in memory only when a filter has asked for them.
  std::optional<PixelImage> loaded;
  const PixelImage* source = filePixels_.find(path.string());
  if (!source && (loaded = load(path))) source = &*loaded;
  if (!source) return nullptr;
  Texture texture = upload(renderer_, *source, premultiplied);
  if (!texture.handle) return nullptr;
  std::size_t bytes = texture.bytes();
  return &files_.put(key, std::move(texture), bytes);
}

const Texture* TextureCache::pixels(const std::shared_ptr<PixelImage>& image, bool premultiplied) {
  if (!image) return nullptr;
  auto key = std::make_pair(static_cast<const PixelImage*>(image.get()), premultiplied);
  Uploaded* entry = pixels_.find(key);
  // The key holds a bare address, which a new image can reuse once the old one is freed. Comparing
  // the owner catches that, and the version catches pixels changed in place: uploaded at version 3
  // and now at 4 means a new upload under the same key.
  bool current = entry && entry->owner.lock() == image && entry->version == image->version;
  if (!current) {
    // A texture that could not be made is tried again at the next draw, not kept.
    Texture texture = upload(renderer_, *image, premultiplied);
    if (!texture.handle) return nullptr;
    std::size_t bytes = texture.bytes();
    entry = &pixels_.put(key, {image, image->version, std::move(texture)}, bytes);
  }
  return &entry->texture;
}

const Texture* TextureCache::text(TTF_Font* font, const std::string& line) {
  if (!font || line.empty()) return nullptr;
  auto key = std::make_pair(static_cast<const TTF_Font*>(font), line);
  // A line that could not be rendered or uploaded is kept with a null handle, so unlike in
  // pixels() it is not tried again while its entry stays.
  if (auto* found = text_.find(key)) return found->handle ? found : nullptr;
  SurfacePtr surface(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
  Texture texture;
  if (surface) texture = upload(renderer_, pixelsOf(surface.get()), false);
  std::size_t bytes = texture.bytes();
  Texture& stored = text_.put(key, std::move(texture), bytes);
  return stored.handle ? &stored : nullptr;
}

Texture TextureCache::drawTarget(int width, int height) {
  dropGoneDrawn();
  for (auto it = spareTargets_.begin(); it != spareTargets_.end(); ++it)
    if (it->width == width && it->height == height) {
      Texture spare = std::move(*it);
      spareTargets_.erase(it);
      spare.stamp = newTextureStamp();  // what it will hold is not what it held
      return spare;
    }
  return newTarget(renderer_, width, height);
}

void TextureCache::dropGoneDrawn() {
  for (auto it = drawn_.begin(); it != drawn_.end();) {
    if (!it->second.owner.expired()) {
      ++it;
      continue;
    }
    spareTargets_.push_back(std::move(it->second.texture));
    // The oldest spare goes first: with A and B held, adding C lets A go.
    if (spareTargets_.size() > kMostSpareTargets) spareTargets_.erase(spareTargets_.begin());
    it = drawn_.erase(it);
  }
}

std::shared_ptr<const DrawnPixels> TextureCache::keepDrawn(Texture texture) {
  auto pixels = std::make_shared<const DrawnPixels>(DrawnPixels{texture.width, texture.height});
  // The map holds only a weak pointer, so the handles held outside decide how long the texture is
  // kept.
  drawn_[pixels.get()] = {pixels, std::move(texture), std::nullopt};
  return pixels;
}

const Texture* TextureCache::drawn(const DrawnPixels& pixels) {
  auto it = drawn_.find(&pixels);
  return it == drawn_.end() ? nullptr : &it->second.texture;
}

const PixelImage* TextureCache::drawnPixels(const DrawnPixels& pixels) {
  auto it = drawn_.find(&pixels);
  if (it == drawn_.end()) return nullptr;
  Drawn& entry = it->second;
  if (!entry.read) {
    // Reading goes through the render target, so the current one is put back afterwards; otherwise
    // later drawing would land in the kept texture.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, entry.texture.get());
    entry.read = readPixels(renderer_, entry.texture.width, entry.texture.height);
    SDL_SetRenderTarget(renderer_, previous);
  }
  return &*entry.read;
}

void TextureCache::endFrame() {
  pixels_.dropIf([](const Uploaded& uploaded) { return uploaded.owner.expired(); });
  dropGoneDrawn();
}

}  // namespace platform
