#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/book.hpp"
#include "platform/platform.hpp"
#include "platform/system/scripted_system.hpp"

namespace harness {

// A whole book booted headless on the virtual clock, with the diagnostic log captured.
// Page modules are registered between construction and start().
class BookHarness {
 public:
  explicit BookHarness(platform::PlatformOptions options = defaultOptions());

  static platform::PlatformOptions defaultOptions();

  // Runs the rest of the start-up and the first frames, so the first page is shown.
  void start();
  void advance(double ms) { platform.runtime.advance(ms); }
  double now() const { return platform.runtime.now(); }
  // A touch that begins and ends at a content point.
  void tap(double x, double y);
  // The back key pressed and released.
  void backKey();

  book::Gal& gal() { return book->gal; }
  platform::ScriptedSystem& system();
  std::string state() const { return book->stateLine(); }
  const std::vector<std::string>& log() const { return platform.log.captured(); }

  platform::Platform platform;
  std::unique_ptr<book::Book> book;
};

}  // namespace harness
