// Image files: checked and decoded from memory.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display/image_file.hpp"

// SDL keeps one error buffer a thread, made at its first error: made here, before the runs,
// it is not taken for a leak of one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_SetError("%s", "");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string fault;
  platform::decodeImage(std::string_view(reinterpret_cast<const char*>(data), size), fault);
  return 0;
}
