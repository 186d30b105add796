/*
 * Looks up picture sizes in a map filled from JSON by the first `find`; later calls, hits or
 * misses, use that map alone.
 */
#include "lang/textimg.hpp"

#include "lang/json_file.hpp"

namespace book {

namespace {

constexpr const char* kPath = "lang/textimg.json";

}  // namespace

std::optional<TextImgSize> Textimg::find(const std::string& key) {
  if (!sizes_) read();
  auto it = sizes_->find(key);
  if (it == sizes_->end()) return std::nullopt;
  return it->second;
}

void Textimg::read() {
  // Set before the file is looked for: after a failure the map exists but is empty, so `find` can
  // dereference it and does not read again.
  sizes_.emplace();
  auto say = [&](const std::string& what) {
    log_.print(std::string("** TEXT IMAGE SIZES ") + kPath + ": " + what);
  };
  auto file = content_.find(kPath);
  if (!file) return say("not found");
  auto table = readJsonFile(*file);
  if (!table || !table->is_object()) return say("not a JSON table");
  for (const auto& [key, size] : table->items()) {
    // The order of the tests matters: the members are indexed only once both are known to exist.
    bool sized = size.is_object() && size.contains("w") && size.contains("h") &&
                 size["w"].is_number() && size["h"].is_number();
    if (!sized) {
      say("\"" + key + "\" has no numbers w and h; left out");
      continue;
    }
    (*sizes_)[key] = {size["w"].get<double>(), size["h"].get<double>()};
  }
}

}  // namespace book
