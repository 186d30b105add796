#include "platform/runner/script.hpp"

#include <sstream>

namespace platform {

std::vector<ScriptLine> parseScript(std::string_view text) {
  std::vector<ScriptLine> lines;
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word.starts_with('#')) continue;
    ScriptLine step{number, word, {}};
    while (words >> word) step.args.push_back(word);
    lines.push_back(std::move(step));
  }
  return lines;
}

}  // namespace platform
