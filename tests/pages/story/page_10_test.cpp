#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

constexpr double kNarration = 2000;
constexpr double kHiss = 1000;

// Page 10 over sounds of known lengths: page sounds of a minute, a hiss of a second, calls of
// 300 ms.
struct Page10Test : pages_test::StoryRig {
  void SetUp() override {
    writeList("global", 300);
    writeList("p_10", 60000);
    content.writeSound("pg10_hiss.ogg", kHiss);
  }
  void narrated() {
    content.writeNarration("eng_10_1", kNarration);
    content.writeNarration("eng_10_2", kNarration);
  }
  double catLoopFade() const {
    int channel = channelOf("pg10_cat_loop");
    for (const auto& record : h->mixer())
      if (record.what == "fadeOut" && record.channel == channel && record.ms == 12000)
        return record.time;
    return -1;
  }
  // The first tap, once the button takes it; returns when part 2 began.
  double toPart2() {
    EXPECT_TRUE(waitFor([&] { return takesTaps("catBtn"); }, 5000));
    double at = touchAt();
    h->tap("catBtn");
    EXPECT_EQ(part(), 2);
    return at;
  }
};

struct WalkRow {
  std::string name;
  bool voOn;
  double firstGate;   // ms after part 1 starts
  double secondGate;  // ms after part 2 starts
  double narrationEnd;
};

const WalkRow kWalkRows[] = {
    {.name = "narration on",
     .voOn = true,
     .firstGate = 1000 + kNarration,
     .secondGate = 1000 + kNarration,
     .narrationEnd = 1000 + kNarration},
    {.name = "narration off", .voOn = false, .firstGate = 0, .secondGate = 3000, .narrationEnd = 0},
};

struct Page10WalkTest : Page10Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page10WalkTest, ReadsThePageFromTheBushToTheCatsTurn) {
  const WalkRow& row = GetParam();
  narrated();
  open(10, row.voOn);
  double part1 = h->now();
  h->wait(100);
  EXPECT_EQ(channelOf("pg10_rustle"), 2);
  EXPECT_EQ(channelOf("pg10_forest"), 3);
  EXPECT_GE(firstRecord("play", 4, "zeko_"), 0);
  EXPECT_EQ(animationOf("zekoFore"), "neutral1");
  EXPECT_EQ(animationOf("bushfore"), "loop");

  // The first tap, once part 1 has been told, starts part 2 at once.
  if (row.firstGate > 0) {
    waitUntil(part1, row.firstGate - 2 * kFrame);
    h->tap("catBtn");
    EXPECT_EQ(part(), 1);
  }
  waitUntil(part1, row.firstGate + 2 * kFrame);
  double part2 = touchAt();
  h->tap("catBtn");
  h->tap("catBtn");
  EXPECT_EQ(part(), 2);
  EXPECT_GE(firstRecord("stop", 4, "", part2), 0);
  h->wait(100);
  EXPECT_GE(firstRecord("play", 5, "zeko_", part2), 0);
  EXPECT_EQ(firstRecord("play", 4, "", part2 + 1), -1);
  EXPECT_EQ(channelOf("pg10_appear"), 6);

  // The bird is startled at 500 ms; the end of "surprise" starts its chain on track 1.
  waitUntil(part2, 500 - 2 * kFrame);
  EXPECT_EQ(animationOf("zekoFore"), "neutral1");
  waitUntil(part2, 500 + 2 * kFrame);
  EXPECT_EQ(animationOf("zekoFore"), "surprise");
  EXPECT_EQ(animationOf("zekoFore", 1), "");
  // The hiss at 1400 ms, and "cat_loop" at half volume once it has ended.
  waitUntil(part2, 1400 - 2 * kFrame);
  EXPECT_EQ(firstRecord("play", 0, "pg10_hiss"), -1);
  waitUntil(part2, 1400 + 2 * kFrame);
  EXPECT_NEAR(firstRecord("play", 0, "pg10_hiss"), part2 + 1400, 2 * kFrame);
  waitUntil(part2, 1500 + 2 * kFrame);
  EXPECT_EQ(animationOf("zekoFore"), "neutral2");
  EXPECT_TRUE(animationOf("zekoFore", 1).starts_with("loop")) << animationOf("zekoFore", 1);
  waitUntil(part2, 1400 + kHiss + 3 * kFrame);
  EXPECT_NEAR(firstRecord("play", 0, "pg10_cat_loop"), part2 + 1400 + kHiss, 3 * kFrame);
  EXPECT_DOUBLE_EQ(h->book->audiolist.loaded().at("cat_loop").volOrig.value_or(0), 0.5);
  EXPECT_EQ(animationOf("cat"), "loop1");

