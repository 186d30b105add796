#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

constexpr double kNarration = 2000;

// Page 6 over sounds of known lengths: page sounds of a minute, calls of 300 ms.
struct Page6Test : pages_test::StoryRig {
  void SetUp() override {
    writeList("global", 300);
    writeList("p_6", 60000);
  }
  void narrated() {
    content.writeNarration("eng_6_1", kNarration);
    content.writeNarration("eng_6_2", kNarration);
  }
  double rotationOf(const std::string& name) const { return h->find(name)->rotation; }
  int drops() const {
    auto rain = h->find("gp.rain");
    return rain ? countNamed(*rain, "rainDrop") : 0;
  }
  static int countNamed(const platform::DisplayObject& root, const std::string& prefix) {
    const auto* group = dynamic_cast<const platform::Group*>(&root);
    if (!group) return 0;
    int n = 0;
    for (const auto& child : group->children())
      n += (child->name.starts_with(prefix) ? 1 : 0) + countNamed(*child, prefix);
    return n;
  }
  // Taps the branch once it takes taps; returns when the tap touched down.
  double tapBranch() {
    EXPECT_TRUE(waitFor([&] { return takesTaps("branchBtn"); }, 5000));
    double at = touchAt();
    h->tap("branchBtn");
    EXPECT_EQ(part(), 2);
    return at;
  }
};

struct WalkRow {
  std::string name;
  bool voOn;
  double branchGate;  // ms after part 1 starts
  double ratGate;     // ms after the branch tap
};

const WalkRow kWalkRows[] = {
    {.name = "narration on",
     .voOn = true,
     .branchGate = 1000 + kNarration,
     .ratGate = 4000 + kNarration},
    {.name = "narration off", .voOn = false, .branchGate = 0, .ratGate = 3000},
};

struct Page6WalkTest : Page6Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page6WalkTest, ReadsTheStormFromTheBranchToTheRatsTurn) {
  const WalkRow& row = GetParam();
  narrated();
  open(6, row.voOn);
  double part1 = h->now();
  h->wait(100);
  EXPECT_GE(firstRecord("play", 2, "zeko_"), 0);
  EXPECT_GE(firstRecord("play", 8, "zeko_"), 0);
  EXPECT_GE(channelOf("pg6_rainLight"), 10);
  EXPECT_EQ(drops(), 25);

  // The branch takes taps and sways once part 1 has been told.
  if (row.branchGate > 0) {
    waitUntil(part1, row.branchGate - 2 * kFrame);
    h->tap("branchBtn");
    EXPECT_EQ(part(), 1);
    EXPECT_DOUBLE_EQ(rotationOf("gp.branch"), 0);
  }
  waitUntil(part1, row.branchGate + 500);
  EXPECT_LT(rotationOf("gp.branch"), -0.1);

  // Two taps on the branch: one part 2. The sway stops, the branch springs back and rests.
  double tapped = tapBranch();
  h->tap("branchBtn");
  EXPECT_GE(firstRecord("play", 0, "pg6_plonk", tapped), 0);
  waitUntil(tapped, 900);
  EXPECT_GT(alphaOf("gp.text1"), 0);
  EXPECT_FALSE(h->find("ratBtn"));
  waitUntil(tapped, 1000 + 2 * kFrame);
  EXPECT_FALSE(h->find("gp.text1"));
  EXPECT_FALSE(h->find("part1_txt"));
  ASSERT_TRUE(h->find("ratBtn"));
  double built = tapped + 1000;

  // The rain thickens by five drops a second for five seconds; the rat takes taps once part 2
  // has been told (a tap before does nothing).
  double ratOn = -1;
  auto watchUntil = [&](double until) {
    while (h->now() < until) {
      h->wait(kFrame);
      if (ratOn < 0 && takesTaps("ratBtn")) ratOn = h->now();
    }
  };
  watchUntil(built + 500);
  h->tap("ratBtn");
  EXPECT_NE(animationOf("rat"), "play2");
  for (int second = 1; second <= 5; ++second) {
    watchUntil(built + second * 1000 - 3 * kFrame);
    EXPECT_EQ(drops(), 25 + 5 * (second - 1)) << second;
    watchUntil(built + second * 1000 + 3 * kFrame);
    EXPECT_EQ(drops(), 25 + 5 * second) << second;
    if (second == 2) {
      // The heavy rain comes in 2000 ms after the build, on channel 6.
      EXPECT_NEAR(firstRecord("play", 6, "pg6_rainHeavy"), built + 2000, 3 * kFrame);
      EXPECT_NEAR(h->find("rat")->x, h->book->device.screenRight + 500 - 940, 1);
    }
  }
  watchUntil(tapped + row.ratGate + 500);
  EXPECT_NEAR(ratOn, tapped + row.ratGate, 2 * kFrame);
  EXPECT_NEAR(rotationOf("gp.branch"), 0, 1e-9);
  h->wait(1000);
  EXPECT_EQ(drops(), 50);
  double ratTapped = touchAt();
  h->tap("ratBtn");
  h->tap("ratBtn");
  EXPECT_GE(firstRecord("play", 0, "pg6_rat.", ratTapped), 0);
  EXPECT_EQ(animationOf("rat"), "play2");
  ASSERT_TRUE(waitFor([&] { return turnsTo(7) > 0; }, 2000));
  EXPECT_NEAR(h->now() - ratTapped, 1000, 3 * kFrame);
  h->wait(2000);
  EXPECT_EQ(turnsTo(7), 1);

