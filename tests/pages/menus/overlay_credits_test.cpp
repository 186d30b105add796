/*
 * Opens the credits sheet with fixed font metrics and checks how its blocks are stacked, how the
 * column scrolls and how the sheet leaves. The fixture keeps a pointer to the shown overlay, and
 * the tests read block positions and the paper's alpha through it. That pointer may be used only
 * while the sheet is up, so the closing test ends by asking for the overlay's name instead.
 */
#include "pages/menus/overlay_credits.hpp"

#include <gtest/gtest.h>

#include "framework/text_fixture.hpp"
#include "pages/overlay_fixture.hpp"

namespace book::testing_support {
namespace {

class CreditsTest : public MenuOverlayTest {
 protected:
  void SetUp() override {
    // The metrics are replaced before the start and before the sheet is built, so its texts are
    // measured with them from the beginning.
    h.platform.display.fonts().setMetrics(std::make_unique<FixedMetrics>());
    start();
    show("credits", {}, 300);
    credits = dynamic_cast<OverlayCredits*>(h.book->overlays.shown());
    ASSERT_NE(credits, nullptr);
  }
  platform::Bounds block(int i) {
    return credits->group.at("group" + std::to_string(i))->contentBounds();
  }

  OverlayCredits* credits = nullptr;
};

TEST_F(CreditsTest, EachBlockBegins20UnitsBelowTheOneBefore) {
  for (int i = 2; i <= 7; ++i) {
    EXPECT_NEAR(block(i).yMin, block(i - 1).yMax + OverlayCredits::kBlockGap, 0.01) << "group" << i;
    EXPECT_NEAR(block(i).centerX(), h.book->device.screenCenterX, 250) << "group" << i;
  }
  // The crew columns stand either side of the centre.
  const double centre = h.book->device.screenCenterX;
  EXPECT_LT(object("crew1_c")->contentBounds().xMax, centre);
  EXPECT_GT(object("crew2_c")->contentBounds().xMin, centre);
  // The copyright sign stands 25 units left of the legal line.
  auto line = object("copyright_c"), icon = object("copyicon_c");
  EXPECT_NEAR(icon->contentBounds().centerX(), line->contentBounds().xMin - 25, 0.5);
}

TEST_F(CreditsTest, TheColumnScrollsOnlyUpAndDownAndStopsAtItsEndsWithRoomBelow) {
  auto& view = *credits->scrollView();
  const double height = h.book->device.screenHeight;
  // A pull downwards at the top of the column must leave it at 0.
  h.drag(1000, 1200, 1000, 1400, 300);
  h.wait(500);
  EXPECT_DOUBLE_EQ(view.contentPosition().y, 0);
  // This drag also goes 800 units to the left, which must not move x, and far enough up to run
  // past the end.
  h.drag(1000, 1400, 200, -20000, 300);
  h.wait(2000);
  EXPECT_DOUBLE_EQ(view.contentPosition().x, 0);
  double bottom = credits->group.at("levels")->contentBounds().yMax;
  EXPECT_NEAR(bottom + OverlayCredits::kBottomPadding, height, 0.5);
}

TEST_F(CreditsTest, TheRibbonFadesThePaperFirstThenTheSheet) {
  h.tap("bmBtn_1");
  h.wait(400);  // the ribbon's bounce, then the paper's fade
  EXPECT_EQ(overlay(), overlayPath("credits"));
  EXPECT_DOUBLE_EQ(credits->group.at("paper")->alpha, 1);
  // 790 ms after the tap the paper is gone but the sheet still stands; by 990 ms it is closed.
  h.wait(390);
  EXPECT_DOUBLE_EQ(credits->group.at("paper")->alpha, 0);
  EXPECT_EQ(overlay(), overlayPath("credits"));
  h.wait(200);
  EXPECT_EQ(overlay(), "");
}

}  // namespace
}  // namespace book::testing_support
