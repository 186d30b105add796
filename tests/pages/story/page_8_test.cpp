#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

constexpr double kNarration = 2000;

// Page 8 over sounds of known lengths: page sounds of a minute, tap sounds of 300 ms.
struct Page8Test : pages_test::StoryRig {
  void SetUp() override {
    writeList("global", 300);
    writeList("p_8", 60000);
  }
  double xOf(const std::string& name) const { return h->find(name)->x; }
  double volumeOf(const std::string& sound) const {
    return h->book->audiolist.loaded().at(sound).volOrig.value_or(-1);
  }
};

struct WalkRow {
  std::string name;
  bool voOn;
  double gate;  // ms after part 1 starts
};

const WalkRow kWalkRows[] = {
    {.name = "narration on", .voOn = true, .gate = 1000 + kNarration},
    {.name = "narration off", .voOn = false, .gate = 2000},
};

struct Page8WalkTest : Page8Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page8WalkTest, ReadsTheBayAndTurnsOnceAfterTheTap) {
  const WalkRow& row = GetParam();
  content.writeNarration("eng_8_1", kNarration);
  open(8, row.voOn);
  double part1 = h->now();
  h->wait(100);
  EXPECT_EQ(channelOf("pg8_beach"), 3);
  EXPECT_EQ(channelOf("pg8_crowd"), 4);
  EXPECT_EQ(channelOf("pg8_steps"), 5);
  EXPECT_EQ(channelOf("pg8_harbour"), 6);
  EXPECT_DOUBLE_EQ(volumeOf("crowd"), 0.6);
  EXPECT_DOUBLE_EQ(volumeOf("steps"), 0.4);
  EXPECT_DOUBLE_EQ(volumeOf("harbour"), 0.4);
  EXPECT_EQ(animationOf("crowd1"), "convoy1");

  // The button takes a tap after the narration, or 2000 ms into the part without it.
  waitUntil(part1, row.gate - 4 * kFrame);
  EXPECT_FALSE(takesTaps("btn_next"));
  h->tap("btn_next");  // does nothing: no turn comes of it below
  waitUntil(part1, row.gate + 3 * kFrame);
  ASSERT_TRUE(takesTaps("btn_next"));

  // Two taps: one turn, 600 ms after the first.
  double tapped = touchAt();
  h->tap("btn_next");
  h->tap("btn_next");
  EXPECT_GE(firstRecord("play", 0, "btn_select", tapped), 0);
  waitUntil(tapped, 600 - 2 * kFrame);
  EXPECT_EQ(turnsTo(9), 0);
  waitUntil(tapped, 600 + 2 * kFrame);
  EXPECT_EQ(turnsTo(9), 1);
  h->wait(2000);
  EXPECT_EQ(turnsTo(9), 1);
  EXPECT_EQ(part(), 1);

  std::vector<std::string> told;
  for (const auto& record : h->mixer())
    if (record.what == "play" && record.channel == 1) told.push_back(record.sound);
  std::vector<std::string> expected;
  if (row.voOn) expected = {"audio/eng/eng_8_1.ogg"};
  EXPECT_EQ(told, expected);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page8WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

TEST_F(Page8Test, TheCrowdsWalkOneUnitAFrameAndWrapHalfTheirSpacingBeyondTheEdges) {
  open(8, false);
  ASSERT_DOUBLE_EQ(h->book->device.screenWidth, 2048);
  const double start1 = xOf("crowd1"), start3 = xOf("crowd3");
  EXPECT_NEAR(xOf("crowd2"), start1 - 1150, 60);
  EXPECT_DOUBLE_EQ(xOf("crowd2") - xOf("crowd3"), 1150);
  EXPECT_NEAR(start3, -1076, 3);  // walks in from beyond the wrap point, wraps only on the right

  // crowd1 passes 2048 + 575 and comes in again at -575, one frame later at -574.
  double last = xOf("crowd1");
  bool wrapped = false;
  for (int frame = 0; frame < 1600 && !wrapped; ++frame) {
    h->wait(kFrame);
    double x = xOf("crowd1");
    if (x < last) {
      EXPECT_GT(last, 2048 + 575);
      EXPECT_DOUBLE_EQ(x, -574);
      wrapped = true;
    } else {
      EXPECT_DOUBLE_EQ(x, last + 1);
    }
    last = x;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_GT(xOf("crowd3"), start3 + 1300);  // crowd3 walked on without a wrap

  // The panel stands the procession still; closing it lets the crowds walk on.
  openPanel();
  double held = xOf("crowd2");
  h->wait(1000);
  EXPECT_DOUBLE_EQ(xOf("crowd2"), held);
  closePanel();
  h->wait(500);
  EXPECT_GT(xOf("crowd2"), held);
}

TEST_F(Page8Test, LeftDuringTheTapsWaitNothingOfThePageRunsOnTheNext) {
  open(8, false);
  ASSERT_TRUE(waitFor([&] { return takesTaps("btn_next"); }, 3000));
  h->tap("btn_next");
  h->wait(200);
  h->control().changePage(10);
  ASSERT_TRUE(waitFor([&] { return pageNow() == 10; }, 3000));
  h->wait(2000);
  EXPECT_EQ(pageNow(), 10);
  EXPECT_EQ(turnsTo(9), 0);
  EXPECT_FALSE(h->find("crowd1"));
}

}  // namespace
