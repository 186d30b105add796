#pragma once

#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "platform/runner/driver.hpp"

namespace platform {

using StepArgs = std::vector<std::string>;
using Step = std::function<StepError(const StepArgs& args)>;
// The forms a step's arguments may take, each the names of the arguments in order:
// {"X Y", "NAME"} for a tap; empty for a step that takes none.
using StepUsage = std::vector<std::string>;

struct RunResult {
  bool ok = true;       // the script ran to its end, to a quit step or to the book's exit
  std::string message;  // why it stopped before its end, naming the line; "" at its end
};

// Runs scripts of steps on a headless platform. The built-in steps are wait, tap, drag,
// key, shot, alert, resume and quit; the program adds its own with addStep. A script stops
// at a step that fails, when the book exits and when a stop signal is caught (see
// StopSignals); a wait or a drag lasts at most Driver::kMaxStepMs.
class Runner {
 public:
  explicit Runner(Platform& platform);

  // A step of that name is replaced. A step is run only with as many arguments as one of
  // its forms names.
  void addStep(const std::string& name, StepUsage usage, Step step);
  RunResult run(std::istream& script);
  RunResult run(std::string_view script);
  // The file must be a regular file; its name leads the message.
  RunResult runFile(const std::filesystem::path& file);

  Driver& driver() { return driver_; }

 private:
  struct Entry {
    StepUsage usage;
    Step step;
  };
  Platform& platform_;
  Driver driver_;
  std::map<std::string, Entry> steps_;
  bool quit_ = false;

  void addBuiltInSteps();
};

}  // namespace platform
