/*
 * Makes text fit for a test name: "two modes, one twice" becomes "two_modes__one_twice".
 */
#include "harness/row_names.hpp"

#include <cctype>

namespace harness {

std::string testNameOf(std::string text) {
  for (char& c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return text.empty() ? "_" : text;
}

}  // namespace harness
