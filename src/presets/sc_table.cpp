/*
 * Prints, counts, copies, merges and saves JSON tables, and empties or lists display groups. Most
 * table walks go through one visitor that hands out lists and objects alike as key and value, so a
 * list entry arrives under its position as text. Both print forms share one recursive dump and
 * differ only in their indents. The copies all end in the same top-level merge, with the stripping
 * variant cleaning its source first. Saving and loading both turn the file name into a path
 * through one check, and failures come back as false or an empty optional.
 */
#include "presets/sc_table.hpp"

#include <fstream>
#include <sstream>

#include "framework/object_fields.hpp"

namespace book {

namespace {

// The line layouts of print and print_r.
constexpr ScTable::DumpLayout kPrintLayout{"  ", 8, 6};
constexpr ScTable::DumpLayout kPrintRLayout{" ", 1, 1};

bool isTable(const Table& value) {
  return value.is_object() || value.is_array();
}

// Lists count their positions from 1.
template <class Visit>
void forEachEntry(const Table& t, Visit visit) {
  // A plain value matches neither branch and visits nothing, so callers can pass one without
  // checking first.
  if (t.is_array()) {
    for (std::size_t i = 0; i < t.size(); ++i) visit(std::to_string(i + 1), t[i]);
  } else if (t.is_object()) {
    for (const auto& [key, value] : t.items()) visit(key, value);
  }
}

// Rebuilds the value from the leaves up, so the two keys vanish at every depth, including from
// objects held in lists. Plain values come back unchanged.
Table strip(const Table& source) {
  if (source.is_object()) {
    Table out = Table::object();
    for (const auto& [key, value] : source.items())
      if (key != "_class" && key != "__index") out[key] = strip(value);
    return out;
  }
  if (source.is_array()) {
    Table out = Table::array();
    for (const auto& value : source) out.push_back(strip(value));
    return out;
  }
  return source;
}

}  // namespace

ScTable::ScTable(platform::Log& log, platform::Random& random, std::filesystem::path documents)
    : log_(log), random_(random), documents_(std::move(documents)) {}

void ScTable::cleanGroup(const platform::GroupPtr& group,
                         const std::vector<platform::ObjectPtr>& keep) {
  if (!group) return;
  // A copy of the child list, because removeSelf changes the group while the loop is still walking
  // it.
  const auto children = group->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto& own = fields(**it);
    // The mark is stored in the child's own fields, so it outlasts this call and the child
    // survives later cleans that don't list it.
    if (std::find(keep.begin(), keep.end(), *it) != keep.end()) own.keep = true;
    if (!own.keep) (*it)->removeSelf();
  }
}

// The check matters because a JSON number or string reports a size of 1, which would count as an
// entry.
std::size_t ScTable::count(const Table& t) {
  return isTable(t) ? t.size() : 0;
}

void ScTable::kvPrint(const Table& t) {
  forEachEntry(
      t, [this](const std::string& key, const Table& value) { log_.print(entryLine(key, value)); });
}

// Each level indents by the key's length so that nested lines sit under their parent's value. With
// the print layout and the key "pos" at indent 2, the entries inside start at 2 + 3 + 8 = 13
// spaces and the closing brace at 2 + 3 + 6 = 11, right below the start of the identity text.
void ScTable::dump(const Table& value, const std::string& indent, std::size_t nest,
                   std::size_t close) {
  if (!isTable(value)) {
    log_.print(indent + valueText(value));
    return;
  }
  forEachEntry(value, [&](const std::string& key, const Table& entry) {
    if (isTable(entry)) {
      log_.print(indent + "[" + key + "] => " + identityText(&entry) + " {");
      dump(entry, indent + std::string(key.size() + nest, ' '), nest, close);
      log_.print(indent + std::string(key.size() + close, ' ') + "}");
    } else if (entry.is_string()) {
      log_.print(indent + "[" + key + "] => \"" + entry.get<std::string>() + "\"");
    } else {
      log_.print(indent + "[" + key + "] => " + valueText(entry));
    }
  });
}

// Dump writes only the entries of a table, so the outermost opening line and brace are added here.
// A plain value gets no braces, just one indented line.
void ScTable::dumpWhole(const Table& value, const DumpLayout& layout) {
  if (isTable(value)) {
    log_.print(identityText(&value) + " {");
    dump(value, layout.indent, layout.nest, layout.close);
    log_.print("}");
  } else {
    dump(value, layout.indent, layout.nest, layout.close);
  }
}

void ScTable::print(const Table& value) {
  dumpWhole(value, kPrintLayout);
  log_.print("");
}

void ScTable::print_r(const Table& value) {
  dumpWhole(value, kPrintRLayout);
}

void ScTable::gpLevel1Print(const platform::GroupPtr& group) {
  if (!group) return;
  const auto& children = group->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    log_.print("CHILD = " + valueText(*it));
}

