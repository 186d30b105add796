#pragma once

#include <memory>

#include "framework/device.hpp"
#include "platform/display/shapes.hpp"
#include "platform/platform.hpp"

namespace book {

// Keeps the screen awake while the reader is active: sleep is allowed again 60000 ms after
// the last touch. The timer is the book's own, untouched by page changes and the HUD's pause.
class KeepAwake {
 public:
  static constexpr double kAwakeMs = 60000;

  explicit KeepAwake(platform::Platform& platform) : platform_(platform) {}
  ~KeepAwake();
  KeepAwake(const KeepAwake&) = delete;
  KeepAwake& operator=(const KeepAwake&) = delete;

  // Switches screen sleep off and starts the wait again.
  void restart();
  // The full-screen, undrawn "testIdle" rectangle that sees every touch first and
  // restarts the wait on each one that begins, without consuming it.
  void makeTestIdle(const Device& device);

 private:
  platform::Platform& platform_;
  platform::TimerHandle timer_;
  std::shared_ptr<platform::Rect> testIdle_;
};

}  // namespace book
