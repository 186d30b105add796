#pragma once

#include <functional>
#include <string>

#include "book/book.hpp"
#include "platform/runner/runner.hpp"

namespace book {

// The script steps that report on the book, as lines handed to `write`: "state" (page
// position, switches, scenes), "sounds" (every active channel) and "touchables" (one line
// per object on screen that a tap would reach, front to back: its registry name or "-",
// its kind, and its centre and size in whole screen pixels).
void addBookSteps(platform::Runner& runner, Book& book,
                  std::function<void(const std::string& line)> write);

}  // namespace book
