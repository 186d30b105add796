#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

constexpr double kNarration = 2000;  // each part's stand-in narration

// Page 5 over sounds of known lengths: page sounds loop for a minute, calls last 300 ms.
struct Page5Test : pages_test::StoryRig {
  Page5Test() { nextStandsAside = false; }  // the walk reads on into page 6
  void SetUp() override {
    writeList("global", 300);
    writeList("p_5", 60000);
  }
  void narrated() {
    content.writeNarration("eng_5_1", kNarration);
    content.writeNarration("eng_5_2", kNarration);
  }
  // The time of the fade of "dog1" over 14000 ms; -1 when none.
  double dogFade() const {
    int channel = channelOf("pg5_dog1");
    for (const auto& record : h->mixer())
      if (record.what == "fadeOut" && record.channel == channel && record.ms == 14000)
        return record.time;
    return -1;
  }
  double flaxCycleStart() const {
    auto spine = book::fields(*h->find("5_flax")).spine;
    return spine->state->current(0)->startTime;
  }
  // Taps the flax once its gate is open; returns when part 2 runs.
  double toPart2() {
    EXPECT_TRUE(waitFor([&] { return takesTaps("flaxBtn"); }, 5000));
    double at = touchAt();
    h->tap("flaxBtn");
    EXPECT_EQ(part(), 2);
    return at;
  }
};

struct WalkRow {
  std::string name;
  bool voOn;
  double flaxGate;  // ms after part 1 starts
  double dogGate;   // ms after part 2 starts
  double narrationEnd;
};

const WalkRow kWalkRows[] = {
    {.name = "narration on",
     .voOn = true,
     .flaxGate = 1000 + kNarration,
     .dogGate = 1000 + kNarration + 1,
     .narrationEnd = 1000 + kNarration},
    {.name = "narration off", .voOn = false, .flaxGate = 0, .dogGate = 3000, .narrationEnd = 0},
};

struct Page5WalkTest : Page5Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page5WalkTest, ReadsThePageFromTheFlaxToTheDogsTurn) {
  const WalkRow& row = GetParam();
  narrated();
  open(5, row.voOn);
  double part1 = h->now();
  h->wait(100);
  EXPECT_GE(firstRecord("play", 2, "zeko_"), 0);

  // The flax takes a tap once part 1 has been told; a tap before does nothing.
  if (row.flaxGate > 0) {
    waitUntil(part1, row.flaxGate - 100);
    h->tap("flaxBtn");
    EXPECT_EQ(part(), 1);
    EXPECT_FALSE(takesTaps("flaxBtn"));
  }
  waitUntil(part1, row.flaxGate + 2 * kFrame);
  ASSERT_TRUE(takesTaps("flaxBtn"));
  double cycle = flaxCycleStart();
  double part2 = touchAt();
  h->tap("flaxBtn");
  h->tap("flaxBtn");
  EXPECT_EQ(part(), 2);

  // Three birds turn one after the other, then loop on their third or fourth loop.
  const double turns[] = {1000, 1500, 2000};
  const char* tags[] = {"2", "1", "1"};
  for (int n = 1; n <= 3; ++n) {
    std::string bird = "zeko2_" + std::to_string(n);
    std::string turn = std::string("pose") + tags[n - 1] + "_turn";
    waitUntil(part2, turns[n - 1] - 2 * kFrame);
    EXPECT_NE(animationOf(bird), turn) << bird;
    waitUntil(part2, turns[n - 1] + 2 * kFrame);
    EXPECT_EQ(animationOf(bird), turn) << bird;
  }
  // The dog takes a tap after part 2 has been told.
  waitUntil(part2, row.dogGate - 2 * kFrame);
  EXPECT_FALSE(takesTaps("dogBtn"));
  h->tap("dogBtn");
  waitUntil(part2, row.dogGate + 2 * kFrame);
  EXPECT_TRUE(takesTaps("dogBtn"));

  waitUntil(part2, 3200);
  for (const char* bird : {"zeko2_1", "zeko2_2", "zeko2_3"}) {
    std::string loop = animationOf(bird);
    EXPECT_TRUE(loop.ends_with("_loop3") || loop.ends_with("_loop4")) << bird << " " << loop;
  }

  // The calm calls stop and the alarm loops on channel 4.
  EXPECT_EQ(firstRecord("play", 2, "", part2 + 1), -1);
  EXPECT_GE(firstRecord("play", 4, "zeko_", part2), 0);
  EXPECT_EQ(animationOf("dog"), "loop1");

  // The flax ends the cycle it was in at the tap and stands still.
  EXPECT_DOUBLE_EQ(flaxCycleStart(), cycle);

