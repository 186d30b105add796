/*
 * Turns script text into steps, holding one line at a time. The reader gathers bytes up to a
 * newline and passes them to the word splitter; a line that yields no step is skipped, yet still
 * counted, so numbers in messages match the script. The two functions at the end serve steps that
 * read arguments and name them in messages.
 */
#include "platform/runner/script.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace platform {

namespace {

constexpr std::size_t kMaxEchoBytes = 80;

}  // namespace

std::optional<ScriptLine> parseLine(std::string_view text, int number) {
  std::istringstream words{std::string(text)};
  std::string word;
  if (!(words >> word) || word.starts_with('#')) return std::nullopt;
  ScriptLine line{number, word, {}};
  while (words >> word && !word.starts_with('#')) line.args.push_back(word);
  return line;
}

bool ScriptReader::next(ScriptLine& line) {
  std::string text;
  while (in_.peek() != std::istream::traits_type::eof()) {
    ++number_;
    text.clear();
    for (int c = in_.get(); c != std::istream::traits_type::eof() && c != '\n'; c = in_.get()) {
      // Tested before the append, so a line of exactly 4096 bytes passes. The rest of a longer
      // line stays unread.
      if (text.size() == kMaxLineBytes) {
        error_ = "line " + std::to_string(number_) + ": longer than " +
                 std::to_string(kMaxLineBytes) + " bytes";
        return false;
      }
      text.push_back(static_cast<char>(c));
    }
    if (auto parsed = parseLine(text, number_)) {
      line = std::move(*parsed);
      return true;
    }
  }
  return false;
}

std::optional<double> parseNumber(std::string_view arg) {
  double value = 0;
  auto [end, status] = std::from_chars(arg.data(), arg.data() + arg.size(), value);
  // "12px" fails the end check, "inf" the finite one.
  if (status != std::errc() || end != arg.data() + arg.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string quotedArg(std::string_view arg) {
  bool cut = arg.size() > kMaxEchoBytes;
  std::string out = "\"";
  for (unsigned char c : arg.substr(0, kMaxEchoBytes)) {
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
      out.push_back(static_cast<char>(c));
    } else {
      // Backslash, x, two digits and the terminating null.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  return out + (cut ? "\"..." : "\"");
}

}  // namespace platform
