/*
 * Turns a started book to page 1 and prints its state every 500 ms for five seconds, then its log
 * and mixer records; it asserts nothing, so its output is meant for reading.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "harness/book_harness.hpp"

namespace {

platform::PlatformOptions bookAssets() {
  auto options = harness::headlessOptions();
  options.assets = BOOK_FIXTURES "/../../assets";
  return options;
}

TEST(Page1Explore, Log) {
  harness::BookHarness h(bookAssets());
  h.start();
  h.gal().changePage(1);
  for (int i = 0; i < 10; ++i) {
    h.wait(500);
    std::cout << h.now() << " " << h.state() << "\n";
  }
  for (auto& l : h.log()) std::cout << "LOG " << l << "\n";
  for (auto& m : h.mixer())
    std::cout << "MIX " << m.time << " " << m.what << " " << m.channel << " " << m.sound << "\n";
}

}  // namespace
