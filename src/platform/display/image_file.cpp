/*
 * Reads image files into SDL surfaces, refusing bad input with a reason in fault. readImageFile()
 * checks the size and loads the bytes, then decodeImage() puts them through pngFault() before
 * SDL_image sees them. A null surface comes with a filled fault.
 */
#include "platform/display/image_file.hpp"

#include <SDL2/SDL_image.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// The cast to unsigned char stops a byte above 127 from being sign-extended over the others; 00 00
// 01 00 reads as 256. The caller makes sure that four bytes are there.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
  auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
  };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

std::string tooLarge(std::uint32_t width, std::uint32_t height) {
  return "its size " + std::to_string(width) + "x" + std::to_string(height) + " is past " +
         std::to_string(kMaxImageSide) + "x" + std::to_string(kMaxImageSide);
}

}  // namespace

std::string pngFault(std::string_view bytes) {
  if (bytes.substr(0, kPngSignature.size()) != kPngSignature) return "";
  std::size_t at = kPngSignature.size();
  bool header = false;
  while (at < bytes.size()) {
    // Length, type, data, checksum.
    if (bytes.size() - at < 12) return "a chunk is cut off by the end of the file";
    std::uint32_t length = bigEndian(bytes, at);
    std::string_view type = bytes.substr(at + 4, 4);
    // The check above leaves at least 12 bytes, so this subtraction cannot wrap. With 20 bytes
    // left, a length of 8 fits and 9 does not.
    if (length > bytes.size() - at - 12)
      return "a chunk \"" + std::string(type) + "\" of " + std::to_string(length) +
             " bytes runs past the end of the file";
    if (!header) {
      // The width and height read below take the first eight bytes of data, so a shorter header is
      // refused.
      if (type != "IHDR" || length < 8) return "it does not start with its header";
      header = true;
      std::uint32_t width = bigEndian(bytes, at + 8), height = bigEndian(bytes, at + 12);
      if (width > kMaxImageSide || height > kMaxImageSide) return tooLarge(width, height);
    }
    at += 12 + length;
    if (type == "IEND") return "";
  }
  return header ? "it ends before its last chunk" : "it does not start with its header";
}

ImageSurface readImageFile(const std::filesystem::path& file, std::string& fault) {
  std::error_code error;
  auto size = std::filesystem::file_size(file, error);
  if (error) {
    fault = "the file cannot be read";
    return nullptr;
  }
  // Checked before reading, so that an oversized file is not brought into memory.
  if (size > kMaxImageFileBytes) {
    fault = "the file is larger than " + std::to_string(kMaxImageFileBytes >> 20) + " MB";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    fault = "the file cannot be read";
    return nullptr;
  }
  return decodeImage(bytes, fault);
}

ImageSurface decodeImage(std::string_view bytes, std::string& fault) {
  // This also clears a fault left from an earlier call, as a passing check returns an empty
  // string.
  if (fault = pngFault(bytes); !fault.empty()) return nullptr;
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  ImageSurface surface(memory ? IMG_Load_RW(memory, 1) : nullptr);
  if (!surface) {
    fault = "it does not decode";
    return nullptr;
  }
  // pngFault() checks the size of PNG data only, so other formats are measured here, once decoded.
  if (surface->w > kMaxImageSide || surface->h > kMaxImageSide) {
    fault =
        tooLarge(static_cast<std::uint32_t>(surface->w), static_cast<std::uint32_t>(surface->h));
    return nullptr;
  }
  return surface;
}

}  // namespace platform
