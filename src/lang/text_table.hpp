#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/content_root.hpp"
#include "platform/runtime/log.hpp"

namespace book {

// One display line of a text-table entry, its text kept byte for byte.
struct LineRecord {
  std::string text;
  std::optional<double> size;  // this line and the later ones of the block
  std::optional<bool> bold;    // true: the bold system font; false: the plain one
};

// The layout overrides a table holds beside its lines. Every load resets them to these
// values; a set one takes precedence over the text request.
struct TableOverrides {
  double offsetX = 0, offsetY = 0;
  std::string txtAlign = "center";
  std::optional<double> fontSize;
  std::optional<std::string> font;
  std::optional<std::array<double, 2>> anchorGroup;
  std::optional<double> textGroupX, textGroupY;
};

// The text table of one language ("texteng", "textreo"), read from "lang/text" + code +
// ".json": entries in a fixed order, each a list of lines. A table that is missing or
// malformed is reported once, line by line, and keeps what it could read.
class TextTable {
 public:
  TextTable(const platform::ContentRoot& content, platform::Log& log, const std::string& code);

  // Resets the overrides and fills `textContent` with the entry's lines; false (and no
  // lines) when the table has no such entry.
  bool load(const std::string& key);

  std::vector<LineRecord> textContent;
  TableOverrides overrides;

  // The entry keys in the order the table holds them.
  const std::vector<std::string>& keys() const { return keys_; }
  const std::string& code() const { return code_; }

 private:
  std::string code_;
  std::vector<std::string> keys_;
  std::map<std::string, std::vector<LineRecord>> entries_;
  void read(const platform::ContentRoot& content, platform::Log& log);
};

// The tables of every language asked for, each read on first use and kept for the run.
class TextTables {
 public:
  TextTables(const platform::ContentRoot& content, platform::Log& log)
      : content_(content), log_(log) {}
  TextTable& table(const std::string& code);

 private:
  const platform::ContentRoot& content_;
  platform::Log& log_;
  std::map<std::string, TextTable> tables_;
};

}  // namespace book
