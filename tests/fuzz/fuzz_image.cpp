// Image files: checked and decoded from memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display/image_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string fault;
  platform::decodeImage(std::string_view(reinterpret_cast<const char*>(data), size), fault);
  return 0;
}
