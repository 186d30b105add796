/*
 * Service calls become text records through note, stamped with the runtime clock, and alerts also
 * wait in open_ until answerAlert takes the newest. Answers and resumes are recorded first and
 * then posted to the runtime, so handlers run later from its loop. An exit request only sets a
 * flag for the run to look at.
 */
#include "platform/system/scripted_system.hpp"

#include <algorithm>

#include "platform/runtime/bounded_record.hpp"

namespace platform {

namespace {

std::string flag(bool value) {
  return value ? "true" : "false";
}

}  // namespace

ScriptedSystem::ScriptedSystem(Runtime& runtime, DeviceInfo info)
    : runtime_(runtime), info_(std::move(info)) {}

void ScriptedSystem::note(std::string what, std::vector<std::string> args) {
  appendBounded(calls_, SystemCall{runtime_.now(), std::move(what), std::move(args)});
}

std::vector<SystemCall> ScriptedSystem::calls(const std::string& what) const {
  std::vector<SystemCall> out;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
               [&](const SystemCall& call) { return call.what == what; });
  return out;
}

void ScriptedSystem::showAlert(Alert alert) {
  // The texts are copied for the record before the alert itself is moved into open_.
  std::vector<std::string> args{alert.title, alert.message};
  args.insert(args.end(), alert.buttons.begin(), alert.buttons.end());
  note("alert", std::move(args));
  open_.push_back(std::move(alert));
}

void ScriptedSystem::exitApp() {
  note("exit", {});
  exitRequested_ = true;
}

bool ScriptedSystem::showStorePopup(const std::string& storeId,
                                    const std::vector<std::string>& stores) {
  std::vector<std::string> args{storeId};
  args.insert(args.end(), stores.begin(), stores.end());
  note("storePopup", std::move(args));
  return false;
}

void ScriptedSystem::setScreenSleep(bool sleepAllowed) {
  note("screenSleep", {flag(sleepAllowed)});
}

void ScriptedSystem::setStatusBarHidden(bool hidden) {
  note("statusBar", {flag(hidden)});
}

std::optional<std::string> ScriptedSystem::answerAlert(const std::string& buttonLabel) {
  // Both error returns come before any change: the alert stays open and no answer is recorded.
  if (open_.empty()) return "no alert is open";
  const auto& buttons = open_.back().buttons;
  // With two equal labels the first one counts as pressed.
  auto found = std::find(buttons.begin(), buttons.end(), buttonLabel);
  if (found == buttons.end()) {
    std::string known = buttons.empty() ? " none" : "";
    for (const auto& label : buttons) known += " \"" + label + "\"";
    return "the alert has no such button; it has" + known;
  }
  // The index and handler must be taken before pop_back, which destroys the alert that found and
  // buttons point into. For buttons "Yes" and "No", answering "No" gives offset 1 and so index 2.
  int index = static_cast<int>(found - buttons.begin()) + 1;
  auto onAnswer = std::move(open_.back().onAnswer);
  open_.pop_back();
  note("answer", {buttonLabel});
  if (onAnswer) runtime_.post([onAnswer = std::move(onAnswer), index] { onAnswer(index); });
  return std::nullopt;
}

void ScriptedSystem::resume() {
  note("resume", {});
  runtime_.post([this] {
    if (resumeHandler_) resumeHandler_();
  });
}

}  // namespace platform
