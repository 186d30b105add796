/*
 * Runs computeDevice over made-up device descriptions and checks the profile it returns, from
 * screen metrics and platform flags to the image suffix and the logged line. One table covers the
 * profile as a whole, a second only the choice of image set by pixel height, and a single test the
 * turning of a portrait size. The tests go through profileOf, which makes the screen and the
 * profile from the same DeviceInfo, so both start from the same pixel size.
 */
#include "framework/device.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "harness/row_names.hpp"
#include "platform/display/screen.hpp"

namespace book {
namespace {

// Rows fill this with designated initializers, which must keep the declaration order, so a new
// field needs the matching place in the rows too. iPadPro has three outcomes: true, false on
// another iPad, and absent in the rows that are not iPads.
struct DeviceCase {
  const char* name;
  platform::DeviceInfo info;
  const char* line;  // what the profile says about the screen
  bool screenSmall = false;
  double contentWidth = 0;
  double screenWidth = 0;
  std::optional<std::string> suffix;
  std::optional<bool> iPadPro;
  bool isTall = false;
  bool isKindleFire = false;
  bool isNook = false;
  bool isGoogle = false;
};

// The profile of a device whose screen the platform set up with the book's configuration.
Device profileOf(const platform::DeviceInfo& info, platform::Log& log) {
  return computeDevice(info, platform::screenFor({}, info.pixelWidth, info.pixelHeight), log);
}

class DeviceTest : public testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceTest, FlagsMetricsAndLine) {
  const DeviceCase& c = GetParam();
  platform::Log log;
  // Capturing has to start before profileOf, because the line is logged while the profile is
  // computed.
  log.startCapture();
  Device device = profileOf(c.info, log);

