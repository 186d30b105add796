#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harness/book_harness.hpp"
#include "harness/row_names.hpp"
#include "pages/activities/card.hpp"
#include "platform/display/shapes.hpp"
#include "platform/runtime/easing.hpp"

namespace book {
namespace {

constexpr double kFrame = platform::Runtime::kFrameMs;

// A deal of cards of its own over a started book, with the game's sounds loaded and every
// "onFlippedCard" noted with its time.
class GameCardTest : public testing::Test {
 protected:
  void SetUp() override {
    h.start();
    h.book->audiolist.create({.list = "p_game"});
    table = h.platform.display.newGroup(h.platform.stage.top);
    h.platform.runtime.events.addListener("onFlippedCard", [this](const platform::Event& e) {
      flipped.push_back({h.now(), e.target});
    });
  }
  CardPtr make(int num, double x = 0, double y = 0) {
    const Device& d = h.book->device;
    return card.create(table, d.screenCenterX + x, d.screenCenterY + y, 166, 250, num);
  }
  // Cards of the values 1..12, twice, in the order 1, 1, 2, 2, ...
  std::vector<CardPtr> deal(const std::string& mode) {
    h.gal().gameState = mode;
    std::vector<CardPtr> cards;
    for (int value = 1; value <= 12; ++value)
      for (int twice = 0; twice < 2; ++twice) cards.push_back(make(value));
    return cards;
  }
  void touch(platform::TouchPhase phase, double dx = 0) {
    const Device& d = h.book->device;
    h.platform.touches.touch(phase, d.screenCenterX + dx, d.screenCenterY);
  }
  void lift(double dx = 0) {
    touch(platform::TouchPhase::Began, dx);
    touch(platform::TouchPhase::Ended, dx);
    h.wait(1);
  }
  // The times the sound file was played.
  std::vector<double> plays(const std::string& file) const {
    std::vector<double> times;
    for (const auto& r : h.mixer())
      if (r.what == "play" && r.sound.find(file) != std::string::npos) times.push_back(r.time);
    return times;
  }
  // The volume set on the channel of the sound's first play, at that play.
  double volumeAtPlay(const std::string& file) const {
    double volume = -1;
    for (const auto& r : h.mixer()) {
      if (r.what == "play" && r.sound.find(file) != std::string::npos) return volume;
      if (r.what == "volume") volume = r.value;
    }
    return -1;
  }

