#include "book/book_steps.hpp"

#include "framework/sounds_line.hpp"

namespace book {

void addBookSteps(platform::Runner& runner, Book& book,
                  std::function<void(const std::string& line)> write) {
  auto step = [write](std::function<std::string()> line) {
    return [write, line](const platform::StepArgs&) -> platform::StepError {
      write(line());
      return std::nullopt;
    };
  };
  runner.addStep("state", step([&book] { return book.stateLine(); }));
  runner.addStep("sounds",
                 step([&book] { return soundsLine(book.audiolist, *book.platform.audio); }));
}

}  // namespace book
