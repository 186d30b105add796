/*
 * Drives the countdown on the harness's simulated time and checks the number shown, the time left
 * and the "onGameOver" events. Each test starts a clock through the fixture, which sets the game
 * mode first because the mode decides whether a clock is made at all. Checks then stand 10 ms
 * either side of a due tick, so an early or a late tick both fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/book_harness.hpp"
#include "pages/activities/huds.hpp"
#include "platform/display/text.hpp"

namespace book {
namespace {

// A clock of its own over a started book, with every "onGameOver" noted with its time.
class GameClockTest : public testing::Test {
 protected:
  void SetUp() override {
    h.start();
    hud = h.platform.display.newGroup(h.platform.stage.top);
    h.platform.runtime.events.addListener(
        "onGameOver", [this](const platform::Event&) { gameOvers.push_back(h.now()); });
  }
  void start(const std::string& mode, int seconds = 99) {
    h.gal().gameState = mode;
    clock.create(hud, seconds);
    started = h.now();
  }
  // Waits until `ms` after the latest `start`, not for `ms` more, so the times within a test must
  // rise.
  void at(double ms) { h.wait(started + ms - h.now()); }
  // Empty when no text object of that name exists, so a missing clock fails a comparison instead
  // of crashing.
  std::string shown() const {
    auto text = h.find("clockSeconds");
    auto* seconds = dynamic_cast<const platform::Text*>(text.get());
    return seconds ? seconds->text() : "";
  }
  platform::ObjectPtr icon() const { return h.find("clockIcon"); }

  // The harness stays first: `visit` and `clock` are built from its services and destroyed before
  // it.
  harness::BookHarness h;
  VisitScope visit{h.book->services, nullptr};
  Huds clock{h.book->services, visit};
  platform::GroupPtr hud;
  std::vector<double> gameOvers;
  double started = 0;
};

TEST_F(GameClockTest, CountsDownASecondAtATimeAndEndsAtZero) {
  start("bc");
  EXPECT_EQ(shown(), "99");
  at(990);
  EXPECT_EQ(shown(), "99");
  at(1010);
  EXPECT_EQ(shown(), "98");
  EXPECT_EQ(clock.remainingTime(), 98);
  at(98990);
  EXPECT_EQ(shown(), "1");
  EXPECT_TRUE(gameOvers.empty());
  at(99010);
  EXPECT_EQ(shown(), "0");
  ASSERT_EQ(gameOvers.size(), 1u);
  EXPECT_NEAR(gameOvers[0] - started, 99000, 20);
  EXPECT_FALSE(clock.lastTimer());
  at(105000);
  EXPECT_EQ(gameOvers.size(), 1u);
}

TEST_F(GameClockTest, PausedItKeepsTheTimeLeftToItsNextTick) {
  start("bc");
  at(600);
  // Held at 600 ms, the tick has 400 ms to go; resumed at 5600 it falls due at 6000.
  clock.pause(true);
  at(5600);
  EXPECT_EQ(shown(), "99");
  clock.pause(false);
  at(5990);
  EXPECT_EQ(shown(), "99");
  at(6010);
  EXPECT_EQ(shown(), "98");
}

// The book's pause (the navigation panel's) holds stashed timers only: the clock runs on.
TEST_F(GameClockTest, TheBooksPauseDoesNotHoldTheTick) {
  start("bc");
  h.gal().pauseAll();
  at(2010);
  EXPECT_EQ(shown(), "97");
}

TEST_F(GameClockTest, DestroyWithKeepLeavesTheNumberAndStopsTheSpin) {
  start("bc");
  at(1500);
  // Without this, an icon that never turned would pass the comparison below.
  ASSERT_NE(icon()->rotation, 0);
  clock.destroy(true);
  const double rotation = icon()->rotation;
  at(4000);
  EXPECT_EQ(shown(), "98");
  EXPECT_EQ(icon()->rotation, rotation);
  EXPECT_TRUE(gameOvers.empty());
  clock.destroy();
  EXPECT_EQ(clock.remainingTime(), std::nullopt);
  EXPECT_EQ(h.find("clockSeconds"), nullptr);
}

TEST_F(GameClockTest, AClockStartedAtZeroEndsAtItsFirstTick) {
  start("bc", 0);
  at(1010);
  EXPECT_EQ(gameOvers.size(), 1u);
  // The tick leaves 0 standing and does not count on to -1.
  EXPECT_EQ(shown(), "0");
  at(3000);
  EXPECT_EQ(gameOvers.size(), 1u);
}

// A second create takes the place of the first: one clock, one game over.
TEST_F(GameClockTest, ASecondCreateDestroysTheFirstClock) {
  start("bc", 3);
  at(1500);
  start("bc", 5);
  EXPECT_EQ(hud->numChildren(), 1u);
  EXPECT_EQ(shown(), "5");
  // Times now run from the second start; the first clock would have ended about 1500 ms into this
  // wait and added a second game over.
  at(5010);
  ASSERT_EQ(gameOvers.size(), 1u);
  EXPECT_NEAR(gameOvers[0] - started, 5000, 20);
}

TEST_F(GameClockTest, NoClockInTheModesWithoutOne) {
  for (const char* mode : {"pm", "fp"}) {
    start(mode);
    EXPECT_EQ(hud->numChildren(), 0u) << mode;
    clock.pause(true);
    clock.pause(false);
    clock.destroy(true);
    clock.destroy();
    // Longer than the default 99 seconds, so a clock running unseen would have ended by now.
    at(100000);
    EXPECT_TRUE(gameOvers.empty()) << mode;
  }
}

// The page's teardown ends the visit: no tick after it.
TEST_F(GameClockTest, NoTickOnceTheVisitIsOver) {
  start("bc");
  at(500);
  visit.endVisit();
  at(3000);
  EXPECT_EQ(shown(), "99");
}

}  // namespace
}  // namespace book
