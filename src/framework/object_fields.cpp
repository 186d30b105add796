/*
 * Turns record values into text and attaches the book's own fields to a display object when they
 * are first asked for.
 */
#include "framework/object_fields.hpp"

#include <cstdio>

namespace book {

std::string RecordValue::text() const {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  char buffer[32];
  // Six significant digits: 3.0 becomes "3", but 1234567 becomes "1.23457e+06".
  std::snprintf(buffer, sizeof buffer, "%g", std::get<double>(value));
  return buffer;
}

ObjectFields& fields(platform::DisplayObject& object) {
  if (auto* existing = std::any_cast<ObjectFields>(&object.user)) return *existing;
  return object.user.emplace<ObjectFields>();
}

}  // namespace book
