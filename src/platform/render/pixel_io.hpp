#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/display/pixels.hpp"
#include "platform/render/sdl_handles.hpp"

namespace platform {

// Pixels of a surface in any format.
PixelImage pixelsOf(SDL_Surface* surface);
// An image file's pixels; nothing, with `fault` saying why, when it cannot be decoded.
std::optional<PixelImage> loadPixels(const std::filesystem::path& file, std::string& fault);
std::optional<PixelImage> loadPixels(const std::filesystem::path& file);
// The pixels that are not clear, grown by one pixel round; empty when all are clear.
SDL_Rect shownPart(const PixelImage& pixels);
// Whether every pixel is opaque.
bool allOpaque(const PixelImage& pixels);
// A static texture holding the pixels, their colours multiplied by alpha when asked.
Texture upload(SDL_Renderer* renderer, const PixelImage& pixels, bool premultiply);
// A static texture of that size, to be written; empty when it cannot be made.
Texture newStatic(SDL_Renderer* renderer, int width, int height);
// Writes the part `changed` of the pixels, which have the texture's size, into the texture,
// and takes `shown` as the part outside which the texture is clear.
void writeTexture(Texture& texture, const PixelImage& pixels, const SDL_Rect& changed,
                  const SDL_Rect& shown);
// A texture to draw into, of that size; empty when it cannot be made.
Texture newTarget(SDL_Renderer* renderer, int width, int height);
// The renderer's current target, read back.
PixelImage readPixels(SDL_Renderer* renderer, int width, int height);
PixelImage crop(const PixelImage& pixels, int x, int y, int width, int height);
// The pixels with their colours multiplied by alpha, and back.
PixelImage premultiplied(PixelImage pixels);
PixelImage unpremultiplied(PixelImage pixels);
bool writePng(const PixelImage& pixels, const std::string& file);

}  // namespace platform