void ScTable::printGroup(const platform::ObjectPtr& object) {
  log_.print("-----------------");
  auto* group = dynamic_cast<platform::Group*>(object.get());
  if (!group) {
    log_.print("This object is not a group.");
    return;
  }
  if (!group->name.empty()) log_.print("Group name = " + group->name);
  if (group->numChildren() == 0) {
    log_.print("This is a group with No children");
    return;
  }
  const auto& children = group->children();
  // Counts from the size down to 1 and subtracts 1 for the index, because an unsigned index tested
  // against 0 would never end the loop.
  for (std::size_t i = children.size(); i >= 1; --i) {
    const auto& child = children[i - 1];
    log_.print("Child [" + std::to_string(i) + "] = " + valueText(child));
    if (!child->name.empty())
      log_.print("child [" + std::to_string(i) + "] name = " + child->name);
    else
      print(Table{{"kind", static_cast<int>(child->kind())}, {"x", child->x}, {"y", child->y}});
  }
}

bool ScTable::compareEntry(const Table& t, const std::string& key) {
  bool absent = true;
  forEachEntry(t, [&](const std::string& k, const Table& value) {
    // The visitor can't stop early, so the entries after a match are skipped here, without
    // printing their keys.
    if (!absent) return;
    log_.print("K = " + k);
    if (k == key) {
      log_.print("----------------Found a pair " + k + " = " + valueText(value));
      absent = false;
    }
  });
  return absent;
}

Table ScTable::combineUnique(std::initializer_list<Table> tables) {
  Table out = Table::object();
  for (const auto& t : tables)
    forEachEntry(t, [&out](const std::string&, const Table& value) {
      // The text form is the key, so equal values collapse into one entry. The string "5" and the
      // number 5 share the key 5 as well, and the later one replaces the earlier.
      out[value.is_string() ? value.get<std::string>() : value.dump()] = value;
    });
  return out;
}

Table ScTable::combineUnique_i(std::initializer_list<Table> tables) {
  Table out = Table::array();
  const Table combined = combineUnique(tables);
  for (const auto& value : combined) out.push_back(value);
  return out;
}

// Merges one level: matching keys or positions are overwritten and the target's other entries
// stay. Copying [7, 8] onto [1, 2, 3] gives [7, 8, 3]. A target of the other kind is replaced by
// an empty one first, and a plain source leaves the target as it was.
Table ScTable::shallowCopy(const Table& source, Table target) {
  if (source.is_object()) {
    if (!target.is_object()) target = Table::object();
    for (const auto& [key, value] : source.items()) target[key] = value;
  } else if (source.is_array()) {
    if (!target.is_array()) target = Table::array();
    for (std::size_t i = 0; i < source.size(); ++i) {
      if (i < target.size())
        target[i] = source[i];
      else
        target.push_back(source[i]);
    }
  }
  return target;
}

Table ScTable::deepCopy(const Table& source, Table target) {
  return shallowCopy(source, std::move(target));
}

Table ScTable::deepStripCopy(const Table& source, Table target) {
  // Only the source is stripped; such keys already in the target remain.
  return shallowCopy(strip(source), std::move(target));
}

std::optional<std::filesystem::path> ScTable::documentPath(const std::string& fileName) const {
  std::filesystem::path name(fileName);
  // A name with a folder part differs from its own last component, as "a/b" does from "b". The two
  // dot names equal theirs, so they need tests of their own.
  if (fileName.empty() || name != name.filename() || fileName == "." || fileName == "..")
    return std::nullopt;
  return documents_ / name;
}

bool ScTable::save(const Table& table, const std::string& fileName) const {
  auto path = documentPath(fileName);
  if (!path) return false;
  std::error_code ec;
  // The error code keeps this call from throwing. If the folder can't be made, opening the file
  // fails and save returns false.
  std::filesystem::create_directories(documents_, ec);
  std::ofstream out(*path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << table.dump();
  return static_cast<bool>(out);
}

bool ScTable::stripSave(const Table& table, const std::string& fileName) const {
  return save(deepStripCopy(table), fileName);
}

std::optional<Table> ScTable::load(const std::string& fileName) const {
  auto path = documentPath(fileName);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns parse exceptions off, so bad text yields a discarded value, which is
  // tested next.
  Table table = Table::parse(text.str(), nullptr, false);
  if (table.is_discarded()) return std::nullopt;
  return table;
}

std::size_t ScTable::count_r(const Table& t) {
  if (!isTable(t)) return 0;
  std::size_t n = 0;
  forEachEntry(t, [&n](const std::string&, const Table& value) {
    // A nested table adds its own leaves and not itself: {"a": 1, "b": [2, 3]} gives 3, and an
    // empty table adds 0.
    n += isTable(value) ? count_r(value) : 1;
  });
  return n;
}

}  // namespace book
