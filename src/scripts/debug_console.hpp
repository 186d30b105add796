#pragma once

#include "platform/runtime/log.hpp"

namespace book {

// The developer console. The running book uses only `print`, which silences the
// diagnostic output (tests still capture it).
class DebugConsole {
 public:
  explicit DebugConsole(platform::Log& log) : log_(log) {}
  void print();

 private:
  platform::Log& log_;
};

}  // namespace book
