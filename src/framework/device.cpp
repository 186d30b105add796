/*
 * Turns the platform's raw device data into the profile that layout code reads. computeDevice runs
 * its steps in a fixed order: the pixel sides are sorted first, because the iPad Pro test and the
 * metrics read them, then the platform flags are set, because the big or small decision branches
 * on them. The metrics come last and convert pixels to content units.
 */
#include "framework/device.hpp"

#include <algorithm>
#include <cmath>

namespace book {
namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
  // The compared length is cut to what the text holds, so a text shorter than the prefix just
  // fails to match.
  return text.compare(0, prefix.size(), prefix) == 0;
}

void setPlatformFlags(Device& device) {
  const std::string& model = device.model;
  device.isApple = startsWith(model, "iP");
  device.is_iPad = startsWith(model, "iPad");
  device.isAndroid = !device.isApple;
  if (device.isAndroid) {
    device.isKindleFire = model == "Kindle Fire" || model == "WFJWI" || startsWith(model, "KF");
    device.isNook = startsWith(model, "Nook") || startsWith(model, "BNRV");
  }
  device.isGoogle = device.isAndroid && !device.isKindleFire && !device.isNook;
  if (device.is_iPad) device.is_iPadPro = device.pixelWidth > 2048;
}

void setScreenSize(Device& device, int density, platform::Log& log) {
  if (device.isAndroid) {
    // The sides are compared in inches, and a density of 0 counts as big before it can divide. At
    // density 320, 1920 by 1080 pixels gives 6 inches and is big, while 1280 by 720 gives 4 and is
    // small.
    bool big = density == 0 || device.pixelWidth / density > 5 || device.pixelHeight / density > 5;
    device.screenBig = big;
    log.print(big ? "Android screen is big" : "Android screen is small");
  } else if (device.is_iPad) {
    device.screenBig = true;
    log.print("Is iPad, screen is big");
  } else {
    device.screenBig = false;
    log.print("Is Apple, screen is small");
  }
  device.screenSmall = !device.screenBig;
}

void setMetrics(Device& device, const platform::Screen& screen) {
  device._W = screen.contentWidth;
  device._H = screen.contentHeight;
  device.isTall = device.pixelWidth / device.pixelHeight > 1.5;

  device.screenHeight = device._H;
  // The height fills the content area and the width follows from the pixel shape: 1920 by 1080
  // pixels with a content height of 1536 gives a ratio of about 1.42 and a width of about 2731.
  device.scaleRatio = device.screenHeight / device.pixelHeight;
  device.screenWidth = device.pixelWidth * device.scaleRatio;
  device.screenTop = device._H - device.screenHeight;
  device.screenBottom = device._H;
  device.screenLeft = 0;
  device.screenRight = device.screenWidth + device.screenLeft;
  device.screenCenterX = device.screenWidth / 2 + device.screenLeft;
  device.screenCenterY = device.screenHeight / 2;
  device.quarterX = device.screenWidth / 4;
  device.quarterY = device.screenHeight / 4;
  device.x1 = device.screenLeft + device.quarterX;
  device.y1 = device.quarterY;
  device.x2 = device.screenLeft + 3 * device.quarterX;
  device.y2 = device.quarterY;
  device.x3 = device.screenLeft + device.quarterX;
  device.y3 = 3 * device.quarterY;
  device.x4 = device.screenLeft + 3 * device.quarterX;
  device.y4 = 3 * device.quarterY;
  device.xRatio = device.screenWidth / device.screenHeight;
  device.yRatio = device.screenHeight / device.screenWidth;
  device.scale = device.screenWidth / 2048;
  // Zero at a width of 2048; a width of 2731 gives 99, and a narrower screen gives a negative
  // value, rounded away from zero.
  device.slideX = std::floor((device.screenWidth - 2048) / 6.84);
  device.imageSuffix = screen.imageSuffix;
}

}  // namespace

Device computeDevice(const platform::DeviceInfo& info, const platform::Screen& screen,
                     platform::Log& log) {
  Device device;
  device.model = info.model;
  device.platformName = info.platformName;
  device.isSimulator = info.isSimulator;
  // The book runs in landscape: the long side is the width whichever way it was reported.
  device.pixelWidth = std::max(info.pixelWidth, info.pixelHeight);
  device.pixelHeight = std::min(info.pixelWidth, info.pixelHeight);
  setPlatformFlags(device);
  setScreenSize(device, info.density, log);
  setMetrics(device, screen);
  return device;
}

}  // namespace book
