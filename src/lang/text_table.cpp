/*
 * Loads one language's lines from JSON, checks them against a built-in shape, and serves them
 * entry by entry. The constructor does the whole read: each entry is parsed line by line into
 * `entries_` with its key in `keys_`, then missing, unknown and misplaced keys and wrong line
 * counts are logged. The checks only report; they drop and reorder nothing. `load` afterwards
 * works from memory, and `TextTables` builds a table the first time its code is asked for.
 */
#include "lang/text_table.hpp"

#include <cmath>
#include <set>

#include "lang/book_fonts.hpp"
#include "lang/json_file.hpp"

namespace book {

namespace {

using nlohmann::json;

// Every entry of a text table, in the order the tables hold them, with its number of lines
// in "eng" and in "reo".
struct EntryShape {
  const char* key;
  int eng;
  int reo;
};

constexpr EntryShape kShape[] = {
    {"lang", 4, 4},        {"fguide", 8, 8},   {"bookmark", 6, 6}, {"bmLabels", 3, 3},
    {"cover", 19, 19},     {"discover", 5, 5}, {"games", 15, 15},  {"gate", 3, 3},
    {"slideshow", 26, 26}, {"vantle", 17, 17}, {"help", 16, 16},   {"pg1_1", 1, 1},
    {"pg1_2", 4, 4},       {"pg1_3", 4, 4},    {"pg2_1", 4, 4},    {"pg2_2", 3, 3},
    {"pg3_1", 3, 2},       {"pg3_2", 4, 4},    {"pg4_1", 2, 4},    {"pg4_2", 2, 4},
    {"pg5_1", 2, 4},       {"pg5_2", 2, 2},    {"pg6_1", 2, 3},    {"pg6_2", 2, 3},
    {"pg7_1", 2, 2},       {"pg7_2", 2, 2},    {"pg7_3", 2, 2},    {"pg8", 4, 4},
    {"pg9_1", 2, 2},       {"pg9_2", 2, 2},    {"pg10_1", 3, 3},   {"pg10_2", 2, 3},
    {"pg11_1", 2, 4},      {"pg11_2", 4, 4},   {"pg12_1", 4, 4},   {"pg12_2", 4, 4},
    {"pg13_1", 4, 4},      {"pg13_2", 4, 4},   {"pg14_1", 3, 3},   {"pg14_2", 4, 3},
    {"pg15_1", 3, 3},      {"pg15_2", 1, 1},   {"pg16_1", 2, 2},   {"pg16_2", 1, 1},
    {"pg17_1", 2, 3},      {"pg17_2", 2, 2},   {"pg18_1", 2, 2},   {"pg18_2", 3, 3},
    {"pg19_1", 2, 2},      {"pg19_2", 2, 2},   {"pg19_3", 1, 1},   {"pg20_1", 2, 3},
    {"pg20_2", 6, 4},      {"pg21", 4, 4},     {"pg21_2", 1, 1},
};

// A line is its text, or {text, size, bold} with a size above 0 and at most kMaxTextSize.
std::optional<LineRecord> lineFrom(const json& value) {
  // A bare string leaves `size` and `bold` unset, which is different from a size or a `false`
  // given explicitly.
  if (value.is_string()) return LineRecord{value.get<std::string>()};
  if (!value.is_object()) return std::nullopt;
  auto text = value.find("text");
  if (text == value.end() || !text->is_string()) return std::nullopt;
  LineRecord line{text->get<std::string>()};
  if (auto size = value.find("size"); size != value.end()) {
    if (!size->is_number()) return std::nullopt;
    double points = size->get<double>();
    // Zero is refused and the limit itself is allowed: 500 passes, 500.5 does not. One bad field
    // rejects the whole line, text included.
    if (!std::isfinite(points) || points <= 0 || points > kMaxTextSize) return std::nullopt;
    line.size = points;
  }
  if (auto bold = value.find("bold"); bold != value.end()) {
    if (!bold->is_boolean()) return std::nullopt;
    line.bold = bold->get<bool>();
  }
  return line;
}

}  // namespace

TextTable::TextTable(const platform::ContentRoot& content, platform::Log& log,
                     const std::string& code)
    : code_(code) {
  read(content, log);
}

void TextTable::read(const platform::ContentRoot& content, platform::Log& log) {
  const std::string& code = code_;
  std::string path = "lang/text" + code + ".json";
  // Returns void, so `return say(...)` below logs the reason and leaves `read` with the table
  // empty.
  auto say = [&](const std::string& what) { log.print("** TEXT TABLE " + path + ": " + what); };
  auto file = content.find(path);
  if (!file) return say("not found");
  auto document = readJsonFile(*file);
  if (!document) return say("not JSON");
  // `end()` stands in for a document that is no object, so the next test covers that case and a
  // missing "entries" together.
  auto entries = document->is_object() ? document->find("entries") : document->end();
  if (entries == document->end() || !entries->is_array()) return say("no list of entries");

  int position = 0;
  for (const json& entry : *entries) {
    // Counted before any skip, so the number in a message is the entry's place in the file, from
    // 1.
    ++position;
    auto key = entry.is_object() ? entry.find("key") : entry.end();
    auto lines = entry.is_object() ? entry.find("lines") : entry.end();
    if (key == entry.end() || !key->is_string() || lines == entry.end() || !lines->is_array()) {
      say("entry " + std::to_string(position) + " has no key and list of lines");
      continue;
    }
    std::string name = key->get<std::string>();
    // Skipping repeats also keeps each name in `keys_` once, which the order check below relies
    // on.
    if (entries_.count(name)) {
      say("entry \"" + name + "\" comes twice; the first one is kept");
      continue;
    }
    std::vector<LineRecord> records;
    int number = 0;
    for (const json& value : *lines) {
      ++number;
      if (auto line = lineFrom(value)) {
        records.push_back(std::move(*line));
      } else {
        say("entry \"" + name + "\" line " + std::to_string(number) +
            " is neither a text nor {text, size, bold} of a size from 0 to " +
            std::to_string(static_cast<int>(kMaxTextSize)) + "; left out");
      }
    }
    // The two containers grow together and hold the same names. An entry whose lines were all left
    // out is still stored, with an empty list, so `load` finds it.
    keys_.push_back(name);
    entries_[name] = std::move(records);
  }

  // The shape every table of the book has: the same keys in the same order, and the
  // language's number of lines in each.
  std::vector<std::string> expected;
  for (const auto& shape : kShape) expected.emplace_back(shape.key);
  std::set<std::string> known(expected.begin(), expected.end());
  for (const auto& name : expected)
    if (!entries_.count(name)) say("entry \"" + name + "\" is missing");
  for (const auto& name : keys_)
    if (!known.count(name)) say("entry \"" + name + "\" is not one of the book's");
  // Both lists hold the names that are in the shape and in the table, one in table order, the
  // other in shape order. They therefore have equal length and can share an index. With "lang",
  // "bookmark", "fguide" in the file, index 1 compares "bookmark" with the expected "fguide".
  // Missing and unknown names are filtered out first, so they cannot shift the comparison.
  std::vector<std::string> present;
  for (const auto& name : keys_)
    if (known.count(name)) present.push_back(name);
  std::vector<std::string> expectedPresent;
  for (const auto& name : expected)
    if (entries_.count(name)) expectedPresent.push_back(name);
  for (std::size_t i = 0; i < present.size(); ++i)
    if (present[i] != expectedPresent[i]) {
      say("entry \"" + present[i] + "\" stands where \"" + expectedPresent[i] +
          "\" belongs; the entries are out of order");
      // One misplaced entry can shift those after it, so only the first mismatch is named.
      break;
    }
  // Line counts are known for these two codes alone; "pg4_1", for example, has 2 lines in "eng"
  // and 4 in "reo".
  if (code != "eng" && code != "reo") return;
  for (const auto& shape : kShape) {
    auto it = entries_.find(shape.key);
    int count = code == "eng" ? shape.eng : shape.reo;
    // The stored count excludes lines left out above, so a malformed line can be reported there
    // and again here as a shortfall.
    if (it != entries_.end() && static_cast<int>(it->second.size()) != count)
      say("entry \"" + std::string(shape.key) + "\" has " + std::to_string(it->second.size()) +
          " lines, " + std::to_string(count) + " expected");
  }
}

bool TextTable::load(const std::string& key) {
  // Reset before the lookup, so a failed load leaves no overrides from the previous entry either.
  overrides = {};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    textContent.clear();
    return false;
  }
  // A copy: changing `textContent` leaves the stored entry as it was for the next load.
  textContent = it->second;
  return true;
}

TextTable& TextTables::table(const std::string& code) {
  auto it = tables_.find(code);
  // A table whose file failed to load is kept too, so it is not read or reported again. Map nodes
  // stay put, so references returned earlier remain valid as tables are added.
  if (it == tables_.end()) it = tables_.try_emplace(code, content_, log_, code).first;
  return it->second;
}

}  // namespace book
