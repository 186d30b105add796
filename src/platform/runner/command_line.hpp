#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace platform {

// The largest screen side the renderer can make, in pixels.
inline constexpr int kMaxScreenPixels = 16384;

struct CommandLine {
  PlatformOptions options;  // windowed unless --headless
  std::optional<std::filesystem::path> script;
  bool help = false;         // --help: print the usage and do nothing else
  bool diagnostics = false;  // --diagnostics: keep the diagnostic output on from start-up
  std::string error;         // empty when the command line was understood
};

// Reads the program's arguments (without the program's name) over `defaults`.
CommandLine parseCommandLine(const std::vector<std::string>& args,
                             const PlatformOptions& defaults = {});
std::string usage();

// The content folder of a run that names none: "assets" beside the executable, else the
// one in the source tree the program was built from; the first of them that exists.
std::filesystem::path defaultContentFolder(const std::filesystem::path& sourceTree);

}  // namespace platform