  std::vector<std::string> told;
  for (const auto& record : h->mixer())
    if (record.what == "play" && record.channel == 1) told.push_back(record.sound);
  std::vector<std::string> expected;
  if (row.voOn) expected = {"audio/eng/eng_6_1.ogg", "audio/eng/eng_6_2.ogg"};
  EXPECT_EQ(told, expected);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page6WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

TEST_F(Page6Test, EachBurstFlashesThreeTimesAndThunderComesFromTheSecond) {
  open(6, false);
  double part1 = h->now();
  std::vector<double> angles, changedAt;  // the lightning's angle at each change, and when
  double last = rotationOf("gp.lightning");
  while (h->now() < part1 + 42000) {
    h->wait(kFrame);
    double angle = rotationOf("gp.lightning");
    if (angle != last) {
      angles.push_back(angle);
      changedAt.push_back(h->now());
    }
    last = angle;
  }
  std::vector<double> thunder;
  for (const auto& record : h->mixer())
    if (record.what == "play" && record.sound.find("pg6_thunder") != std::string::npos)
      thunder.push_back(record.time);
  ASSERT_GE(thunder.size(), 2u);
  EXPECT_GE(thunder[0] - part1, 10000 - 2 * kFrame);
  EXPECT_LE(thunder[0] - part1, 20000 + 2 * kFrame);
  EXPECT_GE(thunder[1] - thunder[0], 10000 - 2 * kFrame);
  EXPECT_LE(thunder[1] - thunder[0], 20000 + 2 * kFrame);
  for (double angle : angles) {
    EXPECT_EQ(angle, std::round(angle));
    EXPECT_LE(std::abs(angle), 22);
  }
  // Three flashes in the first burst, without thunder, and three after the first thunder.
  EXPECT_LE(std::abs(angles.empty() ? 0 : angles[0]), 22);
  auto flashesBetween = [&](double from, double to) {
    return std::count_if(changedAt.begin(), changedAt.end(),
                         [&](double at) { return at >= from && at < to; });
  };
  // The first burst's first angle was set as part 1 began.
  EXPECT_EQ(flashesBetween(part1, thunder[0]), 2);
  EXPECT_EQ(flashesBetween(thunder[0], thunder[1]), 3);
}

TEST_F(Page6Test, ThePanelHoldsRainAndTimersButNotTheCloudsAndTheBranchStaysStill) {
  open(6, false);
  double tapped = tapBranch();
  waitUntil(tapped, 300);
  openPanel();
  double cloudX = h->find("clouds1")->x;
  double dropY = h->find("rainDrop1")->y;
  h->wait(2000);
  EXPECT_LT(h->find("clouds1")->x, cloudX);
  EXPECT_DOUBLE_EQ(h->find("rainDrop1")->y, dropY);
  EXPECT_TRUE(h->find("gp.text1"));
  closePanel();
  double resumed = h->now();
  // The text's fade and the spring-back go on; the sway never comes back.
  waitUntil(resumed, 800);
  EXPECT_FALSE(h->find("gp.text1"));
  waitUntil(resumed, 2000);
  for (int frame = 0; frame < 240; ++frame) {
    h->wait(kFrame);
    ASSERT_NEAR(rotationOf("gp.branch"), 0, 1e-9) << frame;
  }
}

TEST_F(Page6Test, TextSwitchedOffInTheFadeMovesNothingMore) {
  open(6, false);
  double tapped = tapBranch();
  waitUntil(tapped, 400);
  openPanelFully();
  h->tapObject("_text");
  EXPECT_FALSE(h->gal().isTextOn);
  h->wait(300);
  if (h->gal().isPaused) closePanel();
  h->wait(1500);
  EXPECT_FALSE(h->find("gp.text1"));
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), 0.01);
  EXPECT_EQ(part(), 2);
}

TEST_F(Page6Test, LeftInPartTwoNothingOfThePageRunsOnTheNext) {
  open(6, false);
  double tapped = tapBranch();
  waitUntil(tapped, 1500);
  h->control().changePage(10);
  ASSERT_TRUE(waitFor([&] { return pageNow() == 10; }, 3000));
  double left = h->now();
  h->wait(8000);
  EXPECT_EQ(firstRecord("play", 6, "pg6_rainHeavy"), -1);
  EXPECT_EQ(firstRecord("play", 0, "pg6_thunder", left), -1);
  for (const char* key : {"heavy", "rain", "ratIn", "flashes"})
    EXPECT_FALSE(h->gal().timerStash().contains(key)) << key;
  EXPECT_FALSE(h->find("clouds1"));
  EXPECT_EQ(turnsTo(7), 0);
}

}  // namespace
