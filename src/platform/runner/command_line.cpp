/*
 * Turns the program's arguments into a CommandLine through two tables: flags, which point at the
 * bool to set, and options with a value, which pair a store function with the wording of its
 * error. parseCommandLine walks the arguments once, writing over a copy of the defaults, and stops
 * at the first one it refuses. Mistakes in the arguments come back in the error field, so callers
 * must look there before using the options.
 */
#include "platform/runner/command_line.hpp"

#include <SDL2/SDL.h>

#include <charconv>
#include <functional>
#include <map>
#include <memory>

#include "platform/runner/script.hpp"

namespace platform {

namespace {

// True only when the whole text is one number of this type: "12px" is read as 12 but stops at the
// p, and is refused, as are an empty text, a leading space or plus sign and a value out of range.
// `out` may have changed even so, here to 12.
template <class Number>
bool readNumber(const std::string& text, Number& out) {
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), out);
  return status == std::errc() && end == text.data() + text.size();
}

// Splits at the first x: "1024x768" gives 1024 and 768, while "800x600x2" leaves "600x2" for the
// height, which is refused.
bool readSize(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  auto fits = [](int side) { return side > 0 && side <= kMaxScreenPixels; };
  return readNumber(text.substr(0, x), width) && readNumber(text.substr(x + 1), height) &&
         fits(width) && fits(height);
}

// Why `folder` cannot be the content folder; "" when it can.
std::string contentFolderError(const std::filesystem::path& folder) {
  std::error_code error;
  auto status = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(status))
    return "--assets: there is no folder " + quotedArg(folder.string());
  if (!std::filesystem::is_directory(status))
    return "--assets: " + quotedArg(folder.string()) + " is not a folder";
  return "";
}

// An option with a value: what it takes, and how it stores the value (false: refused).
struct ValueOption {
  std::string takes;
  std::function<bool(const std::string& value)> store;
};

}  // namespace

std::string usage() {
  return "usage: book [--headless] [--size WxH] [--device MODEL] [--platform NAME] [--dpi N]\n"
         "            [--store-id ID] [--assets DIR] [--seed N] [--script FILE] [--diagnostics]\n"
         "       book --help\n"
         "  --headless       run on the virtual clock with the off-screen renderer\n"
         "  --size WxH       the screen in pixels, at most 16384 a side (default 1024x768)\n"
         "  --device MODEL   the device's model name (also --model; default Desktop)\n"
         "  --platform NAME  the platform's name (default linux)\n"
         "  --store-id ID    the store identifier of the maker's other app (default: none)\n"
         "  --dpi N          the screen's density in dots per inch (default 0: not reported)\n"
         "  --assets DIR     the content folder (default: assets beside the program, else in\n"
         "                   the source tree it was built from)\n"
         "  --seed N         the random seed (default: a fresh one; 0 headless)\n"
         "  --script FILE    steps to run headless, one a line (the README lists them);\n"
         "                   points are in content units, as `touchables` prints them\n"
         "  --diagnostics    keep the diagnostic output on (start-up silences it)\n"
         "  --help           print this and exit\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args,
                             const PlatformOptions& defaults) {
  CommandLine command;
  PlatformOptions& o = command.options;
  o = defaults;
  o.headless = false;
  const std::map<std::string, bool*> flags = {
      {"--headless", &o.headless},
      {"--diagnostics", &command.diagnostics},
      {"--help", &command.help},
  };
  auto text = [](std::string& field) {
    return [&field](const std::string& value) {
      field = value;
      return true;
    };
  };
  const std::map<std::string, ValueOption> valueOptions = {
      {"--size",
       {"WIDTHxHEIGHT in pixels, at most " + std::to_string(kMaxScreenPixels) + " a side",
        [&](const std::string& v) { return readSize(v, o.pixelWidth, o.pixelHeight); }}},
      {"--device", {"a model name", text(o.model)}},
      {"--model", {"a model name", text(o.model)}},
      {"--platform", {"a platform name", text(o.platformName)}},
      {"--store-id", {"an app-store identifier", text(o.storeAppId)}},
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
          // Read into a local first, so that a refused value leaves the seed in the options as it
          // was. Being unsigned, it also refuses "-1".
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
  bool assetsGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (auto flag = flags.find(option); flag != flags.end()) {
      *flag->second = true;
      // Help ends the walk at once: what follows is not checked, but a mistake before it has
      // already been returned.
      if (command.help) return command;
      continue;
    }
    auto known = valueOptions.find(option);
    if (known == valueOptions.end()) return fail("unknown option " + quotedArg(option));
    if (i + 1 == args.size()) return fail(option + " needs a value");
    // The next argument is taken as the value whatever it looks like: `--device --headless` sets
    // the model to "--headless" and leaves the flag off. Advancing `i` here keeps the loop from
    // reading the value as an option.
    const std::string& value = args[++i];
    if (!known->second.store(value))
      return fail(option + " takes " + known->second.takes + ", not " + quotedArg(value));
    assetsGiven = assetsGiven || option == "--assets";
  }
  // Checked after the walk, so that the two may come in either order.
  if (command.script && !o.headless) return fail("--script runs only with --headless");
  // A folder that comes from the defaults is not checked here; when --assets is repeated, only the
  // last one is.
  if (assetsGiven)
    if (auto error = contentFolderError(o.assets); !error.empty()) return fail(error);
  return command;
}

std::filesystem::path defaultContentFolder(const std::filesystem::path& sourceTree) {
  // SDL hands over a string that must be released with SDL_free, or null when it cannot tell the
  // folder; then the search starts with "assets" relative to the working directory.
  std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), SDL_free);
  std::filesystem::path besideProgram =
      base ? std::filesystem::path(base.get()) / "assets" : std::filesystem::path("assets");
  std::error_code error;
  if (std::filesystem::is_directory(besideProgram, error)) return besideProgram;
  std::filesystem::path inSource = sourceTree / "assets";
  if (std::filesystem::is_directory(inSource, error)) return inSource;
  // With neither folder there, the path beside the program is returned all the same, so the result
  // may not exist.
  return besideProgram;
}

}  // namespace platform
