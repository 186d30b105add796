/*
 * Checks the Btl profiler in its three kinds of output: lines in the log, a panel on the screen
 * and values returned to the caller. Each test builds its own Btl on a headless platform, advances
 * time with h.wait where it matters, and reads the captured log, the return value or the panel's
 * texts.
 */
#include "scripts/btl.hpp"

#include <gtest/gtest.h>

#include "harness/headless_platform.hpp"
#include "platform/system/system.hpp"

namespace book {
namespace {

class BtlTest : public testing::Test {
 protected:
  harness::HeadlessPlatform h;
  Device device = computeDevice(h.platform.system->deviceInfo(), h.platform.screen, h.platform.log);

  // Drops the lines written while the members were built, so a test can compare the whole log with
  // what it expects.
  void SetUp() override { h.platform.log.clearCaptured(); }
  const std::vector<std::string>& logged() const { return h.platform.log.captured(); }
};

TEST_F(BtlTest, StackInModeOneWritesEveryTenthValue) {
  Btl btl(h.platform, device);
  for (int i = 1; i <= 25; ++i) btl.stack({std::to_string(i)});
  EXPECT_EQ(logged(), (std::vector<std::string>{"10", "20"}));
  // The count runs over values, not calls, so e is the 30th and gets written.
  btl.stack({"a", "b", "c", "d", "e"});  // the 26th to 30th value
  EXPECT_EQ(logged().back(), "e");
}

TEST_F(BtlTest, ModeThreeReturnsInsteadOfWriting) {
  Btl btl(h.platform, device, {.drawMode = BtlMode::Return});
  for (int i = 1; i <= 9; ++i) EXPECT_FALSE(btl.stack({std::to_string(i)}));
  EXPECT_EQ(btl.stack({"10"}), "10");
  EXPECT_EQ(btl.log({"a"}), (Btl::Values{"a"}));
  EXPECT_EQ(btl.log({"b", "c"}), (Btl::Values{"a", "b", "c"}));
  btl.cache({"kept"});
  EXPECT_TRUE(btl.dump().empty());
  EXPECT_EQ(btl.extraGlobals(), (Btl::Values{"No Extra Globals"}));
  h.wait(50);
  // In this mode the result is the milliseconds passed, not a frame rate as in the log mode.
  EXPECT_NEAR(btl.elapsedTime(), 50, 17);
  EXPECT_TRUE(logged().empty());
}

TEST_F(BtlTest, ModeOneCachesUntilDumpAndReportsNoExtraGlobals) {
  Btl btl(h.platform, device);
  btl.cache({"one", "two"});
  EXPECT_TRUE(logged().empty());
  btl.dump();
  // The second dump adds no lines, which shows that the first one emptied the cache.
  btl.dump();
  btl.extraGlobals();
  EXPECT_EQ(logged(), (std::vector<std::string>{"one", "two", "No Extra Globals"}));
}

TEST_F(BtlTest, ElapsedTimeGivesTheFrameRateHeldToSixty) {
  Btl btl(h.platform, device, {.timeRoute = "log"});
  EXPECT_EQ(btl.elapsedTime(), 60);  // no time since it was made
  h.wait(50);
  const double rate = btl.elapsedTime();
  // 50 ms would be 1000 / 50 = 20 frames a second. The bounds of 15 and 30 stand for about 67 and
  // 33 ms, leaving room for a wait that does not end exactly on time.
  EXPECT_GE(rate, 15);
  EXPECT_LE(rate, 30);
  EXPECT_EQ(logged().back(), numberText(rate));
  EXPECT_EQ(btl.lastTime(), h.platform.runtime.now());
}

TEST_F(BtlTest, MemoryLinesGoToTheMemoryRoute) {
  Btl btl(h.platform, device, {.memRoute = "log"});
  const double mb = btl.systemMemory();  // 0 under the address sanitizer's allocator
  EXPECT_EQ(logged().back(), "System Memory: " + numberText(mb) + " Mb");
  EXPECT_EQ(btl.textureMemory(), 0);
  EXPECT_EQ(logged().back(), "Texture Memory: 0 Mb");
}

TEST_F(BtlTest, PanelOfModeTwoShowsTheFiguresFoldsOnATapAndFollowsADrag) {
  Btl btl(h.platform, device, {.drawMode = BtlMode::Panel});
  h.platform.log.clearCaptured();  // the panel's font falls back to a face of the platform
  ASSERT_EQ(btl.gui->numChildren(), 1u);
  auto& panel = static_cast<platform::Group&>(*btl.gui->children()[0]);
  // The casts are unchecked, so the order of the panel's children matters: title at 1, then time,
  // system memory and texture memory.
  auto text = [&](std::size_t i) {
    return static_cast<platform::Text&>(*panel.children()[i]).text();
  };
  EXPECT_EQ(text(1), "Status");
  EXPECT_EQ(text(3), "System Memory: 0 Mb");
  btl.textureMemory();
  EXPECT_EQ(text(4), "Texture Memory: 0 Mb");
  h.wait(20);
  btl.elapsedTime();
  EXPECT_EQ(text(2).rfind("Time: ", 0), 0u);
  EXPECT_TRUE(logged().empty());

  const double x = panel.x, y = panel.y;
  h.tap(x, y);
  EXPECT_EQ(panel.xScale, 0.2);
  h.tap(x, y);
  EXPECT_EQ(panel.xScale, 1);
  // A drag must not count as a tap as well: the panel moves by the distance dragged, and its scale
  // stays 1 instead of folding to 0.2.
  h.drag(x, y, x + 100, y + 50, 200);
  EXPECT_NEAR(panel.x, x + 100, 1e-6);
  EXPECT_NEAR(panel.y, y + 50, 1e-6);
  EXPECT_EQ(panel.xScale, 1);
  EXPECT_EQ(panel.alpha, 1);
}

}  // namespace
}  // namespace book
