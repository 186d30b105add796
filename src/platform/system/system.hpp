#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct DeviceInfo {
  std::string model = "Desktop";  // the model name
  std::string platformName = "linux";
  bool isSimulator = false;
  int pixelWidth = 1024;  // landscape: the long side
  int pixelHeight = 768;  // landscape: the short side
  int density = 0;        // approximate dots per inch; 0 when not reported
};

// Asks the reader a question; the answer comes back on the frame loop as the 1-based index
// of the button pressed, or 0 when the alert was closed another way.
struct Alert {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  std::function<void(int button)> onAnswer;
};

// Services of the device around the book.
class System {
 public:
  virtual ~System() = default;

  virtual const DeviceInfo& deviceInfo() const = 0;
  virtual void showAlert(Alert alert) = 0;
  virtual void exitApp() = 0;
  // Whether the program was asked to exit; the runs end at the next chance.
  virtual bool exitRequested() const = 0;
  // Opens the store page of an app; returns false when there is no store to open.
  virtual bool showStorePopup(const std::string& storeId,
                              const std::vector<std::string>& stores) = 0;
  virtual void setScreenSleep(bool sleepAllowed) = 0;
  virtual void setStatusBarHidden(bool hidden) = 0;
  // The handler of the app-resume event.
  virtual void onResume(std::function<void()> handler) = 0;
};

}  // namespace platform
