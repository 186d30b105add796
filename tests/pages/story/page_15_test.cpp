#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

using platform::TouchPhase;

constexpr double kTold1 = 3000, kTold2 = 2000;  // the narrations' lengths
constexpr int kWake = 7;

// Page 15 opened through the page machine, with page 16 stood in to see the turn.
struct Page15Test : pages_test::StoryRig {
  Page15Test() {
    coverFirst = true;
    nextStandsAside = false;
  }
  void open15(bool voOn, bool withMusic1 = false) {
    content.writeNarration("eng_15_1", kTold1);
    content.writeNarration("eng_15_2", kTold2);
    for (const char* sound : {"pg15_wake.ogg", "pg15_mornC.ogg", "music1.ogg"})
      content.writeSound(sound, 60000);
    boot();
    standIn(16);
    if (withMusic1) {
      // Page 14's music, playing on when the page turns.
      h->book->audiolist.create({.list = "p_14"});
      h->book->audiolist.play({.name = "music1", .channel = 3, .loop = true});
    }
    open(15, voOn);
  }

  double shipX() { return h->find("shipBtn")->contentBounds().centerX(); }
  double vesselX() { return h->find("gp.vessel")->x; }
  // Leftward moves of the finger over the ship, each 10 units left of the ship's centre.
  void dragLeft(int steps) {
    for (int i = 0; i < steps; ++i) finger(TouchPhase::Moved, fingerX_ = shipX() - 10, 1000);
  }
  void down() { finger(TouchPhase::Began, fingerX_ = shipX(), 1000); }
  void up() { finger(TouchPhase::Ended, fingerX_, 1000); }
  // Opens part 2 and waits until the ship can be dragged.
  void toDrag() {
    ASSERT_TRUE(waitFor([&] { return takesTaps("nextPage"); }, 10000));
    h->tap("nextPage");
    ASSERT_TRUE(waitFor([&] { return h->find("shipBtn")->hasTouchListener(); }, 10000));
  }

  double fingerX_ = 0;
};

struct WalkRow {
  std::string name;
  bool voOn;
};

struct Page15WalkTest : Page15Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page15WalkTest, ReadsTheSeaTheShipAndTheDragToTheTurn) {
  const bool voOn = GetParam().voOn;
  open15(voOn);
  const double part1 = h->now();
  const book::Device& d = h->book->device;

  // Part 1: the morning music starts, since nothing of page 14 plays on.
  EXPECT_EQ(mixerCount("play", "pg15_mornC"), 1);
  EXPECT_EQ(mixerCount("play", "pg15_beach", 3), 1);
  EXPECT_EQ(mixerCount("play", "pg15_forest", 4), 1);
  auto rays = h->find("gp.sunRays");
  EXPECT_NEAR(rays->contentBounds().centerX(), d.screenCenterX, 40);
  if (voOn) {
    waitUntil(part1, 1000 + kTold1 - 100);
    EXPECT_FALSE(takesTaps("nextPage"));
  }
  waitUntil(part1, voOn ? 1000 + kTold1 + 100 : 0);
  ASSERT_TRUE(takesTaps("nextPage"));

  // Two taps in one frame start part 2 once.
  doubleTap("nextPage");
  ASSERT_TRUE(waitFor([&] { return part() == 2; }, 100));
  const double part2 = h->now();
  EXPECT_FALSE(takesTaps("nextPage"));
  EXPECT_EQ(mixerCount("pause", "pg15_mornC"), 1);
  EXPECT_EQ(mixerCount("play", "pg15_horn", 6), 1);
  EXPECT_DOUBLE_EQ(volume(kWake), 0);
  EXPECT_EQ(h->find("gp.ship")->parent()->name, "gp.vessel");
  EXPECT_EQ(h->find("gp.smoke")->parent()->name, "gp.vessel");
  EXPECT_NEAR(shipX(), d.screenCenterX, 1);

  // The drag comes on once part 2 has been told (at once with narration off).
  if (voOn) {
    waitUntil(part2, 1000 + kTold2 - 100);
    EXPECT_FALSE(h->find("shipBtn")->hasTouchListener());
  }
  waitUntil(part2, voOn ? 1000 + kTold2 + 100 : 0);
  ASSERT_TRUE(h->find("shipBtn")->hasTouchListener());
  waitUntil(part2, 1100);
  EXPECT_DOUBLE_EQ(alphaOf("gp.ship"), 1);
  EXPECT_DOUBLE_EQ(alphaOf("gp.smoke"), 1);

  // The wake sounds only while the finger is down.
  down();
  EXPECT_DOUBLE_EQ(volume(kWake), 1);
  dragLeft(30);
  up();
  EXPECT_DOUBLE_EQ(volume(kWake), 0);
  EXPECT_DOUBLE_EQ(vesselX(), -300);

  // 41 more leftward moves take it to -710; the 72nd starts the glide.
  down();
  dragLeft(41);
  EXPECT_DOUBLE_EQ(vesselX(), -710);
  EXPECT_EQ(mixerCount("play", "pg15_splash"), 0);
  dragLeft(1);
  const double exit = h->now();
  EXPECT_EQ(mixerCount("play", "pg15_splash"), 1);
  EXPECT_DOUBLE_EQ(volume(kWake), 0);
  EXPECT_FALSE(h->find("shipBtn")->hasTouchListener());
  up();

