// The bird's text panel over the bird page: its opening, its scrolling text and its cross.
#include <gtest/gtest.h>

#include "interact_rig.hpp"
#include "pages/activities/overlay_voice.hpp"

namespace interact_test {
namespace {

// Starts each test with the panel just asked for and still opening, so a test can watch the
// opening or wait it out.
class InteractPanelTest : public InteractRig, public testing::Test {
 protected:
  // The order matters: the intro must end before the tab is used, and the keyboard must be open
  // for more to stand in reach. `shownAt` is taken right after the tap, as the zero of the times
  // below.
  void SetUp() override {
    open();
    endIntro();
    openKeyboard();
    h.tapObject("more");
    shownAt = h.now();
    ASSERT_TRUE(panel());
  }
  // Where the cross will stand: 60 scaled units in from the panel's right edge. It is worked out
  // from the screen so that the spot can be tapped before the cross exists.
  platform::Point crossCentre() const {
    const auto& d = h.book->device;
    return {d.screenCenterX + (d.screenWidth - 600 * d.scale) / 2 - 60 * d.scale, 100};
  }
  double shownAt = 0;
};

TEST_F(InteractPanelTest, TheTextAndTheCrossComeOnlyOnceThePanelHasOpened) {
  EXPECT_LT(layer("bg")->xScale, 0.6);  // springing open from 0.1
  pages_test::waitUntil(h, shownAt, 400);
  EXPECT_EQ(object("voice"), nullptr);
  EXPECT_EQ(panel()->scrollView(), nullptr);
  // The cross is not there yet: a tap at its place closes nothing.
  h.tap(crossCentre().x, crossCentre().y);
  EXPECT_TRUE(h.gal().olVoice.value_or(false));
  // Longer than the 450 ms a closing panel takes to go, so a close set off by the tap would be
  // seen here.
  h.wait(500);
  ASSERT_EQ(overlay(), book::overlayPath("voice"));

  pages_test::waitUntil(h, shownAt, 520);
  EXPECT_DOUBLE_EQ(layer("bg")->xScale, 1);
  EXPECT_NEAR(layer("bg")->alpha, 0.6, 1e-9);
  ASSERT_TRUE(object("voice"));
  ASSERT_TRUE(panel()->scrollView());
  pages_test::waitUntil(h, shownAt, 950);
  EXPECT_EQ(layer("cross")->alpha, 1);
  // Last child, so the cross lies in front of the text.
  EXPECT_EQ(layer("cross")->parent()->children().back(), layer("cross"));
}

TEST_F(InteractPanelTest, TheTextScrollsUpAndDownOnlyWithRoomBelowItsEnd) {
  pages_test::waitUntil(h, shownAt, 1000);
  const auto& view = panel()->scrollView();
  ASSERT_TRUE(view);
  const auto& d = h.book->device;
  const double w = d.screenWidth - 600 * d.scale;
  const double textHeight = object("voice")->height();
  // With text shorter than the view there would be nothing to scroll and the checks below would
  // prove nothing.
  ASSERT_GT(textHeight, view->height()) << "the stand-in text is longer than the panel";
  EXPECT_DOUBLE_EQ(view->width(), w - 100);
  EXPECT_DOUBLE_EQ(view->contentBounds().xMin, (d.screenWidth - w) / 2 + 50);
  EXPECT_DOUBLE_EQ(view->contentBounds().yMin, 20 + 50);
  // The lower limit is negative: the content moves up until 200 units of room show below the text.
  // A view of 1000 with a text of 1500 would give 1000 - 1700 = -700.
  EXPECT_NEAR(view->scrollLimits().y, view->height() - (textHeight + 200), 1);
  EXPECT_EQ(view->scrollLimits().x, 0);

  const double x = d.screenCenterX, y = 600;
  // A slanted drag: its 300 to the left must have no effect, as the view scrolls only up and down.
  h.drag(x, y, x - 300, y - 400, 300);
  h.wait(2000);
  EXPECT_EQ(view->contentPosition().x, 0);
  EXPECT_LT(view->contentPosition().y, -100);
  EXPECT_EQ(page()->currentFrame(), 1);  // the panel took the drag
}

// The panel is not modal: a drag beside its text, on the panel's margin, turns the bird.
TEST_F(InteractPanelTest, ADragUnderThePanelTurnsTheBird) {
  pages_test::waitUntil(h, shownAt, 1000);
  const auto& d = h.book->device;
  // Comes to 300 scaled units plus 25: the panel's left edge, then half way into the 50 wide
  // margin before the text.
  const double margin = (d.screenWidth - (d.screenWidth - 600 * d.scale)) / 2 + 25;
  // Sent directly because the rig's touch() always uses kDragY, and this needs y 600.
  h.platform.touches.touch(TouchPhase::Began, margin, 600);
  h.platform.touches.touch(TouchPhase::Moved, margin - 30, 600);
  h.platform.touches.touch(TouchPhase::Ended, margin - 30, 600);
  EXPECT_EQ(page()->currentFrame(), 2);
}

TEST_F(InteractPanelTest, TheCrossClosesOnceAndMoreOpensThePanelAgain) {
  pages_test::waitUntil(h, shownAt, 1000);
  // The tab and more may have played this sound already, so the test compares with the count so
  // far.
  const std::size_t selects = plays("btn_select").size();
  h.tapObject("exitBtn");
  EXPECT_FALSE(h.gal().olVoice.value_or(true));
  EXPECT_EQ(plays("btn_select").size(), selects + 1);
  // The panel is still fading here, and a second press on the cross must change nothing.
  h.tapObject("exitBtn");
  EXPECT_EQ(plays("btn_select").size(), selects + 1);
  h.wait(450);
  EXPECT_EQ(overlay(), "");
  EXPECT_EQ(h.platform.touches.focus(), nullptr);
  h.tapObject("more");
  EXPECT_TRUE(h.gal().olVoice.value_or(false));
  EXPECT_EQ(overlay(), book::overlayPath("voice"));
}

// More pressed while the cross's fade still runs shows a fresh panel at once.
TEST_F(InteractPanelTest, MoreDuringThePanelsFadeShowsItAgain) {
  pages_test::waitUntil(h, shownAt, 1000);
  h.tapObject("exitBtn");
  ASSERT_TRUE(panel() && panel()->closing());
  h.wait(100);
  h.tapObject("more");
  EXPECT_TRUE(h.gal().olVoice.value_or(false));
  ASSERT_TRUE(panel());
  EXPECT_FALSE(panel()->closing());
  // Outlasts the old panel's fade, whose end must not take the new panel away with it.
  h.wait(1000);
  EXPECT_EQ(overlay(), book::overlayPath("voice"));
  EXPECT_TRUE(object("voice"));
}

// Leaves by the "quit" event instead of the cross, so the flag has to be cleared by the panel's
// removal and not by a press.
TEST_F(InteractPanelTest, LeavingWithThePanelOpenClearsItsFlag) {
  pages_test::waitUntil(h, shownAt, 1000);
  h.platform.runtime.events.dispatch({"quit", nullptr, {}});
  ASSERT_TRUE(pages_test::waitFor(
      h, [this] { return home() != nullptr; }, 2000));
  EXPECT_FALSE(h.gal().olVoice.value_or(true));
  EXPECT_EQ(overlay(), "");
  EXPECT_EQ(h.platform.touches.focus(), nullptr);
}

}  // namespace
}  // namespace interact_test
