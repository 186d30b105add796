#include "platform/runner/command_line.hpp"

#include <charconv>
#include <functional>
#include <map>

namespace platform {

namespace {

template <class Number>
bool readNumber(const std::string& text, Number& out) {
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), out);
  return status == std::errc() && end == text.data() + text.size();
}

bool readSize(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  return readNumber(text.substr(0, x), width) && readNumber(text.substr(x + 1), height) &&
         width > 0 && height > 0;
}

// An option with a value: what it takes, and how it stores the value (false: refused).
struct ValueOption {
  const char* takes;
  std::function<bool(const std::string& value)> store;
};

}  // namespace

std::string usage() {
  return "usage: book [--headless] [--size WxH] [--device MODEL] [--platform NAME] [--dpi N]\n"
         "            [--assets DIR] [--seed N] [--script FILE]\n"
         "  --headless       run on the virtual clock with the off-screen renderer\n"
         "  --size WxH       the screen in pixels (default 1024x768)\n"
         "  --device MODEL   the device's model name (also --model; default Desktop)\n"
         "  --platform NAME  the platform's name (default linux)\n"
         "  --dpi N          the screen's density in dots per inch (default 0: not reported)\n"
         "  --assets DIR     the content folder (default assets)\n"
         "  --seed N         the random seed (default: the clock's seconds; 0 headless)\n"
         "  --script FILE    steps to run headless, one a line\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine command;
  PlatformOptions& o = command.options;
  o.headless = false;
  auto text = [](std::string& field) {
    return [&field](const std::string& value) {
      field = value;
      return true;
    };
  };
  const std::map<std::string, ValueOption> valueOptions = {
      {"--size",
       {"WIDTHxHEIGHT in pixels",
        [&](const std::string& v) { return readSize(v, o.pixelWidth, o.pixelHeight); }}},
      {"--device", {"a model name", text(o.model)}},
      {"--model", {"a model name", text(o.model)}},
      {"--platform", {"a platform name", text(o.platformName)}},
      {"--dpi",
       {"a whole number of dots per inch",
        [&](const std::string& v) { return readNumber(v, o.density) && o.density >= 0; }}},
      {"--assets",
       {"a folder",
        [&](const std::string& v) {
          o.assets = v;
          return true;
        }}},
      {"--seed",
       {"a whole number",
        [&](const std::string& v) {
          std::uint64_t seed = 0;
          if (!readNumber(v, seed)) return false;
          o.seed = seed;
          return true;
        }}},
      {"--script",
       {"a file",
        [&](const std::string& v) {
          command.script = v;
          return true;
        }}},
  };

  auto fail = [&](std::string error) {
    command.error = std::move(error);
    return command;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--headless") {
      o.headless = true;
      continue;
    }
    auto known = valueOptions.find(option);
    if (known == valueOptions.end()) return fail("unknown option \"" + option + "\"");
    if (i + 1 == args.size()) return fail(option + " needs a value");
    const std::string& value = args[++i];
    if (!known->second.store(value))
      return fail(option + " takes " + known->second.takes + ", not \"" + value + "\"");
  }
  if (command.script && !o.headless) return fail("--script runs only with --headless");
  return command;
}

}  // namespace platform
