#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/runtime.hpp"
#include "platform/system/system.hpp"

namespace platform {

// One call on the scripted system services, in the order they came.
struct SystemCall {
  double time = 0;  // ms on the runtime clock
  std::string
      what;  // "alert", "answer", "exit", "storePopup", "screenSleep", "statusBar", "resume"
  // alert: title, message, then the buttons; answer: the button's label;
  // storePopup: the store identifier, then the stores; screenSleep and statusBar: "true" or "false"
  std::vector<std::string> args;
};

// System services for headless runs and tests: every call is recorded, and the script plays
// the reader's part (answering alerts, resuming the app).
class ScriptedSystem : public System {
 public:
  ScriptedSystem(Runtime& runtime, DeviceInfo info);

  const DeviceInfo& deviceInfo() const override { return info_; }
  void showAlert(Alert alert) override;
  void exitApp() override;
  bool showStorePopup(const std::string& storeId, const std::vector<std::string>& stores) override;
  void setScreenSleep(bool sleepAllowed) override;
  void setStatusBarHidden(bool hidden) override;
  void onResume(std::function<void()> handler) override { resumeHandler_ = std::move(handler); }

  // Presses a button of the newest open alert; its answer reaches the alert's handler on the
  // next frame. Returns an error message when no alert is open or it has no such button.
  std::optional<std::string> answerAlert(const std::string& buttonLabel);
  // The app comes back to the front: the resume handler runs on the next frame.
  void resume();

  bool alertOpen() const { return !open_.empty(); }
  const Alert* openAlert() const { return open_.empty() ? nullptr : &open_.back(); }
  bool exitRequested() const override { return exitRequested_; }

  const std::vector<SystemCall>& calls() const { return calls_; }
  std::vector<SystemCall> calls(const std::string& what) const;

 private:
  Runtime& runtime_;
  DeviceInfo info_;
  std::vector<Alert> open_;  // oldest first; the newest is the one in front
  std::function<void()> resumeHandler_;
  bool exitRequested_ = false;
  std::vector<SystemCall> calls_;

  void note(std::string what, std::vector<std::string> args);
};

}  // namespace platform
