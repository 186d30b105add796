// Scripts: every line read as the runner reads it.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/runner/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  platform::ScriptReader reader(in);
  for (platform::ScriptLine line; reader.next(line);) {
  }
  return 0;
}
