/*
 * Adds script steps to the runner that turn the book's current state into text lines. Each step
 * reads the book when it runs, not when it is added, and hands its lines to the write callback.
 */
#include "book/book_steps.hpp"

#include <cmath>

#include "framework/sounds_line.hpp"
#include "platform/runner/on_screen.hpp"

namespace book {

namespace {

// The object's name in the book's registry, "-" when it has none there.
std::string registryName(Plist& plist, const platform::ObjectPtr& object) {
  // Compares pointers, so an object registered under two names reports the first one met.
  for (const auto& [name, entry] : plist.registry())
    if (entry == object) return name;
  return "-";
}

std::string whole(double value) {
  // Rounds to nearest with halves away from zero: 10.5 becomes 11 and -10.5 becomes -11.
  return std::to_string(std::lround(value));
}

}  // namespace

void addBookSteps(platform::Runner& runner, Book& book,
                  std::function<void(const std::string& line)> write) {
  // The steps keep their own copies of write and line, but refer to the book, which must outlive
  // their use.
  auto step = [write](std::function<std::string()> line) {
    return [write, line](const platform::StepArgs&) -> platform::StepError {
      write(line());
      return std::nullopt;
    };
  };
  runner.addStep("state", {}, step([&book] { return book.stateLine(); }));
  runner.addStep("sounds", {},
                 step([&book] { return soundsLine(book.audiolist, *book.platform.audio); }));
  runner.addStep("touchables", {},
                 [write, &book](const platform::StepArgs&) -> platform::StepError {
                   // The first four numbers are x, y, width and height; the four after "px" are
                   // their pixel counterparts. With nothing touchable, no line is written.
                   for (const auto& t : platform::touchables(book.platform))
                     write(registryName(book.plist, t.object) + " " + t.kind + " " + whole(t.x) +
                           " " + whole(t.y) + " " + whole(t.width) + " " + whole(t.height) +
                           " px " + whole(t.pixelX) + " " + whole(t.pixelY) + " " +
                           whole(t.pixelWidth) + " " + whole(t.pixelHeight));
                   return std::nullopt;
                 });
}

}  // namespace book
