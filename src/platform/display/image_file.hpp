#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The largest image side the renderer takes as one texture, and the largest image file read.
constexpr int kMaxImageSide = 8192;
constexpr std::uintmax_t kMaxImageFileBytes = 64u << 20;

struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using ImageSurface = std::unique_ptr<SDL_Surface, FreeSurface>;

// What is wrong with the bytes of a PNG file before any decoder reads them: a chunk whose
// length runs past the end of the file, a missing header, or a size past kMaxImageSide;
// "" when they hold together (and for bytes that are not PNG at all).
std::string pngFault(std::string_view bytes);

// Decodes the bytes of an image (PNG or JPEG) held in memory, so that no read goes past
// their end. Null with `fault` saying why for bytes that fail the PNG check, do not decode,
// or are wider or taller than kMaxImageSide.
ImageSurface decodeImage(std::string_view bytes, std::string& fault);
// The same for a file, read whole; also refused when it cannot be read or is larger than
// kMaxImageFileBytes.
ImageSurface readImageFile(const std::filesystem::path& file, std::string& fault);

}  // namespace platform
