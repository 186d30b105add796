#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/display/pixels.hpp"
#include "platform/render/aged_cache.hpp"
#include "platform/render/sdl_handles.hpp"
#include "platform/runtime/log.hpp"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// Textures of image files, of pixels in memory and of text lines, made when first drawn and
// dropped as the budget they are counted against says.
class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, Log& log, CacheBudget& budget)
      : renderer_(renderer),
        log_(log),
        files_(budget),
        filePixels_(budget),
        pixels_(budget),
        text_(budget) {}

  // Null when the file cannot be decoded (said once per file).
  const Texture* file(const std::filesystem::path& path, bool premultiplied);
  const PixelImage* filePixels(const std::filesystem::path& path);
  // Uploaded again whenever the pixels' version changes.
  const Texture* pixels(const std::shared_ptr<PixelImage>& pixels, bool premultiplied);
  // A line of text in white, to be tinted when drawn; null for an empty line.
  const Texture* text(TTF_Font* font, const std::string& line);
  // A target to draw pixels to be kept into, of that size: the texture of drawn pixels that
  // have gone when there is one, so that the captures of a run take the same memory over and
  // over, else a new one.
  Texture drawTarget(int width, int height);
  // Keeps a texture that was drawn into as the texture of the pixels returned, for as long as
  // they are held: it is the only copy of them, so the budget does not let it go.
  std::shared_ptr<const DrawnPixels> keepDrawn(Texture texture);
  const Texture* drawn(const DrawnPixels& pixels);
  // The drawn pixels read back into memory at the first ask, straight from their texture.
  const PixelImage* drawnPixels(const DrawnPixels& pixels);

  // Lets go at once of the textures of pixels whose image has gone.
  void endFrame();

 private:
  struct Uploaded {
    std::weak_ptr<PixelImage> owner;
    std::uint64_t version = 0;
    Texture texture;
  };
  struct Drawn {
    std::weak_ptr<const DrawnPixels> owner;
    Texture texture;
    std::optional<PixelImage> read;
  };
  SDL_Renderer* renderer_;
  Log& log_;
  std::map<const DrawnPixels*, Drawn> drawn_;
  std::vector<Texture> spareTargets_;  // of drawn pixels gone, for the next to be drawn
  static constexpr std::size_t kMostSpareTargets = 2;
  void dropGoneDrawn();
  std::optional<PixelImage> load(const std::filesystem::path& path);
  AgedCache<std::pair<std::string, bool>, Texture> files_;
  AgedCache<std::string, PixelImage> filePixels_;
  AgedCache<std::pair<const PixelImage*, bool>, Uploaded> pixels_;
  AgedCache<std::pair<const TTF_Font*, std::string>, Texture> text_;
  std::set<std::string> unreadable_;
};

}  // namespace platform
