#pragma once

#include "platform/runtime/log.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/system/system.hpp"

namespace platform {

// System services of a desktop window: alerts are SDL message boxes, app exit ends the
// window loop, there is no app store and no status bar, and restoring the minimised window
// is an app resume.
class DesktopSystem : public System {
 public:
  DesktopSystem(Runtime& runtime, Log& log, DeviceInfo info);

  const DeviceInfo& deviceInfo() const override { return info_; }
  // Blocks while the message box is up; the answer reaches the handler on the next frame.
  void showAlert(Alert alert) override;
  void exitApp() override { exitRequested_ = true; }
  bool exitRequested() const override { return exitRequested_; }
  bool showStorePopup(const std::string& storeId, const std::vector<std::string>& stores) override;
  void setScreenSleep(bool sleepAllowed) override;
  void setStatusBarHidden(bool hidden) override { statusBarHidden_ = hidden; }
  void onResume(std::function<void()> handler) override { resumeHandler_ = std::move(handler); }

  // Window events, passed on by the window loop.
  void windowMinimized() { minimized_ = true; }
  void windowRestored();

  bool statusBarHidden() const { return statusBarHidden_; }

 private:
  Runtime& runtime_;
  Log& log_;
  DeviceInfo info_;
  std::function<void()> resumeHandler_;
  bool exitRequested_ = false;
  bool statusBarHidden_ = false;
  bool minimized_ = false;
};

}  // namespace platform
