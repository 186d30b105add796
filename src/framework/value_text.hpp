#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/display/object.hpp"
#include "platform/runtime/log.hpp"

namespace book {

// A table of the developer tools: a JSON value.
using Table = nlohmann::json;

// The text forms of values in the developer dumps: text as it stands, a table by its identity
// ("table: " and its address), a display object by its name.
std::string identityText(const void* address);
std::string valueText(const Table& value);
std::string valueText(const platform::ObjectPtr& object);

// The dump line of one entry: "k, v = " followed by the key and the value's text.
template <class Value>
std::string entryLine(const std::string& key, const Value& value) {
  return "k, v = " + key + " " + valueText(value);
}

// One entry line per entry of a map from names to values, in the map's order.
template <class Map>
void kvPrint(platform::Log& log, const Map& entries) {
  for (const auto& [key, value] : entries) log.print(entryLine(key, value));
}

}  // namespace book
