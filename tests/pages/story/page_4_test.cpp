/*
 * Drives page 4 from its canoe tap through the hunters' rise and sink to the turn onto page 5, and
 * checks positions, gates, sound channels and turn counts. The fixture writes sounds and narration
 * of known lengths, so each expected time follows from them. Most tests go through openHunters,
 * which sets part2At, the zero point for the waits that follow. Sound checks read back the play
 * records, and page turns are counted in turnsToPage5.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "pages/page_rig.hpp"

namespace {

// Page 4 opened from the grid with narration off, on its part 2 with every hunter tappable.
struct HuntersTest : pages_test::StoryRig {
  static constexpr double kNarration41 = 2500, kNarration42 = 1500;
  int turnsToPage5 = 0;
  double part2At = 0;

  HuntersTest() { nextStandsAside = false; }
  void SetUp() override {
    content.writeNarration("eng_4_1", kNarration41);
    content.writeNarration("eng_4_2", kNarration42);
    // These lengths outlast every test here, so none of the four sounds runs out while a test is
    // still looking.
    writeSounds({"pg4_beach", "pg4_appear", "pg4_warriors", "music_out"}, 60000);
    writeSounds({"pg4_guy1", "pg4_guy2", "pg4_guy3"}, 200);
    for (int n = 1; n <= 6; ++n) content.writeSound("zeko_chirp" + std::to_string(n) + ".ogg", 300);
  }
  void beforeStart() override { pages_test::countTurnsOnto(*h, "5", turnsToPage5); }

  // With narration off the canoe takes a tap at once. Call this before using part2At, which is 0
  // until then.
  void openHunters() {
    open(4, false);
    h->tapObject("waka");
    ASSERT_TRUE(waitFor([&] { return part() == 2; }, 200));
    part2At = h->now();
  }
  platform::ObjectPtr figure(const std::string& name) { return registered(name); }
};

TEST_F(HuntersTest, FromTheGridThereIsNoTuneToKeepOnlyAWarning) {
  open(4, true);
  h->wait(1000);
  EXPECT_FALSE(loaded("music_out"));
  EXPECT_TRUE(playRecords("music_out").empty());
  // std::count compares whole log entries, so the text must match to the letter, spacing included.
  EXPECT_EQ(std::count(h->log().begin(), h->log().end(),
                       "WARNING! Global music_outNot found in audioClip to dispose"),
            1);
}

TEST_F(HuntersTest, EachHunterRisesFromBelowItsPlaceBehindTheBushes) {
  openHunters();
  // Dropped by 340, 300 and 340 below their places, back up in 3, 5 and 4 s.
  const std::tuple<const char*, double, double> rises[] = {
      {"warriorL", 340, 3000}, {"warriorM", 300, 5000}, {"warriorR", 340, 4000}};
  std::map<std::string, double> startY;
  for (const auto& [name, drop, ms] : rises) {
    // Each figure sits in a group of its own inside gp.warriors, hence the two steps up.
    EXPECT_EQ(figure(name)->parent()->parent(), h->find("gp.warriors").get()) << name;
    startY[name] = figure(name)->y;
  }
  for (const auto& [name, drop, ms] : rises) {
    waitUntil(part2At + ms - 200);
    EXPECT_GT(std::abs(figure(name)->y - (startY[name] - drop)), 0.01) << name;
    waitUntil(part2At + ms + kFrame);
    // y grows downwards, so a rise subtracts. All three are held to the middle hunter's resting
    // height, give or take 20.
    EXPECT_NEAR(figure(name)->y, startY["warriorM"] - 300, 20) << name;
  }
  // The places are nearly level, so the starts differ by about the difference in drop: 340 - 300 =
  // 40.
  EXPECT_NEAR(startY["warriorL"] - startY["warriorM"], 40, 15);
  EXPECT_DOUBLE_EQ(h->find("gp.warriors")->alpha, 1);
  EXPECT_FALSE(playRecords("pg4_appear").empty());
  EXPECT_FALSE(playRecords("pg4_warriors").empty());
}

TEST_F(HuntersTest, AHunterTappedMidRiseSinksFourHundredFromWhereItIsAndStaysDown) {
  openHunters();
  waitUntil(part2At + 1000);
  const double from = figure("warriorM")->y;
  h->tapObject("wM_btn");
  h->wait(1000 + 2 * kFrame);
  EXPECT_NEAR(figure("warriorM")->y, from + 400, 1e-6);
  EXPECT_DOUBLE_EQ(figure("warriorM")->alpha, 0);
  // The untouched rise would last until 5000 ms; this wait runs past that, so a rise still at work
  // would show in y.
  h->wait(5000);
  EXPECT_NEAR(figure("warriorM")->y, from + 400, 1e-6);
}

TEST_F(HuntersTest, ThePanelInASinkHoldsItTheHunterCountsAtItsEndAndDoesNotRiseAgain) {
  openHunters();
  waitUntil(part2At + 500);
  auto hunter = figure("warriorM");
  const double from = hunter->y;
  h->tapObject("wM_btn");
  h->wait(300);
  h->tapObject("_bmBtn");
  // Far longer than the roughly 700 ms of sink left, so an alpha still at 1 shows that the panel
  // holds it.
  h->wait(3000);
  EXPECT_DOUBLE_EQ(hunter->alpha, 1);
  h->tapObject("_touchScreen");
  // The rest of the sink, and long after it: the rise it cut short stays stopped.
  ASSERT_TRUE(waitFor([&] { return hunter->alpha == 0; }, 1500));
  h->wait(2500);
  EXPECT_NEAR(hunter->y, from + 400, 1e-6);
  EXPECT_EQ(turnsToPage5, 0);
  h->tapObject("wL_btn");
  h->tapObject("wR_btn");
  ASSERT_TRUE(waitFor([&] { return turnsToPage5 == 1; }, 1500));
  h->wait(2000);
  EXPECT_EQ(turnsToPage5, 1);
}

TEST_F(HuntersTest, WhileChannel7StillPlaysTheNextVoiceTakesAFreeChannel) {
  // Replaces the 200 ms voice before the page opens; 300 ms after the first tap it still has about
  // 1700 ms to play.
  content.writeSound("pg4_guy1.ogg", 2000);
  openHunters();
  h->tapObject("wL_btn");
  h->wait(300);
  h->tapObject("wR_btn");
  const auto guys = playRecords("pg4_guy");
  ASSERT_EQ(guys.size(), 2u);
  EXPECT_EQ(guys[0].channel, 7);
  EXPECT_GE(guys[1].channel, 10);
}

TEST_F(HuntersTest, NarrationSwitchedInEitherPartOpensItsGateOnce) {
  open(4, true);
  // Inside the narration, whose gate would open at 1000 + 2500 = 3500 ms. In part 2 the same wait
  // falls before 1000 + 1500 = 2500 ms.
  h->wait(1500);
  pages_test::switchNarration(*h, false);
  EXPECT_TRUE(takesTaps("waka"));
  pages_test::switchNarration(*h, true);
  h->tapObject("waka");
  ASSERT_TRUE(waitFor([&] { return part() == 2; }, 200));
  h->wait(1500);
  EXPECT_FALSE(takesTaps("wL_btn"));
  pages_test::switchNarration(*h, false);
  pages_test::switchNarration(*h, true);
  for (const char* button : {"wL_btn", "wM_btn", "wR_btn"}) EXPECT_TRUE(takesTaps(button));
  h->tapObject("wL_btn");
  h->tapObject("wL_btn");
  // Runs past the time narration 2 would have ended, so a late second opening would have come by
  // now.
  h->wait(3000);
  EXPECT_EQ(playRecords("pg4_guy").size(), 1u);
  EXPECT_EQ(turnsToPage5, 0);
}

TEST_F(HuntersTest, LeftMidRiseNothingOfThePageRunsOnTheNext) {
  openHunters();
  waitUntil(part2At + 1000);
  h->tapObject("wL_btn");
  // Kept from before the turn so that its y can still be read after the page is left.
  auto canoe = h->find("waka");
  h->control().changePage(5);
  ASSERT_TRUE(waitFor([&] { return turnsToPage5 == 1; }, 3000));
  const double left = h->now();
  const double canoeY = canoe->y;
  h->wait(4000);
  EXPECT_DOUBLE_EQ(canoe->y, canoeY);
  for (const auto& record : h->mixer()) {
    if (record.what == "play") {
      EXPECT_LT(record.time, left) << record.sound;
    }
  }
  EXPECT_FALSE(h->platform.audio->isActive(2));
}

}  // namespace
