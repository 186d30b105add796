#pragma once

#include <optional>
#include <string>

#include "platform/display/screen.hpp"
#include "platform/runtime/log.hpp"
#include "platform/system/system.hpp"

namespace book {

// The device profile: platform flags and the landscape screen metrics in content units,
// computed once from the platform's device information and the content area and image set
// the platform chose for the screen.
struct Device {
  bool isApple = false;
  bool is_iPad = false;
  std::optional<bool> is_iPadPro;  // set only on an iPad
  bool isAndroid = false;
  bool isGoogle = false;
  bool isKindleFire = false;
  bool isNook = false;
  bool isTall = false;
  bool isSimulator = false;
  bool screenBig = false;
  bool screenSmall = false;
  std::string platformName;
  std::string model;

  double _W = 0, _H = 0;  // content width and height
  double pixelHeight = 0, pixelWidth = 0;
  double screenHeight = 0, scaleRatio = 0, screenWidth = 0;
  double screenTop = 0, screenBottom = 0, screenLeft = 0, screenRight = 0;
  double screenCenterX = 0, screenCenterY = 0;
  double quarterX = 0, quarterY = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  double xRatio = 0, yRatio = 0;
  double scale = 0;
  double slideX = 0;
  // The image-set suffix the platform chose: "" or "@2"; none below the lowest threshold.
  std::optional<std::string> imageSuffix;
};

// Computes the profile and writes the one line that says which kind of screen it is.
Device computeDevice(const platform::DeviceInfo& info, const platform::Screen& screen,
                     platform::Log& log);

}  // namespace book
