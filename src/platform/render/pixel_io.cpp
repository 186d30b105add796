/*
 * Moves pixels between image files, memory and SDL textures, in memory as rows of four bytes a
 * pixel: red, green, blue, alpha. Loading converts what was read to that layout; upload creates a
 * texture, writes the pixels, and notes which part is not clear and whether all of it is opaque,
 * which the painter uses to cut margins. The other way, a render target is read back and its
 * colours can be divided by alpha again. Failures come back as an empty image, an empty optional,
 * a texture without a handle, or false.
 */
#include "platform/render/pixel_io.hpp"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/display/image_file.hpp"

namespace platform {

PixelImage pixelsOf(SDL_Surface* surface) {
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
  // An empty image stands for a failed conversion; loadPixels tells it by its zero width.
  if (!rgba) return {};
  PixelImage out(rgba->w, rgba->h);
  SDL_LockSurface(rgba.get());
  // Rows are copied one by one because a surface's pitch may be larger than width * 4.
  for (int row = 0; row < rgba->h; ++row)
    std::memcpy(out.at(0, row), static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba.get());
  return out;
}

std::optional<PixelImage> loadPixels(const std::filesystem::path& file, std::string& fault) {
  ImageSurface surface = readImageFile(file, fault);
  if (!surface) return std::nullopt;
  PixelImage pixels = pixelsOf(surface.get());
  if (pixels.width == 0) return std::nullopt;
  return pixels;
}

std::optional<PixelImage> loadPixels(const std::filesystem::path& file) {
  std::string fault;
  return loadPixels(file, fault);
}

SDL_Rect shownPart(const PixelImage& pixels) {
  // The box starts inside out, so if no pixel shows it stays that way and an empty rectangle is
  // returned. A single pixel at (5, 3) in a 10 x 10 image gives 5 to 6 and 3 to 4, which the
  // margin widens to {4, 2, 3, 3}.
  int x0 = pixels.width, y0 = pixels.height, x1 = 0, y1 = 0;
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x)
      if (pixels.at(x, y)[3] != 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
      }
  if (x0 >= x1) return {0, 0, 0, 0};
  // A smoothed sample reaches half a texel either side of its point.
  x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
  x1 = std::min(pixels.width, x1 + 1), y1 = std::min(pixels.height, y1 + 1);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool allOpaque(const PixelImage& pixels) {
  // Alpha is every fourth byte, starting at index 3. An image without pixels counts as opaque.
  for (std::size_t i = 3; i < pixels.rgba.size(); i += 4)
    if (pixels.rgba[i] != 255) return false;
  return true;
}

Texture upload(SDL_Renderer* renderer, const PixelImage& pixels, bool premultiply) {
  Texture texture = newStatic(renderer, pixels.width, pixels.height);
  if (!texture.handle) return texture;
  const SDL_Rect whole{0, 0, pixels.width, pixels.height};
  if (premultiply)
    writeTexture(texture, premultiplied(pixels), whole, shownPart(pixels));
  else
    writeTexture(texture, pixels, whole, shownPart(pixels));
  // This must come after writeTexture, which resets the flag; here the whole texture was written,
  // so the answer holds for all of it.
  texture.opaque = allOpaque(pixels);
  return texture;
}

Texture newStatic(SDL_Renderer* renderer, int width, int height) {
  Texture texture;
  if (width <= 0 || height <= 0) return texture;
  texture.handle.reset(
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height));
  if (!texture.handle) return texture;
  texture.width = width;
  texture.height = height;
  return texture;
}

// `shown` replaces what was known of the whole texture, so it must cover every texel that is not
// clear, not just those in `changed`.
void writeTexture(Texture& texture, const PixelImage& pixels, const SDL_Rect& changed,
                  const SDL_Rect& shown) {
  texture.stamp = newTextureStamp();
  texture.clearOutside = shown;
  // A part written in place says nothing of the texels outside it.
  texture.opaque = false;
  if (changed.w <= 0 || changed.h <= 0) return;
  // `pixels` is the whole image, not the changed part: reading starts at the part's corner and
  // steps by full image rows.
  SDL_UpdateTexture(texture.get(), &changed, pixels.at(changed.x, changed.y), pixels.width * 4);
}

Texture newTarget(SDL_Renderer* renderer, int width, int height) {
  Texture texture;
  texture.handle.reset(
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height));
  if (!texture.handle) return texture;
  texture.width = width;
  texture.height = height;
  texture.stamp = newTextureStamp();
  return texture;
}

// Reads the current render target whole, so width and height must be that target's size for the
// rows to fit the buffer.
PixelImage readPixels(SDL_Renderer* renderer, int width, int height) {
  PixelImage out(width, height);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4);
  return out;
}

PixelImage crop(const PixelImage& pixels, int x, int y, int width, int height) {
  // The corner is clamped first, then the size to what is left: x 8 and width 5 in an image 10
  // wide give 2. An area wholly outside gives an empty image.
  x = std::clamp(x, 0, pixels.width);
  y = std::clamp(y, 0, pixels.height);
  width = std::clamp(width, 0, pixels.width - x);
  height = std::clamp(height, 0, pixels.height - y);
  PixelImage out(width, height);
  for (int row = 0; row < height; ++row)
    std::memcpy(out.at(0, row), pixels.at(x, y + row), static_cast<std::size_t>(width) * 4);
  return out;
}

// SDL_PremultiplyAlpha of this SDL takes only ARGB8888 pixels, so it is done here.
PixelImage premultiplied(PixelImage pixels) {
  for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
    unsigned a = pixels.rgba[i + 3];
    for (std::size_t c = 0; c < 3; ++c)
      pixels.rgba[i + c] = static_cast<std::uint8_t>((pixels.rgba[i + c] * a + 127) / 255);
  }
  return pixels;
}

PixelImage unpremultiplied(PixelImage pixels) {
  for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
    unsigned a = pixels.rgba[i + 3];
    // Clear pixels have no colour to recover and would divide by zero; opaque ones are unchanged.
    if (a == 0 || a == 255) continue;
    for (std::size_t c = 0; c < 3; ++c)
      pixels.rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, pixels.rgba[i + c] * 255u / a));
  }
  return pixels;
}

bool writePng(const PixelImage& pixels, const std::string& file) {
  if (pixels.width <= 0 || pixels.height <= 0) return false;
  // The surface borrows the pixel memory without copying it, so `pixels` must outlive it; the cast
  // is there because SDL takes a pointer to non-const.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(pixels.rgba.data()), pixels.width, pixels.height, 32,
      pixels.width * 4, SDL_PIXELFORMAT_RGBA32));
  return surface && IMG_SavePNG(surface.get(), file.c_str()) == 0;
}

}  // namespace platform