  struct Flip {
    double time;
    platform::ObjectPtr card;
  };
  harness::BookHarness h;
  VisitScope visit{h.book->services, nullptr};
  Card card{h.book->services, visit};
  platform::GroupPtr table;
  std::vector<Flip> flipped;
};

struct FaceRow {
  std::string name;
  std::string mode;
  std::string tint;  // the back's tint, as "r,g,b"
};

class GameCardFaceTest : public GameCardTest, public testing::WithParamInterface<FaceRow> {};

std::string colorText(const platform::Color& c) {
  auto part = [](double v) { return std::to_string(static_cast<int>(v * 100 + 0.5)); };
  return part(c.r) + "," + part(c.g) + "," + part(c.b);
}

// Per mode: both cards of a value show one art, "pm" one picture, "fp" "_1" on the card made
// first and "_2" on its partner; the back is tinted with the mode's colour in "screen".
TEST_P(GameCardFaceTest, FacesOfADealFollowTheMode) {
  const FaceRow& row = GetParam();
  h.platform.runtime.random.seed(7);
  auto cards = deal(row.mode);
  for (int value = 1; value <= 12; ++value) {
    const std::string v = std::to_string(value);
    const auto& first = cards[static_cast<std::size_t>(2 * value - 2)];
    const auto& second = cards[static_cast<std::size_t>(2 * value - 1)];
    const std::string art = first->face.substr(0, 2);
    EXPECT_EQ(second->face.substr(0, 2), art) << "value " << v;
    if (row.mode != "bc") {
      EXPECT_EQ(art, row.mode);
    }
    if (art == "pm") {
      EXPECT_EQ(first->face, "pm_" + v);
      EXPECT_EQ(second->face, "pm_" + v);
    } else {
      EXPECT_EQ(first->face, "fp_" + v + "_1");
      EXPECT_EQ(second->face, "fp_" + v + "_2");
    }
    EXPECT_FALSE(first->image->isVisible);
  }
  const auto& tint = cards.front()->view->children().at(2);
  EXPECT_EQ(tint->blendMode, "screen");
  EXPECT_EQ(colorText(tint->fill.color), row.tint);
  EXPECT_EQ(h.gal().gameState, row.mode);
}

const FaceRow kFaceRows[] = {
    {.name = "PredatorMatchOnePicture", .mode = "pm", .tint = "0,80,100"},
    {.name = "FindThePairsTwoPictures", .mode = "fp", .tint = "100,80,0"},
    {.name = "BeatTheClockOneArtAValueGreenBacks", .mode = "bc", .tint = "0,60,20"},
};
INSTANTIATE_TEST_SUITE_P(Modes, GameCardFaceTest, testing::ValuesIn(kFaceRows), harness::rowName);

// Every card of "bc" draws, the second of a value too; over many deals both arts turn up and
// the two counters count the 24 cards.
TEST_F(GameCardTest, BeatTheClockDrawsForEveryCardAndMixesBothArts) {
  std::map<std::string, int> arts;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    h.platform.runtime.random.seed(seed);
    for (const auto& c : deal("bc")) ++arts[c->face.substr(0, 2)];
    EXPECT_EQ(card.pmDraws() + card.fpDraws(), 24);
    card.dispose();
    EXPECT_EQ(card.pmDraws() + card.fpDraws(), 0);
  }
  EXPECT_GT(arts["pm"], 0);
  EXPECT_GT(arts["fp"], 0);
}

// After `dispose` a deal starts afresh: the first card of a value is "_1" again.
TEST_F(GameCardTest, DisposeStartsTheNextDealEmpty) {
  h.gal().gameState = "fp";
  EXPECT_EQ(make(3)->face, "fp_3_1");
  EXPECT_EQ(make(3)->face, "fp_3_2");
  card.dispose();
  EXPECT_EQ(make(3)->face, "fp_3_1");
}

TEST_F(GameCardTest, ALiftTurnsTheCardAndReportsItFaceUp500MsLater) {
  h.gal().gameState = "pm";
  auto c = make(5);
  touch(platform::TouchPhase::Began);
  h.wait(100);
  EXPECT_FALSE(c->isFlipping);  // only the lift turns it
  touch(platform::TouchPhase::Ended);
  const double lifted = h.now();
  h.wait(1);
  EXPECT_TRUE(c->isFlipping);
  EXPECT_FALSE(c->isFaceUp);
  ASSERT_EQ(plays("game_turn_over").size(), 1u);
  EXPECT_DOUBLE_EQ(volumeAtPlay("game_turn_over"), 0.7);
  EXPECT_TRUE(h.gal().transition("flip1" + std::to_string(c->index)));

  h.wait(lifted + 480 - h.now());
  EXPECT_TRUE(flipped.empty());
  EXPECT_TRUE(c->image->isVisible);  // past the half-turn
  h.wait(40);
  ASSERT_EQ(flipped.size(), 1u);
  EXPECT_NEAR(flipped[0].time - lifted, 500, kFrame + 1);
  EXPECT_EQ(flipped[0].card, c->view);
  EXPECT_TRUE(c->isFaceUp);
  EXPECT_FALSE(c->isFlipping);
  EXPECT_EQ(c->view->xScale, 1);
}

// The half-turns are eased "inCirc" to the edge and "outCirc" back, 250 ms each.
TEST_F(GameCardTest, TheHalfTurnsAreEasedInCircThenOutCirc) {
  h.gal().gameState = "pm";
  auto c = make(5);
  touch(platform::TouchPhase::Began);
  touch(platform::TouchPhase::Ended);
  h.wait(1);
  const double start = h.now();
  auto at = [&](double ms) {
    h.wait(start + ms - h.now());
    return c->view->xScale;
  };
  auto inCirc = platform::easingByName("inCirc"), outCirc = platform::easingByName("outCirc");
  const double first = at(150);
  const double p1 = (h.now() - start) / 250;
  EXPECT_NEAR(first, 1 - 0.95 * inCirc(p1), 0.03);
  const double second = at(250 + 100);
  // The second half started at the first's completion, in the frame after 250 ms at most.
  const double p2lo = (h.now() - start - 250 - kFrame) / 250, p2hi = (h.now() - start - 250) / 250;
  EXPECT_GE(second, 0.05 + 0.95 * outCirc(p2lo) - 0.03);
  EXPECT_LE(second, 0.05 + 0.95 * outCirc(p2hi) + 0.03);
}

// A card face up or turning takes the touch and does nothing; what lies under it hears nothing.
TEST_F(GameCardTest, TouchesOnAFaceUpOrTurningCardAreConsumedAndIgnored) {
  h.gal().gameState = "pm";
  int under = 0;
  auto floor = h.platform.display.newRect(h.platform.stage.top, h.book->device.screenCenterX,
                                          h.book->device.screenCenterY, 600, 600);
  floor->addTouchListener([&under](platform::TouchEvent&) { return ++under, true; });
  table->toFront();
  auto c = make(5);
  lift();
  h.wait(100);
  lift();  // turning
  h.wait(600);
  ASSERT_TRUE(c->isFaceUp);
  lift();  // face up
  h.wait(600);
  EXPECT_EQ(flipped.size(), 1u);
  EXPECT_EQ(plays("game_turn_over").size(), 1u);
  EXPECT_TRUE(c->isFaceUp);
  EXPECT_EQ(under, 0);
}

TEST_F(GameCardTest, ATouchBegunElsewhereThatEndsOnACardTurnsIt) {
  h.gal().gameState = "pm";
  auto c = make(5);
  touch(platform::TouchPhase::Began, 600);
  touch(platform::TouchPhase::Moved, 300);
  touch(platform::TouchPhase::Ended, 0);
  h.wait(600);
  EXPECT_TRUE(c->isFaceUp);
  EXPECT_EQ(flipped.size(), 1u);
}

// The silent turn back plays "match_not", sends nothing and ignores touches while it turns.
TEST_F(GameCardTest, TheSilentTurnBackSendsNothing) {
  h.gal().gameState = "pm";
  auto c = make(5);
  lift();
  h.wait(600);
  ASSERT_EQ(flipped.size(), 1u);
  c->flip(true);
  h.wait(1);
  EXPECT_EQ(plays("game_match_not").size(), 1u);
  EXPECT_DOUBLE_EQ(volumeAtPlay("game_match_not"), 1);
  lift();
  h.wait(600);
  EXPECT_FALSE(c->isFaceUp);
  EXPECT_FALSE(c->image->isVisible);
  EXPECT_EQ(flipped.size(), 1u);
  EXPECT_EQ(plays("game_turn_over").size(), 1u);
}

// A visit over stops the cards: no turn ends, no event after it.
TEST_F(GameCardTest, NoEventOnceTheVisitIsOver) {
  h.gal().gameState = "pm";
  make(5);
  lift();
  h.wait(100);
  visit.endVisit();
  h.wait(1000);
  EXPECT_TRUE(flipped.empty());
}

}  // namespace
}  // namespace book
