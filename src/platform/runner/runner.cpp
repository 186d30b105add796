/*
 * Runs a script against a platform by looking up each line's step in a table and calling it. The
 * constructor fills the table with steps that pass their arguments to the driver, and addStep adds
 * others. run reads a line, checks its argument count, runs its step and only then looks for a
 * reason to stop, so steps before a faulty line have already taken effect. Messages gain the line
 * number in run and the file's name in runFile.
 */
#include "platform/runner/runner.hpp"

#include <fstream>
#include <sstream>

#include "platform/runner/script.hpp"
#include "platform/runner/stop_signals.hpp"
#include "platform/system/system.hpp"

namespace platform {

namespace {

std::size_t wordCount(const std::string& form) {
  std::istringstream words(form);
  std::size_t count = 0;
  for (std::string word; words >> word;) ++count;
  return count;
}

// An error when the step was given as many arguments as none of its forms names.
StepError checkCount(const std::string& step, const StepUsage& usage, const StepArgs& args) {
  // With no usage at all the loop below has nothing to match, so this line is what accepts a step
  // without arguments.
  if (usage.empty() && args.empty()) return std::nullopt;
  std::string forms;
  for (const auto& form : usage) {
    // A form allows as many arguments as it has words. Three arguments to tap match neither "X Y"
    // nor "NAME", which gives "tap: takes X Y or NAME, not 3 arguments".
    if (wordCount(form) == args.size()) return std::nullopt;
    forms += (forms.empty() ? "" : " or ") + (form.empty() ? "no arguments" : form);
  }
  std::string given = std::to_string(args.size()) + " argument" + (args.size() == 1 ? "" : "s");
  return step + ": takes " + (usage.empty() ? "no arguments" : forms) + ", not " + given;
}

// Reads every argument as a number; an error names the step and what it takes.
StepError numbers(const std::string& step, const std::string& form, const StepArgs& args,
                  std::vector<double>& out) {
  out.clear();
  for (const auto& arg : args) {
    auto value = parseNumber(arg);
    if (!value)
      return step + ": " + quotedArg(arg) + " is not a number (" + step + " " + form + ")";
    out.push_back(*value);
  }
  return std::nullopt;
}

const char* signalName(int signal) {
  return signal == SIGINT ? "SIGINT" : "SIGTERM";
}

}  // namespace

Runner::Runner(Platform& platform) : platform_(platform), driver_(platform) {
  addBuiltInSteps();
}

void Runner::addStep(const std::string& name, StepUsage usage, Step step) {
  // A name already in the table gets the new step in place of the old one, built-in steps
  // included.
  steps_[name] = {std::move(usage), std::move(step)};
}

void Runner::addBuiltInSteps() {
  addStep("wait", {"MS"}, [this](const StepArgs& args) -> StepError {
    std::vector<double> v;
    if (auto error = numbers("wait", "MS", args, v)) return error;
    // The index is in range because run checks the count against the usage before it calls the
    // step.
    return driver_.wait(v[0]);
  });
  addStep("tap", {"X Y", "NAME"}, [this](const StepArgs& args) -> StepError {
    if (args.size() == 1) return driver_.tap(args[0]);
    std::vector<double> v;
    if (auto error = numbers("tap", "X Y", args, v)) return error;
    return driver_.tap(v[0], v[1]);
  });
  addStep("drag", {"X1 Y1 X2 Y2 MS"}, [this](const StepArgs& args) -> StepError {
    std::vector<double> v;
    if (auto error = numbers("drag", "X1 Y1 X2 Y2 MS", args, v)) return error;
    return driver_.drag(v[0], v[1], v[2], v[3], v[4]);
  });
  addStep("key", {"NAME"}, [this](const StepArgs& args) { return driver_.key(args[0]); });
  addStep("shot", {"FILE"}, [this](const StepArgs& args) { return driver_.shot(args[0]); });
  addStep("alert", {"BUTTON"}, [this](const StepArgs& args) { return driver_.alert(args[0]); });
  addStep("resume", {}, [this](const StepArgs&) { return driver_.resume(); });
  addStep("quit", {}, [this](const StepArgs&) -> StepError {
    quit_ = true;
    return std::nullopt;
  });
}

RunResult Runner::run(std::istream& script) {
  quit_ = false;
  ScriptReader reader(script);
  ScriptLine line;
  while (reader.next(line)) {
    std::string where = "line " + std::to_string(line.number) + ": ";
    auto found = steps_.find(line.step);
    if (found == steps_.end()) return {false, where + "unknown step " + quotedArg(line.step)};
    const Entry& entry = found->second;
    if (auto error = checkCount(line.step, entry.usage, line.args)) return {false, where + *error};
    if (auto error = entry.step(line.args)) return {false, where + *error};
    // The order matters: a stop signal is reported as a failure even if the book exited or quit
    // was asked for in the same step.
    if (int signal = StopSignals::caught())
      return {false, where + "stopped by " + signalName(signal)};
    if (platform_.system->exitRequested()) return {true, where + "the book exited"};
    if (quit_) return {};
  }
  // The loop also ends when the reader meets an error, so this tells a bad script from one read to
  // its end.
  if (!reader.error().empty()) return {false, reader.error()};
  return {};
}

RunResult Runner::run(std::string_view script) {
  std::istringstream in{std::string(script)};
  return run(in);
}

RunResult Runner::runFile(const std::filesystem::path& file) {
  std::string name = file.string();
  std::error_code error;
  auto status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) return {false, "cannot read the script \"" + name + "\""};
  if (!std::filesystem::is_regular_file(status))
    return {false, "the script \"" + name + "\" is not a regular file"};
  std::ifstream in(file);
  if (!in) return {false, "cannot read the script \"" + name + "\""};
  RunResult result = run(in);
  if (!result.message.empty()) result.message = name + " " + result.message;
  return result;
}

}  // namespace platform
