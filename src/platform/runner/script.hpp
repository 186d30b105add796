#pragma once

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

// One step a line, words separated by blanks; blank lines and lines whose first word
// starts with '#' are skipped.
std::vector<ScriptLine> parseScript(std::string_view text);

}  // namespace platform
