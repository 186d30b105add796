#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/value_text.hpp"
#include "platform/display/object.hpp"
#include "platform/runtime/log.hpp"
#include "platform/runtime/random.hpp"

namespace book {

// Operations on lists, tables and display groups. Tables are JSON values; lists are vectors.
class ScTable {
 public:
  // `documents` is the app's documents folder, where tables are saved and loaded.
  ScTable(platform::Log& log, platform::Random& random, std::filesystem::path documents);

  // Appends the value unless the list already holds one equal to it; true when appended.
  template <class T>
  static bool addUnique(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) != list.end()) return false;
    list.push_back(value);
    return true;
  }
  // Removes every child of the group that is neither in `keep` nor kept by an earlier clean.
  void cleanGroup(const platform::GroupPtr& group,
                  const std::vector<platform::ObjectPtr>& keep = {});
  // Entries under any keys; 0 for anything that is not a table.
  static std::size_t count(const Table& t);
  // `passes` Fisher-Yates passes from the end; returns the same list.
  template <class T>
  std::vector<T>& shuffle(std::vector<T>& list, int passes = 1) {
    for (int pass = 0; pass < passes; ++pass)
      for (int k = static_cast<int>(list.size()); k >= 2; --k)
        std::swap(list[static_cast<std::size_t>(k - 1)],
                  list[static_cast<std::size_t>(random_.between(1, k) - 1)]);
    return list;
  }
  // One entry line per entry, lists counting from 1.
  void kvPrint(const Table& t);

  void print(const Table& value);
  void print_r(const Table& value);
  void gpLevel1Print(const platform::GroupPtr& group);
  void printGroup(const platform::ObjectPtr& object);
  // False when the table has an entry under the key, true otherwise.
  bool compareEntry(const Table& t, const std::string& key);
  // Every value of the tables, each under its own text form.
  static Table combineUnique(std::initializer_list<Table> tables);
  static Table combineUnique_i(std::initializer_list<Table> tables);
  // Copies every entry of the source into the target (a new table by default). A table owns
  // its nested tables, so every copy is deep.
  static Table shallowCopy(const Table& source, Table target = Table::object());
  static Table deepCopy(const Table& source, Table target = Table::object());
  // A deep copy without entries whose key is "_class" or "__index".
  static Table deepStripCopy(const Table& source, Table target = Table::object());
  // File names are plain names inside the documents folder: no folder part, no "..".
  bool save(const Table& table, const std::string& fileName) const;
  bool stripSave(const Table& table, const std::string& fileName) const;
  // Nothing when the file is missing, unreadable or not JSON.
  std::optional<Table> load(const std::string& fileName) const;
  // Values that are not tables, at every depth.
  static std::size_t count_r(const Table& t);

  // A step function that rearranges the list into its next ordering at each call and returns
  // it; null once every ordering has been handed out. The list must outlive the function.
  template <class T>
  static std::function<std::vector<T>*()> permute_iter(std::vector<T>& list) {
    struct Frame {
      std::size_t k, i;
    };
    auto stack = std::make_shared<std::vector<Frame>>();
    stack->push_back({list.size(), 0});
    return [&list, stack]() -> std::vector<T>* {
      auto swap = [&list](std::size_t a, std::size_t b) { std::swap(list[a - 1], list[b - 1]); };
      while (!stack->empty()) {
        Frame frame = stack->back();
        if (frame.k == 0) {
          stack->pop_back();
          return &list;
        }
        if (frame.i > 0) swap(frame.i, frame.k);
        if (frame.i == frame.k) {
          stack->pop_back();
          continue;
        }
        stack->back().i = frame.i + 1;
        swap(frame.i + 1, frame.k);
        stack->push_back({frame.k - 1, 0});
      }
      return nullptr;
    };
  }

  template <class T>
  std::optional<T> getRandom(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list[static_cast<std::size_t>(random_.between(1, static_cast<int>(list.size())) - 1)];
  }

  // How a dump lays out its lines: the first indent, the extra indent of a nested table past
  // its key, and the indent of its closing brace past its key.
  struct DumpLayout {
    const char* indent;
    std::size_t nest;
    std::size_t close;
  };

 private:
  platform::Log& log_;
  platform::Random& random_;
  std::filesystem::path documents_;

  std::optional<std::filesystem::path> documentPath(const std::string& fileName) const;
  void dump(const Table& value, const std::string& indent, std::size_t nest, std::size_t close);
  void dumpWhole(const Table& value, const DumpLayout& layout);
};

}  // namespace book
