/*
 * Runs a whole book on a headless platform for tests: the constructor adds the book's steps to the
 * script runner and collects their printed lines, and tapObject turns a registered name into a
 * tap.
 */
#include "harness/book_harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "book/book_steps.hpp"

namespace harness {

BookHarness::BookHarness(const platform::PlatformOptions& options)
    : HeadlessPlatform(options), book(std::make_unique<book::Book>(platform)) {
  book::addBookSteps(runner, *book, [this](const std::string& line) { printed.push_back(line); });
}

void BookHarness::start() {
  book->start();
  wait(100);
}

}  // namespace harness

namespace harness {

void BookHarness::tapObject(const std::string& name) {
  const auto& registry = book->plist.registry();
  auto it = registry.find(name);
  if (it == registry.end() || !it->second || it->second->removed()) {
    ADD_FAILURE() << "tapObject: nothing is registered as \"" << name << "\"";
    return;
  }
  platform::Bounds box = it->second->contentBounds();
  // Cuts the box to the screen so that the tap lands on the visible part: from -100 to 300 it goes
  // to 150, not 100. A box wholly outside ends up with its minimum above its maximum.
  const double xMin = std::max(box.xMin, 0.0), xMax = std::min(box.xMax, book->device.screenWidth);
  const double yMin = std::max(box.yMin, 0.0), yMax = std::min(box.yMax, book->device.screenHeight);
  if (xMin > xMax || yMin > yMax) {
    ADD_FAILURE() << "tapObject: \"" << name << "\" lies off screen";
    return;
  }
  tap((xMin + xMax) / 2, (yMin + yMax) / 2);
}

}  // namespace harness