  // Stops the test unless exactly one line came, so that captured()[0] is there to read.
  ASSERT_EQ(log.captured().size(), 1u);
  EXPECT_EQ(log.captured()[0], c.line);
  EXPECT_EQ(device.screenSmall, c.screenSmall);
  EXPECT_NE(device.screenSmall, device.screenBig);
  EXPECT_EQ(device._H, 1536);
  // The content width is the screen width without its fraction: 1536 * 1280 / 800 = 2457.6 gives
  // 2457, while screenWidth keeps the 0.6.
  EXPECT_EQ(device._W, c.contentWidth);
  EXPECT_NEAR(device.screenWidth, c.screenWidth, 1e-3);
  EXPECT_NEAR(device.scale, c.screenWidth / 2048, 1e-9);
  // Floored to a whole number: a width of 2560 gives 512 / 6.84 = 74.85 and so 74, and a width of
  // 2048 gives 0.
  EXPECT_EQ(device.slideX, std::floor((c.screenWidth - 2048) / 6.84));
  EXPECT_EQ(device.imageSuffix, c.suffix);
  EXPECT_EQ(device.is_iPadPro, c.iPadPro);
  EXPECT_EQ(device.isTall, c.isTall);
  EXPECT_EQ(device.isKindleFire, c.isKindleFire);
  EXPECT_EQ(device.isNook, c.isNook);
  EXPECT_EQ(device.isGoogle, c.isGoogle);
  EXPECT_EQ(device.isAndroid, !device.isApple);
  EXPECT_EQ(device.screenRight, device.screenWidth);
  EXPECT_EQ(device.screenCenterX, device.screenWidth / 2);
  EXPECT_EQ(device.screenCenterY, 768);
  EXPECT_EQ(device.screenTop, 0);
  EXPECT_EQ(device.screenBottom, 1536);
  EXPECT_EQ(device.x4, 3 * device.screenWidth / 4);
  EXPECT_EQ(device.y4, 3 * 1536 / 4);
}

// Density decides the size of an Android screen: 1280 by 800 at 160 is 8 by 5 inches and big, the
// same pixels at 320 are 4 by 2.5 and small, and exactly 5 by 3 still counts as small. The rows
// with density 0 give no inches and expect big. Model names are matched with their case, so "ipad"
// comes out as Android.
const DeviceCase kDevices[] = {
    {.name = "iPad",
     .info = {.model = "iPad", .pixelWidth = 2048, .pixelHeight = 1536},
     .line = "Is iPad, screen is big",
     .contentWidth = 2048,
     .screenWidth = 2048,
     .suffix = "@2",
     .iPadPro = false},
    {.name = "iPadPro",
     .info = {.model = "iPad Pro", .pixelWidth = 2732, .pixelHeight = 2048},
     .line = "Is iPad, screen is big",
     .contentWidth = 2049,
     .screenWidth = 2049,
     .suffix = "",
     .iPadPro = true},
    {.name = "PhoneWide",
     .info = {.model = "Pixel", .pixelWidth = 1920, .pixelHeight = 1080, .density = 440},
     .line = "Android screen is small",
     .screenSmall = true,
     .contentWidth = 2730,
     .screenWidth = 1536.0 * 16 / 9,
     .suffix = "@2",
     .isTall = true,
     .isGoogle = true},
    {.name = "TabletEightByFive",
     .info = {.model = "Tab", .pixelWidth = 1280, .pixelHeight = 800, .density = 160},
     .line = "Android screen is big",
     .contentWidth = 2457,
     .screenWidth = 2457.6,
     .suffix = "@2",
     .isTall = true,
     .isGoogle = true},
    {.name = "ExactlyFiveByThree",
     .info = {.model = "Tab", .pixelWidth = 800, .pixelHeight = 480, .density = 160},
     .line = "Android screen is small",
     .screenSmall = true,
     .contentWidth = 2560,
     .screenWidth = 2560,
     .suffix = "@2",
     .isTall = true,
     .isGoogle = true},
    {.name = "KindleFire",
     .info = {.model = "KFTT", .pixelWidth = 1280, .pixelHeight = 800, .density = 320},
     .line = "Android screen is small",
     .screenSmall = true,
     .contentWidth = 2457,
     .screenWidth = 2457.6,
     .suffix = "@2",
     .isTall = true,
     .isKindleFire = true},
    {.name = "Nook",
     .info = {.model = "BNRV200", .pixelWidth = 1024, .pixelHeight = 600, .density = 0},
     .line = "Android screen is big",
     .contentWidth = 2621,
     .screenWidth = 2621.44,
     .suffix = "@2",
     .isTall = true,
     .isNook = true},
    {.name = "AppleNamedLowerCase",
     .info = {.model = "ipad", .pixelWidth = 1024, .pixelHeight = 768, .density = 0},
     .line = "Android screen is big",
     .contentWidth = 2048,
     .screenWidth = 2048,
     .suffix = "@2",
     .isGoogle = true},
    {.name = "ApplePhone",
     .info = {.model = "iPhone", .pixelWidth = 1136, .pixelHeight = 640},
     .line = "Is Apple, screen is small",
     .screenSmall = true,
     .contentWidth = 2726,
     .screenWidth = 2726.4,
     .suffix = "@2",
     .isTall = true},
};

// The last argument names the rows. GoogleTest wants these names unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceTest, testing::ValuesIn(kDevices), harness::rowName);

// The rows above run as Devices/DeviceTest, so this plain test can use the name DeviceTest without
// mixing two fixture classes in one suite.
TEST(DeviceTest, PortraitReportedSizeIsTurnedToLandscape) {
  platform::Log log;
  Device device = profileOf({.model = "iPad", .pixelWidth = 1536, .pixelHeight = 2048}, log);
  EXPECT_EQ(device.pixelWidth, 2048);
  EXPECT_EQ(device.pixelHeight, 1536);
}

struct SuffixCase {
  const char* name;
  int pixelsHigh;
  std::optional<std::string> suffix;
};

class ImageSetTest : public testing::TestWithParam<SuffixCase> {};

TEST_P(ImageSetTest, HighestThresholdReached) {
  const SuffixCase& c = GetParam();
  platform::Log log;
  // The width of 4000 exceeds every height in the table, so no row is turned to landscape and
  // pixelsHigh stays the height.
  const Device device =
      profileOf({.model = "Tab", .pixelWidth = 4000, .pixelHeight = c.pixelsHigh}, log);
  EXPECT_EQ(device.imageSuffix, c.suffix);
}

// The rows stand in pairs around two limits of pixels per content unit: 1690 / 1536 = 1.1003 and
// 1689 / 1536 = 1.0996 lie on either side of 1.1, 461 / 1536 = 0.3001 and 460 / 1536 = 0.2995 on
// either side of 0.3. Below the lower limit there is no suffix at all.
const SuffixCase kSuffixes[] = {
    {.name = "TwiceTheContent", .pixelsHigh = 2048, .suffix = ""},
    {.name = "BaseSetThreshold", .pixelsHigh = 1690, .suffix = ""},
    {.name = "JustBelowBaseSet", .pixelsHigh = 1689, .suffix = "@2"},
    {.name = "OnePixelAUnit", .pixelsHigh = 1536, .suffix = "@2"},
    {.name = "Phone", .pixelsHigh = 1080, .suffix = "@2"},
    {.name = "DoubleSetThreshold", .pixelsHigh = 461, .suffix = "@2"},
    {.name = "BelowEverySet", .pixelsHigh = 460, .suffix = std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Screens, ImageSetTest, testing::ValuesIn(kSuffixes), harness::rowName);

}  // namespace
}  // namespace book
