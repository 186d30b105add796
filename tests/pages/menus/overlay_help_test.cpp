/*
 * Opens the help sheet on the default screen and on a wider one, and checks that its lines and
 * icons are present, that the icon column stays at the right edge, that the backgrounds reach the
 * full width and that the ribbon closes the sheet.
 */
#include "pages/menus/overlay_help.hpp"

#include <gtest/gtest.h>

#include "pages/overlay_fixture.hpp"

namespace book::testing_support {
namespace {

class HelpTest : public MenuOverlayTest {};

TEST_F(HelpTest, ShowsTheHelpLinesBesideTheControlsAndClosesByTheRibbonAtOnce) {
  start();
  show("help", {}, 300);
  const auto& device = h.book->device;
  for (const char* name : {"help_bm", "help_vol", "help_app", "icon_text_txt", "icon_lang_txt"})
    EXPECT_NE(object(name), nullptr) << name;
  // The icon column keeps to the right edge, where the navigation panel opens.
  EXPECT_GT(object("icon_pages")->contentBounds().xMin, device.screenRight - 306);
  EXPECT_FALSE(h.find("gp.texture_1")->isVisible);
  h.tap("bmBtn_1");
  // The sheet is still up after 400 ms and gone by 650.
  h.wait(400);  // the ribbon's bounce
  EXPECT_EQ(overlay(), overlayPath("help"));
  h.wait(250);
  EXPECT_EQ(overlay(), "");
}

class WideHelpTest : public MenuOverlayTest {
 protected:
  WideHelpTest() : MenuOverlayTest(2732, 1536) {}
};

TEST_F(WideHelpTest, BackgroundsStretchToTheScreenAndTheLabelsKeepToTheRightEdge) {
  start();
  show("help", {}, 300);
  const auto& device = h.book->device;
  // Guards the test's own premise: at 2048 units or less, a background that never stretched could
  // pass.
  ASSERT_GT(device.screenWidth, 2048);
  EXPECT_NEAR(object("bg_help")->contentBounds().width(), device.screenWidth, 0.5);
  EXPECT_NEAR(h.find("gp.texture")->contentBounds().width(), device.screenWidth, 0.5);
  EXPECT_GT(object("icon_lang")->contentBounds().xMin, device.screenRight - 306);
  EXPECT_GT(object("help_bm")->contentBounds().xMin, device.screenCenterX);
}

}  // namespace
}  // namespace book::testing_support
