/*
 * Checks the page grid in two parts: first the arithmetic that sizes and places the thumbnails,
 * with no book running, then the overlay itself, opened from page 5. The overlay tests watch the
 * cells pop in, the frame move to a tapped page, the delayed turn, and a close in the middle of
 * the cascade. Cells are indexed from 0 and pages from 1, so page 5 is cells[4].
 */
#include "pages/menus/overlay_pages.hpp"

#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "pages/overlay_fixture.hpp"

namespace book::testing_support {
namespace {

struct LayoutRow {
  std::string name;
  double screenWidth, screenHeight, navWidth;
  double thumbWidth, thumbHeight;
};
// For the first row, 2048 less the panel's 306, two margins of 100 and two gaps of 40 leaves 1462,
// a third of which is 487.333.
const LayoutRow kLayoutRows[] = {
    {.name = "wide2048",
     .screenWidth = 2048,
     .screenHeight = 1536,
     .navWidth = 306,
     .thumbWidth = 487.333,
     .thumbHeight = 156.571},
    {.name = "small2732",
     .screenWidth = 2732,
     .screenHeight = 1536,
     .navWidth = 400.4,
     .thumbWidth = 683.867,
     .thumbHeight = 156.571},
};

class PageGridLayoutTest : public testing::TestWithParam<LayoutRow> {};

TEST_P(PageGridLayoutTest, ThumbnailsFillThreeColumnsAndSevenRowsLeftOfThePanel) {
  const LayoutRow& row = GetParam();
  PageGridLayout layout(row.screenWidth, row.screenHeight, row.navWidth);
  EXPECT_NEAR(layout.thumbWidth, row.thumbWidth, 0.001);
  EXPECT_NEAR(layout.thumbHeight, row.thumbHeight, 0.001);
  EXPECT_DOUBLE_EQ(layout.cellPoint(1).x, 100);
  EXPECT_DOUBLE_EQ(layout.cellPoint(1).y, 80);
  // Page 6 ends the second row; page 21 stands last in the seventh.
  EXPECT_NEAR(layout.cellPoint(6).x, 100 + 2 * (row.thumbWidth + 40), 0.01);
  EXPECT_NEAR(layout.cellPoint(6).y, 80 + row.thumbHeight + 40, 0.01);
  EXPECT_NEAR(layout.cellPoint(21).y, 80 + 6 * (row.thumbHeight + 40), 0.01);
  // The last column ends one margin short of the panel: 2048 - 306 - 100 = 1642 on the first row.
  EXPECT_NEAR(layout.cellPoint(21).x + row.thumbWidth, row.screenWidth - row.navWidth - 100, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, PageGridLayoutTest, testing::ValuesIn(kLayoutRows),
                         harness::rowName);

class PageGridTest : public MenuOverlayTest {
 protected:
  void SetUp() override {
    start();
    h.control().changePage(PageId(5));
    h.wait(1000);
    // No wait is asked for here, so that the tests can watch the cascade from its beginning.
    show("pages", {.navWidth = 306}, 0);
    grid = dynamic_cast<OverlayPages*>(h.book->overlays.shown());
    ASSERT_NE(grid, nullptr);
    cells = grid->cells();
  }
  // Relies on the frame being the cell's last child, drawn over the thumbnail.
  static bool framed(const platform::GroupPtr& cell) { return cell->children().back()->alpha == 1; }

  OverlayPages* grid = nullptr;
  std::vector<platform::GroupPtr> cells;
};

TEST_F(PageGridTest, CellsPopInOneAfterAnotherInPageOrderOntoTheirGridPoints) {
  ASSERT_EQ(cells.size(), 21u);
  EXPECT_TRUE(framed(cells[4]));
  EXPECT_FALSE(framed(cells[0]));
  std::vector<int> order;
  // Steps a frame at a time and notes each cell when its alpha first rises above 0. The limit of
  // 200 frames ends the loop if a cell never appears.
  for (int frame = 0; frame < 200 && order.size() < cells.size(); ++frame) {
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (cells[i]->alpha > 0 && std::find(order.begin(), order.end(), i + 1) == order.end())
        order.push_back(static_cast<int>(i + 1));
    h.wait(1000.0 / 60);
  }
  ASSERT_EQ(order.size(), 21u);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(order[i], i + 1);
  h.wait(1000);
  platform::Bounds first = cells[0]->contentBounds();
  EXPECT_NEAR(first.xMin, 100, 0.5);
  EXPECT_NEAR(first.yMin, 80, 0.5);
}

TEST_F(PageGridTest, ATapMovesTheFrameAndTurnsWithTheCurlAfter100Ms) {
  h.wait(2000);
  h.tap("9");
  EXPECT_TRUE(framed(cells[8]));
  EXPECT_FALSE(framed(cells[4]));
  EXPECT_EQ(h.gal().turnFlag, book::TurnFlag::Curl);
  h.tap("12");  // no other thumbnail reacts; each tap runs two frames
  EXPECT_EQ(pageIdText(h.gal().pageCur), "5");
  // The two taps took about 67 ms, so this brings the time to about 97, just short of the turn;
  // the next wait passes 100.
  h.wait(30);
  EXPECT_EQ(pageIdText(h.gal().pageCur), "5");
  h.wait(40);
  EXPECT_EQ(pageIdText(h.gal().pageCur), "9");
  h.wait(1500);
  EXPECT_EQ(overlay(), "");
  EXPECT_EQ(pageIdText(h.gal().pageCur), "9");
}

TEST_F(PageGridTest, HidingMidCascadeStartsNoFurtherPop) {
  h.wait(100);
  h.book->overlays.hide(250);
  h.wait(2000);
  EXPECT_EQ(overlay(), "");
  // The last cell was not yet due when the hide began, so it must still be unseen.
  EXPECT_DOUBLE_EQ(cells.back()->alpha, 0);
}

}  // namespace
}  // namespace book::testing_support
