#include "platform/runner/runner.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/runner/script.hpp"

namespace platform {

namespace {

// Reads each argument as a number into `out`; an error names the step and what it takes.
StepError numbers(const std::string& step, const std::string& usage, const StepArgs& args,
                  std::vector<double>& out) {
  out.clear();
  for (const auto& arg : args) {
    double value = 0;
    auto [end, status] = std::from_chars(arg.data(), arg.data() + arg.size(), value);
    if (status != std::errc() || end != arg.data() + arg.size() || !std::isfinite(value))
      return step + ": \"" + arg + "\" is not a number (" + step + " " + usage + ")";
    out.push_back(value);
  }
  return std::nullopt;
}

StepError count(const std::string& step, const std::string& usage, const StepArgs& args,
                std::size_t wanted) {
  if (args.size() == wanted) return std::nullopt;
  return step + ": takes " + std::to_string(wanted) + " argument" + (wanted == 1 ? "" : "s") +
         " (" + step + (usage.empty() ? "" : " " + usage) + ")";
}

}  // namespace

Runner::Runner(Platform& platform) : driver_(platform) {
  addBuiltInSteps();
}

void Runner::addStep(const std::string& name, Step step) {
  steps_[name] = std::move(step);
}

void Runner::addBuiltInSteps() {
  addStep("wait", [this](const StepArgs& args) -> StepError {
    std::vector<double> v;
    if (auto error = count("wait", "MS", args, 1)) return error;
    if (auto error = numbers("wait", "MS", args, v)) return error;
    return driver_.wait(v[0]);
  });
  addStep("tap", [this](const StepArgs& args) -> StepError {
    if (args.size() == 1) return driver_.tap(args[0]);
    std::vector<double> v;
    if (args.size() != 2) return "tap: takes X Y or NAME";
    if (auto error = numbers("tap", "X Y", args, v)) return error;
    return driver_.tap(v[0], v[1]);
  });
  addStep("drag", [this](const StepArgs& args) -> StepError {
    const std::string usage = "X1 Y1 X2 Y2 MS";
    std::vector<double> v;
    if (auto error = count("drag", usage, args, 5)) return error;
    if (auto error = numbers("drag", usage, args, v)) return error;
    return driver_.drag(v[0], v[1], v[2], v[3], v[4]);
  });
  addStep("key", [this](const StepArgs& args) -> StepError {
    if (auto error = count("key", "NAME", args, 1)) return error;
    return driver_.key(args[0]);
  });
  addStep("shot", [this](const StepArgs& args) -> StepError {
    if (auto error = count("shot", "FILE", args, 1)) return error;
    return driver_.shot(args[0]);
  });
  addStep("alert", [this](const StepArgs& args) -> StepError {
    if (auto error = count("alert", "BUTTON", args, 1)) return error;
    return driver_.alert(args[0]);
  });
  addStep("resume", [this](const StepArgs& args) -> StepError {
    if (auto error = count("resume", "", args, 0)) return error;
    return driver_.resume();
  });
  addStep("quit", [this](const StepArgs& args) -> StepError {
    if (auto error = count("quit", "", args, 0)) return error;
    quit_ = true;
    return std::nullopt;
  });
}

RunResult Runner::run(std::string_view script) {
  quit_ = false;
  for (const auto& line : parseScript(script)) {
    std::string where = "line " + std::to_string(line.number) + ": ";
    auto step = steps_.find(line.step);
    if (step == steps_.end()) return {false, where + "unknown step \"" + line.step + "\""};
    if (auto error = step->second(line.args)) return {false, where + *error};
    if (quit_) break;
  }
  return {};
}

RunResult Runner::runFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return {false, "cannot read the script \"" + file.string() + "\""};
  std::ostringstream text;
  text << in.rdbuf();
  RunResult result = run(text.str());
  if (!result.ok) result.message = file.string() + " " + result.message;
  return result;
}

}  // namespace platform
