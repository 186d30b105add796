/*
 * Prints lines to standard error and keeps them while capturing, even when silenced.
 */
#include "platform/runtime/log.hpp"

#include <cstdio>

namespace platform {

void Log::print(std::string_view line) {
  if (capturing_) captured_.emplace_back(line);
  if (!silenced_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

// Counts lines, not occurrences: two matches in one line add 1.
int Log::count(std::string_view text) const {
  int n = 0;
  for (const auto& line : captured_) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace platform
