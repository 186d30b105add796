#pragma once

#include <functional>
#include <string>

#include "book/book.hpp"
#include "platform/runner/runner.hpp"

namespace book {

// The script steps that report on the book, each as one line handed to `write`:
// "state" (page position, switches, scenes) and "sounds" (every active channel).
void addBookSteps(platform::Runner& runner, Book& book,
                  std::function<void(const std::string& line)> write);

}  // namespace book
