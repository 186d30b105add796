/*
 * Checks what start-up lets through to standard error, and the hooks and on-screen readouts of
 * DebugConsole. The start-up tests build a whole Book and compare the captured error output. The
 * console tests build just the console and what it depends on, then run frames or simulated taps
 * and look at the log, the texts or the stage. Readouts change with the frames, so a test runs
 * some before it reads them.
 */
#include "scripts/debug_console.hpp"

#include <gtest/gtest.h>

#include <string>

#include "book/book.hpp"
#include "harness/headless_platform.hpp"
#include "platform/system/system.hpp"

namespace book {
namespace {

// The test platform keeps its log quiet; these tests let it speak to see what start-up does.
TEST(StartUp, SilencesEveryLineButTheDeviceProfile) {
  harness::HeadlessPlatform h;
  h.platform.log.setSilenced(false);
  // Capturing has to begin before the Book is made, because its constructor already writes the
  // device line.
  testing::internal::CaptureStderr();
  {
    Book book(h.platform);
    book.start();
    h.wait(1000);
    h.platform.log.print("a line after start-up");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Android screen is big\n");
  // Silencing holds lines back from standard error only; the log still records them.
  EXPECT_GT(h.platform.log.captured().size(), 2u);
}

TEST(StartUp, TheDiagnosticsSwitchKeepsTheOutputOn) {
  harness::HeadlessPlatform h;
  h.platform.log.setSilenced(false);
  testing::internal::CaptureStderr();
  {
    Book book(h.platform, {.diagnostics = true});
    h.platform.log.print("still heard");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Android screen is big\nstill heard\n");
}

class ConsoleTest : public testing::Test {
 protected:
  harness::HeadlessPlatform h;
  Gal gal{h.platform.runtime};
  Device device = computeDevice(h.platform.system->deviceInfo(), h.platform.screen, h.platform.log);
  // Built from the platform, gal and device, so it has to stay declared after them.
  DebugConsole console{h.platform, gal, device, false};

  void SetUp() override { h.platform.log.clearCaptured(); }
  int logged(const std::string& text) const { return h.platform.log.count(text); }
};

TEST_F(ConsoleTest, ProfilerHookAsksEverySecondForGlobalsAndMemory) {
  console.btl();
  // Stops 1 ms short of the first call. The next wait ends at 2999 ms, after the calls at 1000 and
  // 2000 ms and just before the third.
  h.wait(999);
  EXPECT_EQ(logged("No Extra Globals"), 0);
  h.wait(2000);
  EXPECT_EQ(logged("No Extra Globals"), 2);
  // Memory lines go to the profiler's stack, which writes every tenth: after 5 s, 10 entries.
  EXPECT_EQ(logged("Memory: "), 0);
  h.wait(2100);
  // Each second adds system memory first and texture memory second, so the tenth entry is a
  // texture line and no system line has been written yet.
  EXPECT_EQ(logged("Texture Memory: 0 Mb"), 1);
  EXPECT_EQ(logged("System Memory: "), 0);
}

TEST_F(ConsoleTest, MemoryProbeReportsNoChangeAtFirstAndWritesEveryFrame) {
  MemoryProbe& probe = console.leakTest();
  const MemoryReading first = probe.check(false);
  EXPECT_EQ(first.change, 0);
  EXPECT_EQ(first.previous, first.current);
  // Clears what the direct check may have logged, so the counts of 2 come from the two frames
  // alone.
  h.platform.log.clearCaptured();
  h.platform.runtime.frame();
  h.platform.runtime.frame();
  EXPECT_EQ(logged("Current mem: "), 2);
  EXPECT_EQ(logged(" Last mem: "), 2);
  EXPECT_EQ(logged(" Change in mem: "), 2);
}

TEST_F(ConsoleTest, PageReadoutFollowsThePageEveryFrame) {
  console.showPage();
  ASSERT_EQ(console.text.size(), 1u);
  EXPECT_EQ(console.text[0]->text(), "PAGE = cover");
  gal.pageCur = 9;
  h.platform.runtime.frame();
  EXPECT_EQ(console.text[0]->text(), "PAGE = 9");
  EXPECT_EQ(console.text[0]->anchorY, 0);
  EXPECT_EQ(console.text[0]->y, device.screenTop + 25);
}

TEST_F(ConsoleTest, FrameRateReadoutStopsAndStartsOnATap) {
  console.performance();
  ASSERT_EQ(console.text.size(), 2u);
  h.wait(100);
  const auto& white = console.text[0];
  EXPECT_EQ(white->text().rfind("FrameRate = ", 0), 0u) << white->text();
  EXPECT_NE(white->text().find(" Texture = 0MB   Memory = "), std::string::npos);
  EXPECT_EQ(console.text[1]->text(), white->text());
  EXPECT_EQ(console.text[1]->x, white->x + 5);

  // The text hangs down from its y, so half its height is added to hit the middle.
  h.tap(white->x, white->y + white->height() / 2);
  EXPECT_FALSE(console.added);
  EXPECT_EQ(white->alpha, 0.01);
  // A text set by hand shows whether updates run: it stays while the readout is stopped and is
  // overwritten once the second tap, which still reaches the faint text, starts it again.
  white->setText("held");
  h.wait(100);
  EXPECT_EQ(white->text(), "held");
  h.tap(white->x, white->y + white->height() / 2);
  h.wait(100);
  EXPECT_TRUE(console.added);
  EXPECT_NE(white->text(), "held");
}

TEST_F(ConsoleTest, WireframeButtonSwitchesAtEachRelease) {
  console.wireframe();
  h.tap(device.screenWidth - 120, 60);
  EXPECT_TRUE(console.wireframeOn);
  h.tap(device.screenWidth - 120, 60);
  EXPECT_FALSE(console.wireframeOn);
}

TEST_F(ConsoleTest, GridDrawsLinesEveryFiftyAndLabelsEveryHundred) {
  // The stage may already hold children, so the two new groups are found by position: the lines at
  // the old count, the labels at the end.
  const auto before = h.platform.stage.top->numChildren();
  console.grid();
  ASSERT_EQ(h.platform.stage.top->numChildren(), before + 2);
  const auto& lines = static_cast<platform::Group&>(*h.platform.stage.top->children()[before]);
  const auto& labels = static_cast<platform::Group&>(*h.platform.stage.top->children().back());
  // The casts drop the part after the last full step, and every second line gets a label: a
  // screenRight of 2048 gives 40 lines and 20 labels.
  const int across = static_cast<int>(device.screenRight / 50);
  const int down = static_cast<int>(device.screenBottom / 50);
  EXPECT_EQ(lines.numChildren(), static_cast<std::size_t>(across + down));
  EXPECT_EQ(labels.numChildren(), static_cast<std::size_t>(across / 2 + down / 2));
  // The first line, at 50, is thin; the second, at 100, is thick.
  EXPECT_EQ(lines.children()[0]->strokeWidth, 3);
  EXPECT_EQ(lines.children()[1]->strokeWidth, 8);
}

TEST_F(ConsoleTest, ImageSuffixLine) {
  h.platform.display.setImageSuffix("@2");
  console.suffix();
  EXPECT_EQ(logged("Imagesuffix = @2"), 1);
}

}  // namespace
}  // namespace book
