#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "platform/runner/driver.hpp"

namespace platform {

using StepArgs = std::vector<std::string>;
using Step = std::function<StepError(const StepArgs& args)>;

struct RunResult {
  bool ok = true;       // the script ran to its end (or to a quit step)
  std::string message;  // why it stopped, naming the line
};

// Runs scripts of steps on a headless platform. The built-in steps are wait, tap, drag,
// key, shot, alert, resume and quit; the program adds its own with addStep.
class Runner {
 public:
  explicit Runner(Platform& platform);

  // A step of that name is replaced.
  void addStep(const std::string& name, Step step);
  RunResult run(std::string_view script);
  RunResult runFile(const std::filesystem::path& file);

  Driver& driver() { return driver_; }

 private:
  Driver driver_;
  std::map<std::string, Step> steps_;
  bool quit_ = false;

  void addBuiltInSteps();
};

}  // namespace platform
