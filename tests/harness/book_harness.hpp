#pragma once

#include <memory>
#include <string>

#include "book/book.hpp"
#include "harness/headless_platform.hpp"

namespace harness {

// A whole book booted headless on the virtual clock, with the runner's steps (and the
// book's "state" and "sounds" steps) and the diagnostic log captured. Page modules are registered
// between construction and start().
class BookHarness : public HeadlessPlatform {
 public:
  explicit BookHarness(const platform::PlatformOptions& options = headlessOptions());

  // Runs the rest of the start-up and the first frames, so the first page is shown.
  void start();
  double now() const { return platform.runtime.now(); }

  book::Gal& gal() { return book->gal; }
  book::PageControl& control() { return book->pageMachine; }
  // Taps the object registered under the name (a HUD or overlay object, shown or an invisible
  // button) at the centre of its part on screen; a test failure when there is none.
  void tapObject(const std::string& name);
  std::string state() const { return book->stateLine(); }

  std::unique_ptr<book::Book> book;
  std::vector<std::string> printed;  // the lines the "state" and "sounds" steps printed
};

}  // namespace harness
