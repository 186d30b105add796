/*
 * Checks that wPaper covers the screen with image tiles, one group per column, from a tile size
 * and a horizontal gap. The parameterized test compares the logged and built counts with the
 * expected grid and looks at the last tile of each column; a second test covers sizes that allow
 * no grid.
 */
#include "presets/tiles.hpp"

#include <gtest/gtest.h>

#include "framework/device.hpp"
#include "harness/row_names.hpp"

namespace book {
namespace {

struct PaperCase {
  std::string name;
  WPaperParams params;
  int columns = 0;
  int rows = 0;
};

class WPaperTest : public ::testing::TestWithParam<PaperCase> {
 protected:
  platform::Log log;
  platform::ContentRoot content{"/nonexistent-book-content"};
  platform::Display display{log, content};
  Device device = [] {
    Device d;
    d.screenWidth = 2048;
    d.screenHeight = 1536;
    return d;
  }();
  Tiles tiles{display, log, device};
};

TEST_P(WPaperTest, CoversTheScreenInUprightAndMirroredColumns) {
  log.startCapture();
  auto group = display.newGroup();
  WPaperParams params = GetParam().params;
  params.group = group;
  params.obj = "images/pg18/bars.png";
  tiles.wPaper(params);
  int columns = GetParam().columns, rows = GetParam().rows;
  EXPECT_EQ(log.count("cNum, rNum = " + std::to_string(columns) + " " + std::to_string(rows)), 1);
  ASSERT_EQ(group->numChildren(), static_cast<std::size_t>(columns));
  for (int i = 1; i <= columns; ++i) {
    auto column = std::dynamic_pointer_cast<platform::Group>(group->children()[i - 1]);
    ASSERT_EQ(column->numChildren(), static_cast<std::size_t>(rows));
    auto tile = std::dynamic_pointer_cast<platform::Image>(column->children()[rows - 1]);
    EXPECT_EQ(tile->name, "paper_" + std::to_string(i) + "_" + std::to_string(rows));
    EXPECT_EQ(tile->flipY, i % 2 == 0);
    // Positions are tile centres. With w = 302 and xGap = 282 the columns are 584 apart, so column
    // 2 stands at 151 + 584 = 735. Rows follow each other without a gap.
    EXPECT_DOUBLE_EQ(tile->x, params.w / 2 + (i - 1) * (params.w + params.xGap));
    EXPECT_DOUBLE_EQ(tile->y, params.h / 2 + (rows - 1) * params.h);
    EXPECT_EQ(tile->path, "images/pg18/bars.png");
  }
}

// Each count is one more than the whole steps that fit: 2048 / 584 holds 3, giving 4 columns, and
// 1536 / 1536 holds 1, giving 2 rows.
const PaperCase kPapers[] = {
    {.name = "FullHeightBars",
     .params = {.w = 302, .h = 1536, .xGap = 282},
     .columns = 4,
     .rows = 2},
    {.name = "SmallTiles", .params = {.w = 200, .h = 500, .xGap = 150}, .columns = 6, .rows = 4},
};
INSTANTIATE_TEST_SUITE_P(Papers, WPaperTest, ::testing::ValuesIn(kPapers), harness::rowName);

TEST(WPaper, PitchOfZeroOrLessBuildsNothingAndSaysSo) {
  platform::Log log;
  log.startCapture();
  platform::ContentRoot content{"/nonexistent-book-content"};
  platform::Display display{log, content};
  Device device;
  device.screenWidth = 2048;
  device.screenHeight = 1536;
  Tiles tiles{display, log, device};
  auto group = display.newGroup();
  // A width of 100 and a gap of -100 leave a step of 0, with which no number of columns would
  // cross the screen.
  tiles.wPaper({.group = group, .obj = "x.png", .w = 100, .h = 100, .xGap = -100});
  tiles.wPaper({.group = group, .obj = "x.png", .w = 0, .h = 0});
  EXPECT_EQ(group->numChildren(), 0u);
  EXPECT_EQ(log.count("nothing built"), 2);
}

}  // namespace
}  // namespace book
