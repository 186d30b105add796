#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/row_names.hpp"
#include "pages/activities/game_rig.hpp"

namespace book {
namespace {

using game_test::GameRig;

// The game opened, with every "playGame" noted with its time.
class GameMenuTest : public testing::Test, public GameRig {
 protected:
  void SetUp() override {
    open();
    h.platform.runtime.events.addListener(
        "playGame", [this](const platform::Event&) { playGames.push_back(h.now()); });
  }
  std::vector<double> playGames;
};

// RETURN in "bc" lets the clock run on at the tap, while the menu lifts away.
TEST_F(GameMenuTest, ReturnInBeatTheClockRestartsTheClockAtTheTap) {
  play("bc");
  ribbon();
  const auto held = page()->clock().remainingTime();
  h.wait(3000);
  EXPECT_EQ(page()->clock().remainingTime(), held);
  EXPECT_DOUBLE_EQ(object("blackOut")->alpha, 0.4);
  playGames.clear();
  option("rtn");
  const double tapped = h.now();
  h.wait(1100);
  EXPECT_EQ(page()->clock().remainingTime(), *held - 1);
  ASSERT_EQ(playGames.size(), 1u);
  EXPECT_NEAR(playGames[0] - tapped, 760, 3 * platform::Runtime::kFrameMs);
  h.wait(600);
  EXPECT_EQ(overlay(), "");
  EXPECT_DOUBLE_EQ(object("blackOut")->alpha, 0);
  EXPECT_EQ(page()->cards().size(), 24u);
}

// RETURN with half a second left: the clock's 0 opens the "lose" menu, which stays; the old
// menu sends no "playGame" over it.
TEST_F(GameMenuTest, ReturnWithHalfASecondLeftEndsOnTheLoseMenu) {
  play("bc");
  while (page()->clock().remainingTime() > 1) h.wait(200);
  const double oneAt = h.now();
  while (h.now() < oneAt + 200) h.wait(50);
  ribbon();  // the clock holds here with about half a second to its 0
  playGames.clear();
  option("rtn");
  h.wait(3000);
  EXPECT_EQ(page()->clock().remainingTime(), 0);
  EXPECT_EQ(page()->lastResult(), "lose");
  EXPECT_TRUE(playGames.empty());
  EXPECT_EQ(overlay(), "pages.overlay_game");
  EXPECT_TRUE(object("lose_txt")->isVisible);
  EXPECT_DOUBLE_EQ(object("blackOut")->alpha, 0.4);
}

struct TurnRow {
  std::string name;
  std::string option;
  PageId page;
  bool cover;  // gal `cover` after the turn
};

class GameMenuTurnTest : public GameMenuTest, public testing::WithParamInterface<TurnRow> {};

// The options that leave turn the page 600 ms after the tap, when the menu is long gone.
TEST_P(GameMenuTurnTest, TheOptionTurnsThePageAt600Ms) {
  const TurnRow& row = GetParam();
  play("fp");
  ribbon();
  option(row.option);
  const double tapped = h.now();
  h.wait(580);
  EXPECT_EQ(h.gal().pageCur, PageId(std::string("game")));
  EXPECT_EQ(overlay(), "");
  h.wait(tapped + 640 - h.now());
  EXPECT_EQ(h.gal().pageCur, row.page);
  h.wait(2500);
  EXPECT_EQ(h.gal().cover, row.cover);
  EXPECT_FALSE(h.gal().gameState && row.option != "game");
  if (row.option == "game") {
    ASSERT_NE(page(), nullptr);
    EXPECT_TRUE(page()->firstPlay());
    EXPECT_TRUE(page()->cards().empty());
    EXPECT_EQ(overlay(), "pages.overlay_game");
  }
}

const TurnRow kTurnRows[] = {
    {.name = "NewGame", .option = "game", .page = std::string("game"), .cover = true},
    {.name = "Discover", .option = "discover", .page = std::string("cover"), .cover = false},
    {.name = "StoryBeforeAnyStoryPage",
     .option = "cover",
     .page = std::string("cover"),
     .cover = true},
};
INSTANTIATE_TEST_SUITE_P(Options, GameMenuTurnTest, testing::ValuesIn(kTurnRows), harness::rowName);

TEST_F(GameMenuTest, LoseShowsTheDogAndNoReturnRow) {
  play("bc");
  h.wait(100000);
  ASSERT_EQ(page()->lastResult(), "lose");
  EXPECT_TRUE(object("dog")->isVisible);
  EXPECT_TRUE(object("lose_txt")->isVisible);
  EXPECT_FALSE(h.find("gp.rtn")->isVisible);
  EXPECT_EQ(h.find("gp.birdies")->alpha, 0);
  // The hidden return row takes no tap.
  option("rtn");
  h.wait(2000);
  EXPECT_EQ(overlay(), "pages.overlay_game");
}

// Each menu's rays turn with the menu and stop with it.
TEST_F(GameMenuTest, FiveOpeningsLeaveOneTurnOfTheRays) {
  play("pm");
  std::vector<platform::TweenHandle> rays;
  for (int n = 0; n < 5; ++n) {
    if (n > 0) {
      option("rtn");
      h.wait(2000);
    }
    ribbon();
    rays.push_back(h.gal().transition("rot"));
  }
  int running = 0;
  for (const auto& ray : rays) running += ray && ray->running();
  EXPECT_EQ(running, 1);
  EXPECT_TRUE(rays.back()->running());
}

// Two options in one frame: the first one counts.
TEST_F(GameMenuTest, TwoOptionsInOneFrameTakeTheFirst) {
  play("pm");
  ribbon();
  option("rtn");
  option("discover");
  h.wait(3000);
  EXPECT_EQ(h.gal().pageCur, PageId(std::string("game")));
  EXPECT_EQ(overlay(), "");
}

// Leaving the page ends it: no flip back, tick or menu turn after the page is left.
TEST_F(GameMenuTest, NothingOfTheGameRunsOnceThePageIsLeft) {
  play("bc");
  const int a = cardsOf(1)[0], b = cardsOf(2)[0];
  lift(card(a));
  lift(card(b));
  h.wait(550);  // the pair waits to turn back
  ribbon();
  option("discover");
  h.wait(3000);
  ASSERT_EQ(h.gal().pageCur, PageId(std::string("cover")));
  const int notTurned = plays("game_match_not");
  int gameOvers = 0;
  h.platform.runtime.events.addListener("onGameOver",
                                        [&gameOvers](const platform::Event&) { ++gameOvers; });
  h.wait(100000);
  EXPECT_EQ(plays("game_match_not"), notTurned);
  EXPECT_EQ(gameOvers, 0);
  EXPECT_EQ(h.gal().pageCur, PageId(std::string("cover")));
  EXPECT_FALSE(h.gal().gameState);
}

}  // namespace
}  // namespace book
