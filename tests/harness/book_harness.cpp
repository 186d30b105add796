#include "harness/book_harness.hpp"

namespace harness {

platform::PlatformOptions BookHarness::defaultOptions() {
  platform::PlatformOptions options;
  options.headless = true;
  options.render = false;
  options.assets = BOOK_FIXTURES;
  return options;
}

BookHarness::BookHarness(platform::PlatformOptions options) : platform(options) {
  platform.log.startCapture();
  book = std::make_unique<book::Book>(platform);
}

void BookHarness::start() {
  book->start();
  advance(100);
}

void BookHarness::tap(double x, double y) {
  platform.touches.touch(platform::TouchPhase::Began, x, y);
  platform.touches.touch(platform::TouchPhase::Ended, x, y);
}

void BookHarness::backKey() {
  platform.runtime.keys.dispatch({"back", platform::KeyPhase::Down});
  platform.runtime.keys.dispatch({"back", platform::KeyPhase::Up});
}

platform::ScriptedSystem& BookHarness::system() {
  return dynamic_cast<platform::ScriptedSystem&>(*platform.system);
}

}  // namespace harness
