/*
 * Builds the one-line report of a handler's fault and sends it to the log, or to standard error
 * without one.
 */
#include "platform/runtime/faults.hpp"

#include <cstdio>
#include <string>

namespace platform {

void Faults::report(std::string_view handler, std::string_view fault) const {
  std::string line = "** FAULT IN ";
  line.append(handler).append(": ").append(fault);
  if (log_)
    log_->print(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace platform