  // The second gate; a tap before it does nothing.
  waitUntil(part2, row.secondGate - 2 * kFrame);
  EXPECT_FALSE(takesTaps("catBtn"));
  waitUntil(part2, row.secondGate + 2 * kFrame);
  EXPECT_TRUE(takesTaps("catBtn"));
  waitUntil(part2, row.narrationEnd + 8000 + 2 * kFrame);
  EXPECT_NEAR(catLoopFade(), part2 + row.narrationEnd + 8000, 2 * kFrame);

  // Two taps: one turn, 600 ms after the first.
  double tapped = touchAt();
  h->tap("catBtn");
  h->tap("catBtn");
  waitUntil(tapped, 600 - 2 * kFrame);
  EXPECT_EQ(turnsTo(11), 0);
  waitUntil(tapped, 600 + 2 * kFrame);
  EXPECT_EQ(turnsTo(11), 1);
  h->wait(2000);
  EXPECT_EQ(turnsTo(11), 1);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page10WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

TEST_F(Page10Test, WithTextOffNeitherTextMoves) {
  open(10, false, false);
  toPart2();
  h->wait(2500);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 0.01);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), 0.01);
}

struct EarlyTurnRow {
  std::string name;
  double panelMs;  // how long the panel stands open from 1200 ms into part 2; 0: not opened
};

const EarlyTurnRow kEarlyTurnRows[] = {
    {.name = "panel shut", .panelMs = 0},
    {.name = "panel open a second", .panelMs = 1000},
};

struct Page10EarlyTurnTest : Page10Test, testing::WithParamInterface<EarlyTurnRow> {};

// Without narration files the second gate opens 1000 ms into part 2, before the hiss: the
// second tap's turn timer must not take the hiss timer's place.
TEST_P(Page10EarlyTurnTest, ASecondTapBeforeTheHissKeepsTheHissAndTheTurn) {
  open(10);
  double part2 = toPart2();
  waitUntil(part2, 1100);
  ASSERT_TRUE(takesTaps("catBtn"));
  double tapped = touchAt();
  h->tap("catBtn");
  double held = 0;
  if (GetParam().panelMs > 0) {
    waitUntil(part2, 1200);
    openPanel();
    double pausedAt = h->now();
    h->wait(GetParam().panelMs);
    closePanel();
    held = h->now() - pausedAt;
  }
  waitUntil(part2, 1400 + held + 3 * kFrame);
  EXPECT_NEAR(firstRecord("play", 0, "pg10_hiss"), part2 + 1400 + held, 3 * kFrame);
  waitUntil(tapped, 600 + held - 3 * kFrame);
  EXPECT_EQ(turnsTo(11), 0);
  waitUntil(tapped, 600 + held + 3 * kFrame);
  EXPECT_EQ(turnsTo(11), 1);
}

INSTANTIATE_TEST_SUITE_P(Taps, Page10EarlyTurnTest, testing::ValuesIn(kEarlyTurnRows),
                         harness::rowName);

TEST_F(Page10Test, LeftWhileTheHissPlaysNoCatLoopStartsOnTheNextPage) {
  open(10, false);
  double part2 = toPart2();
  waitUntil(part2, 1400 + kHiss / 2);
  ASSERT_GE(firstRecord("play", 0, "pg10_hiss"), part2);
  h->control().changePage(5);
  ASSERT_TRUE(waitFor([&] { return pageNow() == 5; }, 3000));
  h->wait(kHiss + 9000);
  EXPECT_EQ(firstRecord("play", 0, "pg10_cat_loop"), -1);
  EXPECT_EQ(catLoopFade(), -1);
}

TEST_F(Page10Test, NarrationSwitchedOffInEachPartOpensItsGateAsWithNarrationOff) {
  narrated();
  expectSwitchedOffNarrationOpensEachGate(
      10, "catBtn", [this] { return toPart2(); }, "catBtn", 3000);
}

TEST_F(Page10Test, OneSeedDrawsOneRunAndAnotherSeedAnother) {
  expectOneSeedOneRun(
      10, [this] { return toPart2(); }, "gp.dapple");
}

}  // namespace
