#include "framework/device.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "book/config.hpp"

namespace book {
namespace {

struct DeviceCase {
  const char* label;
  platform::DeviceInfo info;
  const char* line;  // what the profile says about the screen
  bool screenSmall;
  double contentWidth;
  double screenWidth;
  std::optional<std::string> suffix;
  std::optional<bool> iPadPro;
  bool isTall;
  bool isKindleFire = false;
  bool isNook = false;
  bool isGoogle = false;
};

class DeviceTest : public testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceTest, FlagsMetricsAndLine) {
  const DeviceCase& c = GetParam();
  platform::Log log;
  log.startCapture();
  Device device = computeDevice(c.info, log);

  ASSERT_EQ(log.captured().size(), 1u);
  EXPECT_EQ(log.captured()[0], c.line);
  EXPECT_EQ(device.screenSmall, c.screenSmall);
  EXPECT_NE(device.screenSmall, device.screenBig);
  EXPECT_EQ(device._H, 1536);
  EXPECT_EQ(device._W, c.contentWidth);
  EXPECT_NEAR(device.screenWidth, c.screenWidth, 1e-3);
  EXPECT_NEAR(device.scale, c.screenWidth / 2048, 1e-9);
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

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceTest,
    testing::Values(
        DeviceCase{"iPad",
                   {.model = "iPad", .pixelWidth = 2048, .pixelHeight = 1536},
                   "Is iPad, screen is big",
                   false,
                   2048,
                   2048,
                   "@2",
                   false,
                   false},
        DeviceCase{"iPadPro",
                   {.model = "iPad Pro", .pixelWidth = 2732, .pixelHeight = 2048},
                   "Is iPad, screen is big",
                   false,
                   2049,
                   2049,
                   "",
                   true,
                   false},
        DeviceCase{"PhoneWide",
                   {.model = "Pixel", .pixelWidth = 1920, .pixelHeight = 1080, .density = 440},
                   "Android screen is small",
                   true,
                   2730,
                   1536.0 * 16 / 9,
                   "@2",
                   std::nullopt,
                   true,
                   false,
                   false,
                   true},
        DeviceCase{"TabletEightByFive",
                   {.model = "Tab", .pixelWidth = 1280, .pixelHeight = 800, .density = 160},
                   "Android screen is big",
                   false,
                   2457,
                   2457.6,
                   "@2",
                   std::nullopt,
                   true,
                   false,
                   false,
                   true},
        DeviceCase{"ExactlyFiveByThree",
                   {.model = "Tab", .pixelWidth = 800, .pixelHeight = 480, .density = 160},
                   "Android screen is small",
                   true,
                   2560,
                   2560,
                   "@2",
                   std::nullopt,
                   true,
                   false,
                   false,
                   true},
        DeviceCase{"KindleFire",
                   {.model = "KFTT", .pixelWidth = 1280, .pixelHeight = 800, .density = 320},
                   "Android screen is small",
                   true,
                   2457,
                   2457.6,
                   "@2",
                   std::nullopt,
                   true,
                   true,
                   false,
                   false},
        DeviceCase{"Nook",
                   {.model = "BNRV200", .pixelWidth = 1024, .pixelHeight = 600, .density = 0},
                   "Android screen is big",
                   false,
                   2621,
                   2621.44,
                   "@2",
                   std::nullopt,
                   true,
                   false,
                   true,
                   false},
        DeviceCase{"AppleNamedLowerCase",
                   {.model = "ipad", .pixelWidth = 1024, .pixelHeight = 768, .density = 0},
                   "Android screen is big",
                   false,
                   2048,
                   2048,
                   "@2",
                   std::nullopt,
                   false,
                   false,
                   false,
                   true},
        DeviceCase{"ApplePhone",
                   {.model = "iPhone", .pixelWidth = 1136, .pixelHeight = 640},
                   "Is Apple, screen is small",
                   true,
                   2726,
                   2726.4,
                   "@2",
                   std::nullopt,
                   true}),
    [](const testing::TestParamInfo<DeviceCase>& info) { return info.param.label; });

TEST(DeviceTest, PortraitReportedSizeIsTurnedToLandscape) {
  platform::Log log;
  Device device = computeDevice({.model = "iPad", .pixelWidth = 1536, .pixelHeight = 2048}, log);
  EXPECT_EQ(device.pixelWidth, 2048);
  EXPECT_EQ(device.pixelHeight, 1536);
}

struct SuffixCase {
  double pixelsHigh;
  std::optional<std::string> suffix;
};

class ImageSetTest : public testing::TestWithParam<SuffixCase> {};

TEST_P(ImageSetTest, HighestThresholdReached) {
  EXPECT_EQ(chooseImageSuffix(GetParam().pixelsHigh / 1536), GetParam().suffix);
}

INSTANTIATE_TEST_SUITE_P(Screens, ImageSetTest,
                         testing::Values(SuffixCase{2048, ""}, SuffixCase{1536 * 1.1, ""},
                                         SuffixCase{1536, "@2"}, SuffixCase{1080, "@2"},
                                         SuffixCase{461, "@2"}, SuffixCase{460, std::nullopt}));

TEST(ConfigTest, FixedSettings) {
  EXPECT_EQ(config().contentShortSide, 1536);
  EXPECT_EQ(config().scaling, "letterbox");
  EXPECT_EQ(config().fps, 60);
  EXPECT_EQ(config().version, "1.6");
  EXPECT_EQ(contentWidthFor(1080, 1920), 2730);
}

}  // namespace
}  // namespace book
