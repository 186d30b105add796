#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

constexpr double kNarration = 2000;

struct WalkRow {
  std::string name;
  bool voOn;
  bool textOn;
  double gate1;  // ms into part 1 until the button takes a tap
  double gate2;  // ms into part 2 until it takes one again
};

const WalkRow kWalkRows[] = {
    {.name = "narration on",
     .voOn = true,
     .textOn = true,
     .gate1 = 1000 + kNarration,
     .gate2 = 1000 + kNarration},
    {.name = "narration off", .voOn = false, .textOn = true, .gate1 = 0, .gate2 = 3000},
    {.name = "text off",
     .voOn = true,
     .textOn = false,
     .gate1 = 1000 + kNarration,
     .gate2 = 1000 + kNarration},
};

struct Page9Test : pages_test::StoryRig {
  void open9(bool voOn, bool textOn = true) {
    content.writeNarration("eng_9_1", kNarration);
    content.writeNarration("eng_9_2", kNarration);
    content.writeSound("pg9_crickets.ogg", 60000);
    content.writeSound("pg9_possLoop.ogg", 60000);
    for (const char* sound : {"pg9_morepork.ogg", "pg9_rustle.ogg", "pg9_appear.ogg"})
      content.writeSound(sound, 300);
    open(9, voOn, textOn);
  }
  std::size_t bursts() { return plays("rustle").size(); }
  // The number of running tweens in the last frame before burst `n` starts.
  std::size_t tweensBeforeBurst(std::size_t n) {
    std::size_t last = 0;
    waitFor(
        [&] {
          if (bursts() >= n) return true;
          last = h->platform.runtime.tweens.runningCount();
          return false;
        },
        15000);
    return last;
  }
};

struct Page9WalkTest : Page9Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page9WalkTest, ReadsTheWholePage) {
  const WalkRow& row = GetParam();
  open9(row.voOn, row.textOn);
  const double part1 = partStart;
  EXPECT_EQ(h->find("gp.possumGP")->alpha, 0);

  // Part 1: the button waits for the narration; a tap before does nothing.
  if (row.gate1 > 0) {
    h->tapObject("possumBtn");
    h->wait(700);
    EXPECT_EQ(part(), 1);
    EXPECT_EQ(h->find("gp.possumGP")->alpha, 0);
  }
  EXPECT_NEAR(gateOpensAt("possumBtn", row.gate1 + 500), part1 + row.gate1, 2 * kFrame);

  // The night: crickets all along, the morepork every 5 s, a leaf burst now and every 10 s.
  waitUntil(partStart, 10500);
  EXPECT_EQ(plays("crickets", 3).size(), 1u);
  std::vector<double> pork = plays("morepork", 4);
  ASSERT_EQ(pork.size(), 2u);
  EXPECT_NEAR(pork[0] - part1, 5000, 2 * kFrame);
  EXPECT_NEAR(pork[1] - pork[0], 5000, 2 * kFrame);
  std::vector<double> burst = plays("rustle");
  ASSERT_EQ(burst.size(), 2u);
  EXPECT_NEAR(burst[0], part1, 2 * kFrame);
  EXPECT_NEAR(burst[1] - burst[0], 10000, 2 * kFrame);
  for (int i = 1; i <= 10; ++i) {
    std::string leaf = "leaf" + std::to_string(i);
    ASSERT_TRUE(h->find(leaf)) << leaf;
    EXPECT_EQ(h->find(leaf)->parent()->name, "gp_" + leaf);
    EXPECT_EQ(h->find(leaf)->parent()->parent()->name, "pageGroup");
  }

  // The first tap brings the possum in, 600 ms on.
  double tapped = h->now();
  h->tapObject("possumBtn");
  h->tapObject("possumBtn");
  ASSERT_TRUE(waitForPart(2, 1000));
  EXPECT_NEAR(partStart - tapped, 600, 2 * kFrame);
  EXPECT_EQ(h->find("gp.possumGP")->alpha, 1);
  EXPECT_EQ(plays("appear", 5).size(), 1u);
  EXPECT_EQ(plays("possLoop", 6).size(), 1u);

  if (row.gate2 > 500) {
    h->wait(row.gate2 - 500);
    h->tapObject("possumBtn");
    h->wait(200);
    EXPECT_TRUE(stops(6).empty());
  }
  EXPECT_NEAR(gateOpensAt("possumBtn", row.gate2 + 500), partStart + row.gate2, 2 * kFrame);
  waitUntil(partStart, 2100);
  EXPECT_DOUBLE_EQ(h->find("gp.text1")->alpha, row.textOn ? 0 : 0.01);
  EXPECT_DOUBLE_EQ(h->find("gp.text2")->alpha, row.textOn ? 1 : 0.01);
  EXPECT_EQ(h->find("gp.text2")->parent()->name, "pageGroup");

  // No burst after part 2 began.
  waitUntil(partStart, 12000);
  EXPECT_EQ(bursts(), 2u);

