/*
 * Turns values into dump text, naming tables by address rather than content.
 */
#include "framework/value_text.hpp"

#include <cstdio>

namespace book {

std::string identityText(const void* address) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "table: %p", address);
  return buffer;
}

std::string valueText(const Table& value) {
  // Strings skip dump(), which would add quotes and escapes.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_object() || value.is_array()) return identityText(&value);
  return value.dump();
}

std::string valueText(const platform::ObjectPtr& object) {
  // Tested first, since the name is read through the pointer.
  if (!object) return "nil";
  return "display object " + (object->name.empty() ? identityText(object.get()) : object->name);
}

}  // namespace book
