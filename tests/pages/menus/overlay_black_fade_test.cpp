// The black screen a gate raises on its way to the next overlay is lowered by whichever
// overlay comes next, also when another gate takes its place before the fade ends.
#include <gtest/gtest.h>

#include "pages/menus/overlay_pgate.hpp"
#include "pages/overlay_fixture.hpp"

namespace book::testing_support {
namespace {

class BlackFadeTest : public MenuOverlayTest {
 protected:
  OverlayPgate* openGate() {
    show("pgate", {.page = "vantle"});
    return dynamic_cast<OverlayPgate*>(h.book->overlays.shown());
  }
};

TEST_F(BlackFadeTest, AGateShownDuringTheBlackFadeOfAPassLowersTheBlack) {
  start();
  OverlayPgate* gate = openGate();
  ASSERT_NE(gate, nullptr);
  for (int digit : gate->target()) h.tap(std::to_string(digit == 0 ? 10 : digit));
  h.wait(150);  // the pass has begun to raise the black
  ASSERT_TRUE(h.gal().fadeBlack);
  ASSERT_GT(h.gal().blackScreen->alpha, 0);
  ASSERT_NE(openGate(), nullptr);
  h.wait(2000);
  EXPECT_EQ(overlay(), overlayPath("pgate"));
  EXPECT_FALSE(h.gal().fadeBlack);
  EXPECT_DOUBLE_EQ(h.gal().blackScreen->alpha, 0);
}

}  // namespace
}  // namespace book::testing_support