  // The second tap silences the possum at once and turns the page 600 ms on, once.
  tapped = h->now();
  h->tapObject("possumBtn");
  h->wait(100);
  h->tapObject("possumBtn");
  ASSERT_EQ(stops(6).size(), 1u);
  EXPECT_NEAR(stops(6)[0], tapped, 2 * kFrame);
  ASSERT_TRUE(waitFor([&] { return turnsTo(10) > 0; }, 1000));
  EXPECT_NEAR(h->now() - tapped, 600, 2 * kFrame);
  h->wait(2000);
  EXPECT_EQ(turnsTo(10), 1);

  std::vector<std::string> told;
  if (row.voOn) told = {"audio/eng/eng_9_1.ogg", "audio/eng/eng_9_2.ogg"};
  EXPECT_EQ(narrationsPlayed(), told);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page9WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

TEST_F(Page9Test, LeavesFallingWhenThePossumComesLandAndNoBurstFollows) {
  open9(false);
  h->wait(500);
  h->tapObject("possumBtn");
  ASSERT_TRUE(waitForPart(2, 1000));
  waitUntil(partStart, 9000);
  for (int i = 1; i <= 10; ++i)
    EXPECT_DOUBLE_EQ(h->find("gp_leaf" + std::to_string(i))->y, 1600) << i;
  waitUntil(partStart, 25000);
  EXPECT_EQ(bursts(), 1u);
}

TEST_F(Page9Test, ThePanelHoldsTheNightAndLeavesOneSwingALeaf) {
  open9(false);
  // Mid-burst, the panel stands the leaves, the timers and the birds still.
  h->wait(1500);
  openPanelFully();
  double fallen = h->find("gp_leaf10")->y;
  double swung = h->find("leaf1")->x;
  std::size_t pork = plays("morepork").size();
  h->wait(5000);
  EXPECT_DOUBLE_EQ(h->find("gp_leaf10")->y, fallen);
  EXPECT_DOUBLE_EQ(h->find("leaf1")->x, swung);
  EXPECT_EQ(plays("morepork").size(), pork);
  closePanel();
  // A burst starts the leaves' swings anew: the older ones are gone for good, and closing
  // the panel in the middle of a burst brings none of them back.
  std::size_t before2 = tweensBeforeBurst(2);
  h->wait(1000);
  openPanelFully();
  closePanel();
  std::size_t before3 = tweensBeforeBurst(3);
  EXPECT_EQ(before3, before2);
  EXPECT_EQ(tweensBeforeBurst(4), before2);
}

// Narration switched off while it plays opens the button at once in part 1, and after the wait
// in part 2; switched on again it tells the part anew, and the page goes on to one turn.
TEST_F(Page9Test, NarrationSwitchedInEachPartNeitherStallsNorRunsTwice) {
  open9(true);
  h->wait(1500);
  pages_test::switchNarration(*h, false);
  h->wait(kFrame);
  EXPECT_TRUE(takesTaps("possumBtn"));
  pages_test::switchNarration(*h, true);
  h->tapObject("possumBtn");
  ASSERT_TRUE(waitForPart(2, 1000));
  h->wait(1500);
  pages_test::switchNarration(*h, false);
  h->wait(kFrame);
  pages_test::switchNarration(*h, true);
  // The narration completed with narration off: the button comes on after the wait.
  const double off = h->now() - kFrame;
  EXPECT_NEAR(gateOpensAt("possumBtn", 3500), off + 3000, 2 * kFrame);
  h->tapObject("possumBtn");
  ASSERT_TRUE(waitFor([&] { return turnsTo(10) > 0; }, 1000));
  h->wait(3000);
  EXPECT_EQ(turnsTo(10), 1);
  EXPECT_EQ(plays("appear").size(), 1u);
}

struct LeaveRow {
  std::string name;
  double at;  // ms into the page
  bool tapFirst;
};

struct Page9LeaveTest : Page9Test, testing::WithParamInterface<LeaveRow> {};

// Nothing of the page runs on the next one: no burst, no call, no part 2, no turn.
TEST_P(Page9LeaveTest, NothingFollowsOnTheNextPage) {
  open9(false);
  if (GetParam().tapFirst) h->tapObject("possumBtn");
  h->wait(GetParam().at);
  leaveTo("cover");
  ASSERT_TRUE(waitFor([&] { return h->gal().pageCur == book::PageId("cover"); }, 3000));
  double left = h->now();
  h->wait(25000);
  for (const char* sound : {"rustle", "morepork", "appear"})
    for (double at : plays(sound)) EXPECT_LT(at, left) << sound;
  EXPECT_EQ(turnsTo(10), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, Page9LeaveTest,
    testing::Values(LeaveRow{.name = "mid burst", .at = 3000, .tapFirst = false},
                    LeaveRow{.name = "before the possum comes", .at = 300, .tapFirst = true}),
    harness::rowName);

}  // namespace
