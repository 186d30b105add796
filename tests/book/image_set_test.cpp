#include <gtest/gtest.h>

#include "harness/book_harness.hpp"
#include "harness/row_names.hpp"

namespace book {
namespace {

struct ScreenCase {
  const char* name;
  int pixelWidth, pixelHeight;
  // The files an image record loads, "" for the stand-in: one whose set has both files, one
  // that has only the file without suffix.
  const char* both;
  const char* base;
};

class ImageSetFileTest : public testing::TestWithParam<ScreenCase> {};

// From the screen size the book is started with to the file an image record draws.
TEST_P(ImageSetFileTest, ImageRecordLoadsTheFileOfTheScreensSet) {
  const ScreenCase& c = GetParam();
  auto options = harness::headlessOptions();
  options.pixelWidth = c.pixelWidth;
  options.pixelHeight = c.pixelHeight;
  harness::BookHarness h(options);
  const StageList list{
      {.group = "art"},
      {.gen = "imageRect", .name = "both", .w = 10, .h = 10, .imgFile = "sets/both"},
      {.gen = "imageRect", .name = "base", .w = 10, .h = 10, .imgFile = "sets/base"},
  };
  GroupTable groups;
  auto& registry = h.book->plist.createObj(
      {.list = list, .group = groups, .pageGroup = h.platform.display.newGroup()});

  auto fileOf = [&registry](const char* name) {
    auto image = std::dynamic_pointer_cast<platform::Image>(registry.at(name));
    return image && image->file ? image->file->filename().string() : "";
  };
  EXPECT_EQ(fileOf("both"), c.both);
  EXPECT_EQ(fileOf("base"), c.base);
}

const ScreenCase kScreens[] = {
    // 0.5 pixels a unit: the platform's "@2" set, its loader adds the suffix.
    {.name = "Desktop",
     .pixelWidth = 1024,
     .pixelHeight = 768,
     .both = "both@2.png",
     .base = "base.png"},
    {.name = "Tablet",
     .pixelWidth = 2048,
     .pixelHeight = 1536,
     .both = "both@2.png",
     .base = "base.png"},
    // Below every set: the builder asks for the "@2" file itself.
    {.name = "SmallScreen",
     .pixelWidth = 640,
     .pixelHeight = 400,
     .both = "both@2.png",
     .base = ""},
    // The set without suffix, on a screen wider than 2048 pixels.
    {.name = "LargeTablet",
     .pixelWidth = 2732,
     .pixelHeight = 2048,
     .both = "both.png",
     .base = "base.png"},
};

INSTANTIATE_TEST_SUITE_P(Screens, ImageSetFileTest, testing::ValuesIn(kScreens), harness::rowName);

}  // namespace
}  // namespace book
