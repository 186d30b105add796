#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One step of a script: its name and arguments, and the line it stands on (from 1).
struct ScriptLine {
  int number = 0;
  std::string step;
  std::vector<std::string> args;
};

// The words of one line, separated by blanks; a word that starts with '#' begins a comment
// that runs to the end of the line. Nothing for a blank or comment line.
std::optional<ScriptLine> parseLine(std::string_view text, int number);

// Reads a script one line at a time, so that a script of any length (or a stream that never
// ends) is never held whole.
class ScriptReader {
 public:
  static constexpr std::size_t kMaxLineBytes = 4096;

  explicit ScriptReader(std::istream& in) : in_(in) {}

  // Reads on to the next step. False at the end of the script, or at a line longer than
  // kMaxLineBytes: then error() names it.
  bool next(ScriptLine& line);
  const std::string& error() const { return error_; }

 private:
  std::istream& in_;
  int number_ = 0;
  std::string error_;
};

// An argument read as a finite number, written whole; nothing when it is not one.
std::optional<double> parseNumber(std::string_view arg);

// An argument as messages show it: in double quotes, cut to 80 bytes, every byte outside
// printable ASCII (and the quote and backslash) written as \xNN.
std::string quotedArg(std::string_view arg);

}  // namespace platform
