#pragma once

#include <exception>
#include <string_view>
#include <utility>

#include "platform/runtime/log.hpp"

namespace platform {

// Keeps a handler's exception from ending the program. Every place that calls the program's
// handlers (timers, tween completions, frame listeners, global events, keys, touches, scene
// phases) runs them through `run`: a fault is named once on the diagnostic log together with
// the handler it came from, and the caller goes on with the next handler and the next frame.
class Faults {
 public:
  // Without a log the line goes to standard error.
  explicit Faults(Log* log = nullptr) : log_(log) {}

  template <class Handler>
  void run(std::string_view handler, Handler&& call) const {
    try {
      std::forward<Handler>(call)();
    } catch (const std::exception& fault) {
      report(handler, fault.what());
    } catch (...) {
      report(handler, "an exception of unknown type");
    }
  }

 private:
  void report(std::string_view handler, std::string_view fault) const;
  Log* log_;
};

}  // namespace platform
