#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace platform {

struct CommandLine {
  PlatformOptions options;  // windowed unless --headless
  std::optional<std::filesystem::path> script;
  std::string error;  // empty when the command line was understood
};

// Reads the program's arguments (without the program's name).
CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace platform