  // "dog1" fades 8000 ms after the narration's end.
  EXPECT_EQ(dogFade(), -1);
  waitUntil(part2, row.narrationEnd + 8000 + 2 * kFrame);
  EXPECT_NEAR(dogFade(), part2 + row.narrationEnd + 8000, 2 * kFrame);

  // Two taps on the dog: one "play2", one turn at its end.
  double tapped = touchAt();
  h->tap("dogBtn");
  h->tap("dogBtn");
  EXPECT_EQ(animationOf("dog"), "play2");
  EXPECT_GE(firstRecord("play", 3, "pg5_dog2", tapped), 0);
  waitUntil(tapped, 1500 - 2 * kFrame);
  EXPECT_EQ(pageNow(), 5);
  waitUntil(tapped, 1500 + 2 * kFrame);
  EXPECT_EQ(pageNow(), 6);
  h->wait(3000);
  EXPECT_EQ(pageNow(), 6);
  EXPECT_EQ(h->gal().pageLast, book::PageId(5));
}

INSTANTIATE_TEST_SUITE_P(Narration, Page5WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

TEST_F(Page5Test, WithTextOffTheFirstTextStillFadesAndTheSecondStays) {
  open(5, false, false);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 0.01);
  toPart2();
  h->wait(1100);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 0);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), 0.01);
}

struct DogTapRow {
  std::string name;
  double tapAt;  // ms after part 2 starts; "dogIn" lasts 2000
  std::string mixedFrom;
};

// Part 2 without narration: the dog takes taps 1001 ms into the part, while "dogIn" plays.
const DogTapRow kDogTapRows[] = {
    {.name = "in dogIn", .tapAt = 1200, .mixedFrom = "dogIn"},
    // "dogIn" ends inside the 0.5 s mix: its end turns nothing.
    {.name = "dogIn ends in the mix", .tapAt = 1800, .mixedFrom = "dogIn"},
    {.name = "in loop1", .tapAt = 4000, .mixedFrom = "loop1"},
};

struct Page5DogTapTest : Page5Test, testing::WithParamInterface<DogTapRow> {};

TEST_P(Page5DogTapTest, PlayTwoMixesInAndTheTurnComesAtItsEnd) {
  open(5);
  double part2 = toPart2();
  waitUntil(part2, GetParam().tapAt);
  ASSERT_TRUE(takesTaps("dogBtn"));
  EXPECT_EQ(animationOf("dog"), GetParam().mixedFrom);
  double tapped = touchAt();
  h->tap("dogBtn");
  EXPECT_EQ(animationOf("dog"), "play2");
  waitUntil(tapped, 1500 - 2 * kFrame);
  EXPECT_EQ(pageNow(), 5);
  waitUntil(tapped, 1500 + 2 * kFrame);
  EXPECT_EQ(pageNow(), 6);
}

INSTANTIATE_TEST_SUITE_P(Taps, Page5DogTapTest, testing::ValuesIn(kDogTapRows), harness::rowName);

TEST_F(Page5Test, ThePanelOpenEarlyInPartTwoHoldsTheTurnsThatMuchLonger) {
  open(5, false);
  double part2 = toPart2();
  waitUntil(part2, 500);
  openPanel();
  double pausedAt = h->now();
  h->wait(1500);
  closePanel();
  double held = h->now() - pausedAt;
  waitUntil(part2, 1000 + held - 3 * kFrame);
  EXPECT_NE(animationOf("zeko2_1"), "pose2_turn");
  waitUntil(part2, 1000 + held + 3 * kFrame);
  EXPECT_EQ(animationOf("zeko2_1"), "pose2_turn");
}

TEST_F(Page5Test, NarrationSwitchedOffMidPartOpensTheGatesAsWithNarrationOff) {
  narrated();
  expectSwitchedOffNarrationOpensEachGate(
      5, "flaxBtn", [this] { return toPart2(); }, "dogBtn", 3000);
}

TEST_F(Page5Test, LeftInPartTwoNothingOfThePageRunsOnTheNext) {
  open(5, false);
  double part2 = toPart2();
  waitUntil(part2, 500);
  h->control().changePage(10);
  ASSERT_TRUE(waitFor([&] { return pageNow() == 10; }, 3000));
  std::size_t logSize = h->log().size();
  h->wait(12000);
  EXPECT_EQ(dogFade(), -1);
  for (std::size_t i = logSize; i < h->log().size(); ++i)
    EXPECT_EQ(h->log()[i].find("zeko2_"), std::string::npos) << h->log()[i];
  EXPECT_EQ(pageNow(), 10);
}

TEST_F(Page5Test, OneSeedDrawsOneRunAndAnotherSeedAnother) {
  expectOneSeedOneRun(
      5, [this] { return toPart2(); }, "gp.dapple");
}

}  // namespace
