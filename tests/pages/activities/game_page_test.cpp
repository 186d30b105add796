#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness/row_names.hpp"
#include "pages/activities/game_rig.hpp"

namespace book {
namespace {

using game_test::GameRig;

class GamePageTest : public testing::Test, public GameRig {
 protected:
  void SetUp() override { open(); }
};

struct BoardRow {
  std::string name;
  std::string model;
  int columns, rows;
  double cardW, cardH;
  double firstY, stepY;
};

class GameBoardTest : public testing::TestWithParam<BoardRow> {};

// The cards lie column by column on the board; the deal shows them row by row, one every
// 15 ms; the board goes 50 lower when play starts.
TEST_P(GameBoardTest, CardsLieOnTheBoardAndAreDealtRowByRow) {
  const BoardRow& row = GetParam();
  GameRig rig{game_test::gameOptions(row.model)};
  rig.open();
  rig.h.tapObject("pm");
  rig.h.wait(100);
  rig.h.tapObject("_btnGo");
  for (int waited = 0; waited < 3000 && rig.page()->cards().empty(); waited += 1) rig.h.wait(1);
  ASSERT_EQ(rig.page()->cards().size(), 24u);
  const double dealt = rig.h.now();

  const double stepX = (2048.0 - 600) / (row.columns - 1);
  std::vector<int> order;  // the cards in the order the deal should show them
  for (int r = 1; r <= row.rows; ++r)
    for (int c = 1; c <= row.columns; ++c) order.push_back((c - 1) * row.rows + r);
  std::vector<int> values(13, 0);
  for (int k = 1; k <= 24; ++k) {
    const auto& card = rig.card(k);
    const int column = (k - 1) / row.rows + 1, r = (k - 1) % row.rows + 1;
    EXPECT_NEAR(card->view->x, 300 + (column - 1) * stepX, 1e-6) << "card " << k;
    EXPECT_NEAR(card->view->y, row.firstY + (r - 1) * row.stepY, 1e-6) << "card " << k;
    EXPECT_NEAR(card->back->width(), row.cardW, 1e-6);
    EXPECT_NEAR(card->back->height(), row.cardH, 1e-6);
    EXPECT_EQ(card->view->alpha, 0);
    ++values.at(static_cast<std::size_t>(card->num));
  }
  for (int value = 1; value <= 12; ++value) EXPECT_EQ(values[static_cast<std::size_t>(value)], 2);
  EXPECT_EQ(rig.page()->cards().front()->view->parent()->y, 50);

  // Each card shows at the frame of its timer: n x 15 ms after the start.
  std::vector<double> shownAt(25, -1);
  while (rig.h.now() < dealt + 400) {
    rig.h.wait(platform::Runtime::kFrameMs);
    for (int k = 1; k <= 24; ++k)
      if (shownAt[static_cast<std::size_t>(k)] < 0 && rig.card(k)->view->alpha > 0)
        shownAt[static_cast<std::size_t>(k)] = rig.h.now() - dealt;
  }
  for (std::size_t n = 0; n < order.size(); ++n) {
    const double at = shownAt[static_cast<std::size_t>(order[n])];
    EXPECT_GE(at, 15.0 * static_cast<double>(n + 1) - 1) << "deal " << n + 1;
    EXPECT_LE(at, 15.0 * static_cast<double>(n + 1) + 2 * platform::Runtime::kFrameMs)
        << "deal " << n + 1;
  }
}

const BoardRow kBoardRows[] = {
    {.name = "Tablet6x4",
     .model = "iPad7,1",
     .columns = 6,
     .rows = 4,
     .cardW = 166,
     .cardH = 250,
     .firstY = 300,
     .stepY = 312},
    {.name = "SmallScreen8x3",
     .model = "iPhone12,1",
     .columns = 8,
     .rows = 3,
     .cardW = 199.2,
     .cardH = 300,
     .firstY = 400,
     .stepY = 368},
};
INSTANTIATE_TEST_SUITE_P(Screens, GameBoardTest, testing::ValuesIn(kBoardRows), harness::rowName);

TEST_F(GamePageTest, WelcomeMenuFirstWithNoRibbonAndTheTableDimmed) {
  EXPECT_EQ(overlay(), "pages.overlay_game");
  EXPECT_TRUE(page()->firstPlay());
  EXPECT_DOUBLE_EQ(object("blackOut")->alpha, 0.25);
  EXPECT_EQ(object("_bmBtn"), nullptr);
  EXPECT_TRUE(page()->cards().empty());
}

// A tap where GO stands before any pick does nothing; a pick sets the mode at once.
TEST_F(GamePageTest, GoTakesNoTapBeforeAModeIsPicked) {
  h.tapObject("_btnGo");
  h.wait(1500);
  EXPECT_EQ(overlay(), "pages.overlay_game");
  EXPECT_FALSE(h.gal().gameState);
  h.tapObject("bc");
  EXPECT_EQ(h.gal().gameState, "bc");
  h.wait(100);
  h.tapObject("_btnGo");
  h.wait(2500);
  EXPECT_EQ(overlay(), "");
  EXPECT_EQ(page()->cards().size(), 24u);
  EXPECT_EQ(page()->clock().remainingTime(), 98);  // "playGame" came a second after GO
  EXPECT_DOUBLE_EQ(object("blackOut")->alpha, 0);
  EXPECT_NE(object("_bmBtn"), nullptr);
}

// GO in the same frame as the pick cuts the pick's chain: nothing of it runs under the lift.
TEST_F(GamePageTest, GoAtOnceAfterThePickCancelsThePicksChain) {
  h.tapObject("fp");
  const auto ani = h.gal().timer("ani");
  ASSERT_TRUE(ani);
  h.tapObject("_btnGo");
  h.wait(200);
  EXPECT_TRUE(ani->cancelled);
  EXPECT_EQ(h.find("gp._screen1")->alpha, 1);
  h.wait(2500);
  EXPECT_EQ(overlay(), "");
  EXPECT_EQ(page()->cards().size(), 24u);
}

TEST_F(GamePageTest, AMatchLeavesPlayAndAMismatchTurnsBack500MsAfter) {
  play("pm");
  const auto pair = cardsOf(1);
  int other = cardsOf(2)[0];
  lift(card(pair[0]));
  h.wait(550);
  lift(card(other));
  h.wait(500);
  const double turned = h.now();
  ASSERT_TRUE(card(other)->isFaceUp);
  // A third card while the two wait starts a new pair.
  lift(card(pair[1]));
  h.wait(450);
  EXPECT_TRUE(card(pair[0])->isFaceUp);
  EXPECT_TRUE(card(other)->isFaceUp);
  h.wait(turned + 600 - h.now());
  EXPECT_EQ(plays("game_match_not"), 2);
  h.wait(600);
  EXPECT_FALSE(card(pair[0])->isFaceUp);
  EXPECT_FALSE(card(other)->isFaceUp);
  EXPECT_TRUE(card(pair[1])->isFaceUp);
  EXPECT_EQ(page()->liveCount(), 24u);

  lift(card(pair[0]));
  h.wait(600);
  lift(card(pair[1]));
  h.wait(600);
  EXPECT_EQ(plays("game_match_so"), 1);
  EXPECT_EQ(page()->liveCount(), 22u);
  h.wait(2000);
  EXPECT_TRUE(card(pair[0])->isFaceUp);
}

// Both cards of a pair lifted in one frame turn together and match once.
TEST_F(GamePageTest, APairLiftedInOneFrameMatchesOnce) {
  play("pm");
  const auto pair = cardsOf(7);
  lift(card(pair[0]));
  lift(card(pair[1]));
  h.wait(600);
  EXPECT_EQ(plays("game_match_so"), 1);
  EXPECT_EQ(page()->liveCount(), 22u);
  EXPECT_EQ(plays("game_match_not"), 0);
}

// The book's pause holds every mismatched pair that waits, each under a key of its own.
TEST_F(GamePageTest, TwoWaitingMismatchesBothHoldWhileTheBookIsPaused) {
  play("pm");
  const int a1 = cardsOf(1)[0], a2 = cardsOf(2)[0], b1 = cardsOf(3)[0], b2 = cardsOf(4)[0];
  lift(card(a1));
  lift(card(a2));
  h.wait(300);
  lift(card(b1));
  lift(card(b2));
  h.wait(550);  // the first pair waits since 250 ms, the second since 50 ms
  h.gal().pauseAll();
  h.wait(2000);
  for (int index : {a1, a2, b1, b2}) EXPECT_TRUE(card(index)->isFaceUp) << index;
  h.gal().resumeAll();
  h.wait(1200);
  for (int index : {a1, a2, b1, b2}) EXPECT_FALSE(card(index)->isFaceUp) << index;
}

TEST_F(GamePageTest, TheLastPairWinsAndOpensTheOptionsMenuWithTheResult) {
  play("pm");
  for (int value = 1; value <= 12; ++value) {
    matchPair(value);
    EXPECT_EQ(page()->liveCount(), 24u - 2u * static_cast<unsigned>(value));
  }
  h.wait(1500);
  EXPECT_EQ(page()->lastResult(), "win");
  EXPECT_EQ(plays("game_fx_win"), 1);
  EXPECT_EQ(overlay(), "pages.overlay_game");
  EXPECT_TRUE(object("win_txt")->isVisible);
  EXPECT_TRUE(object("win_icon")->isVisible);
  EXPECT_FALSE(object("dog")->isVisible);
  EXPECT_FALSE(h.find("gp.rtn")->isVisible);
  EXPECT_EQ(h.find("gp.birdies")->alpha, 1);
  EXPECT_EQ(h.find("gp.sunRays")->alpha, 1);
  EXPECT_DOUBLE_EQ(object("blackOut")->alpha, 0.4);
}

TEST_F(GamePageTest, BeatTheClockWonWithTimeLeftFreezesTheClock) {
  play("bc");
  for (int value = 1; value <= 12; ++value) matchPair(value);
  h.wait(100);
  ASSERT_EQ(page()->lastResult(), "win");
  const auto left = page()->clock().remainingTime();
  ASSERT_TRUE(left);
  EXPECT_GT(*left, 50);
  h.wait(5000);
  EXPECT_EQ(page()->clock().remainingTime(), left);
}

// The clock at 0 loses with the cards left where they lie; the last pair finishing its turn
// 300 ms after the 0 keeps the loss.
TEST_F(GamePageTest, TheClockAtZeroLosesAndALastPairFinishedAfterKeepsTheLoss) {
  play("bc");
  for (int value = 1; value <= 11; ++value) matchPair(value);
  const auto last = cardsOf(12);
  lift(card(last[0]));
  while (page()->clock().remainingTime() > 1) h.wait(50);
  while (page()->clock().remainingTime() == 1) {
    const double oneAt = h.now();
    h.wait(800);
    lift(card(last[1]));  // ends its turn 300 ms after the clock's 0
    h.wait(oneAt + 1000 - h.now() + 20);
  }
  EXPECT_EQ(page()->clock().remainingTime(), 0);
  EXPECT_EQ(page()->lastResult(), "lose");
  h.wait(400);
  EXPECT_TRUE(card(last[1])->isFaceUp);
  EXPECT_EQ(page()->lastResult(), "lose");
  EXPECT_EQ(plays("game_fx_win"), 0);
  h.wait(1500);
  EXPECT_EQ(overlay(), "pages.overlay_game");
  EXPECT_TRUE(object("lose_txt")->isVisible);
  EXPECT_TRUE(object("dog")->isVisible);
  EXPECT_FALSE(object("win_txt")->isVisible);
}

}  // namespace
}  // namespace book