  ASSERT_TRUE(waitFor([&] { return onPage(16); }, 2000));
  EXPECT_NEAR(h->now() - exit, 1000, 100);
  EXPECT_EQ(logged("changePage: no page after 15"), 0);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page15WalkTest,
                         testing::Values(WalkRow{"narrationOn", true},
                                         WalkRow{"narrationOff", false}),
                         harness::rowName);

TEST_F(Page15Test, Music1FromPage14PlaysOnInPartOneAndIsPausedAndFreedInPartTwo) {
  open15(false, true);
  EXPECT_EQ(mixerCount("play", "pg15_mornC"), 0);
  EXPECT_TRUE(h->book->audiolist.isChannelPlaying({.name = "music1"}));
  toDrag();
  EXPECT_EQ(mixerCount("pause", "music1"), 1);
  EXPECT_EQ(mixerCount("pause", "pg15_mornC"), 0);
  EXPECT_EQ(h->book->audiolist.loaded().at("music1").focus, "local");
  // The next turn frees it.
  h->control().changePage(book::PageId(16));
  ASSERT_TRUE(waitFor([&] { return onPage(16); }, 2000));
  h->wait(1000);
  EXPECT_FALSE(h->book->audiolist.loaded().contains("music1"));
}

// Moves of the finger from the ship's centre, each a step of (dx, dy) or a jump to (x, y)
// relative to where the finger went down.
struct Move {
  double dx, dy;
};
struct DragRow {
  std::string name;
  std::vector<Move> moves;
  double vesselX;
};

std::vector<Move> repeat(int n, Move m) {
  return std::vector<Move>(n, m);
}
std::vector<Move> joined(std::initializer_list<std::vector<Move>> parts) {
  std::vector<Move> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const DragRow kDragRows[] = {
    {"right", repeat(20, {10, 0}), 0},
    {"noChangeInX", repeat(20, {0, 1}), 0},
    {"left", repeat(20, {-10, 0}), -200},
    // Off the ship (below it) the moves count for nothing; back over it, the drag goes on
    // from the last x it saw.
    {"offTheShipAndBack",
     joined({repeat(10, {-10, 0}),
             {{0, 400}},
             repeat(10, {-10, 0}),
             {{0, -400}},
             repeat(5, {-10, 0})}),
     -160},
};

struct Page15DragTest : Page15Test, testing::WithParamInterface<DragRow> {};

TEST_P(Page15DragTest, MovesTheVesselOnlyLeftAndOnlyOverTheShip) {
  open15(false);
  toDrag();
  down();
  double x = fingerX_, y = 1000;
  for (const Move& m : GetParam().moves) finger(TouchPhase::Moved, x += m.dx, y += m.dy);
  EXPECT_DOUBLE_EQ(vesselX(), GetParam().vesselX);
  EXPECT_DOUBLE_EQ(volume(kWake), 1);
  // Lifted off the ship, the wake stops all the same.
  finger(TouchPhase::Ended, x, 1500);
  EXPECT_DOUBLE_EQ(volume(kWake), 0);
}

INSTANTIATE_TEST_SUITE_P(Moves, Page15DragTest, testing::ValuesIn(kDragRows), harness::rowName);

TEST_F(Page15Test, FingerHeldThroughThePanelAndTheExitNeitherStallsNorTurnsTwice) {
  open15(false);
  toDrag();
  down();
  dragLeft(30);
  // A second finger opens the panel, which slides the page group aside; the drag counts on
  // by the vessel's place in the page group.
  secondFingerTap("_bmBtn");
  h->wait(800);
  ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Open);
  dragLeft(41);
  EXPECT_EQ(mixerCount("play", "pg15_splash"), 0);
  dragLeft(1);
  EXPECT_EQ(mixerCount("play", "pg15_splash"), 1);
  // The finger stays down and moves on: nothing more happens, and the wake stays silent.
  dragLeft(20);
  EXPECT_DOUBLE_EQ(volume(kWake), 0);
  EXPECT_EQ(mixerCount("play", "pg15_splash"), 1);
  secondFingerTap("_touchScreen");
  ASSERT_TRUE(waitFor([&] { return onPage(16); }, 3000));
  up();
  h->wait(2000);
  EXPECT_TRUE(onPage(16));
  EXPECT_EQ(logged("changePage: no page module pages.page_17"), 0);
}

TEST_F(Page15Test, LeavingDuringTheGlideTurnsOnce) {
  open15(false);
  toDrag();
  down();
  dragLeft(72);
  up();
  h->wait(300);
  h->control().changePage(book::PageId(16));
  ASSERT_TRUE(waitFor([&] { return onPage(16); }, 2000));
  h->wait(3000);
  EXPECT_TRUE(onPage(16));
  EXPECT_EQ(logged("changePage: no page module pages.page_17"), 0);
}

}  // namespace
