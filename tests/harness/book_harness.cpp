#include "harness/book_harness.hpp"

namespace harness {

BookHarness::BookHarness(const platform::PlatformOptions& options)
    : HeadlessPlatform(options), book(std::make_unique<book::Book>(platform)) {
  runner.addStep("state", [this](const platform::StepArgs&) -> platform::StepError {
    stateLines.push_back(state());
    return std::nullopt;
  });
}

void BookHarness::start() {
  book->start();
  wait(100);
}

}  // namespace harness
