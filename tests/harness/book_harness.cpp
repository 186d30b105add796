#include "harness/book_harness.hpp"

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
