/*
 * Runs page 18 in the test harness and checks its two parts by what stands on the stage, what
 * takes taps and what the mixer records. open18() writes content of known lengths, boots, stands
 * in page 19 and opens the page; the tests then tap and let time pass. The walk goes from the
 * close-up through the cover to the turn, with its moments measured from the start of part 1 or
 * from the building of the room. Two further tests leave the page early and look for anything that
 * carries on.
 */
#include <gtest/gtest.h>

#include "framework/object_fields.hpp"
#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

// Narration lengths in ms. The gates below add a lead of 1000 ms, so with narration on part 1's
// button opens at 1000 + 3000 = 4000.
constexpr double kTold1 = 3000, kTold2 = 2000;

// Page 18 opened through the page machine, with page 19 stood in to see the turn.
struct Page18Test : pages_test::StoryRig {
  Page18Test() {
    coverFirst = true;
    nextStandsAside = false;
  }
  void open18(bool voOn, bool textOn = true) {
    content.writeNarration("eng_18_1", kTold1);
    content.writeNarration("eng_18_2", kTold2);
    // A minute outlasts the walk, so neither sound runs out by itself before its checks.
    for (const char* sound : {"pg18_squeakcage.ogg", "pg18_ticking.ogg"})
      content.writeSound(sound, 60000);
    boot();
    standIn(19);
    open(18, voOn, textOn);
  }
  // The walk compares this pointer across the parts to show that one skeleton is kept. Call it
  // only while zeko1 exists.
  book::SkeletonObject* bird() { return book::fields(*h->find("zeko1")).spine.get(); }
  bool roomBuilt() { return h->find("bg2") != nullptr; }
  // Finds blink timers by key prefix, so the prefixes must stay in step with the keys the page
  // gives its timers.
  bool lidTimers() {
    for (const auto& [key, timer] : h->gal().timerStash())
      if (key.starts_with("lid") || key.starts_with("open")) return true;
    return false;
  }
};

struct WalkRow {
  std::string name;
  bool voOn;
  bool textOn;
};

struct Page18WalkTest : Page18Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page18WalkTest, ReadsTheCloseUpAndTheRoomToTheTurn) {
  const WalkRow& row = GetParam();
  open18(row.voOn, row.textOn);
  const double part1 = h->now();
  const book::Device& d = h->book->device;

  // Part 1: calls at random on 5, the cage's squeak and the clock as a pair on 3 and 4.
  EXPECT_EQ(mixerCount("play", "pg18_squeakcage", 3), 1);
  EXPECT_EQ(mixerCount("play", "pg18_ticking", 4), 1);
  EXPECT_DOUBLE_EQ(h->find("gp.perch")->xScale, 1.4);
  EXPECT_EQ(h->find("gp.cover")->parent()->children().back(), h->find("gp.cover"));
  book::SkeletonObject* closeUpBird = bird();
  ASSERT_TRUE(closeUpBird);
  if (row.voOn) {
    waitUntil(part1, 1000 + kTold1 - 100);
    EXPECT_FALSE(takesTaps("zekoBtn"));
  }
  waitUntil(part1, row.voOn ? 1000 + kTold1 + 100 : 100);
  ASSERT_TRUE(takesTaps("zekoBtn"));
  // With narration on this moment has already passed at 4100 ms; with it off, the wait lets the
  // text finish its fade.
  waitUntil(part1, 1100);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), row.textOn ? 1 : 0.01);
  EXPECT_GE(mixerCount("play", "", 5), 1);

  // Part 2: the cover comes in; taps meanwhile do nothing, and the room is built only when it
  // is opaque.
  doubleTap("zekoBtn");
  EXPECT_EQ(mixerCount("play", "btn_soft1"), 1);
  h->wait(300);
  EXPECT_EQ(part(), 2);
  EXPECT_FALSE(roomBuilt());
  h->tap(d.screenCenterX, d.screenCenterY);
  // With the 300 ms already waited, the room must appear within 700 ms of the tap.
  ASSERT_TRUE(waitFor([&] { return roomBuilt(); }, 400));
  const double room = h->now();
  EXPECT_DOUBLE_EQ(alphaOf("gp.cover"), 1);
  EXPECT_FALSE(h->find("gp.bars"));
  EXPECT_FALSE(h->find("gp.text1"));
  EXPECT_FALSE(takesTaps("nextPage"));
  // The same bird, small in its cage.
  EXPECT_EQ(bird(), closeUpBird);
  EXPECT_DOUBLE_EQ(h->find("zeko1")->xScale, 0.2);
  EXPECT_DOUBLE_EQ(h->find("zeko1")->x, d.screenCenterX);
  EXPECT_DOUBLE_EQ(h->find("zeko1")->y, d.screenCenterY - 90);
  std::vector<std::string> order;
  // The child order is the drawing order, back to front. The cover has to stay last, or the room
  // would show before the cover fades.
  for (const auto& child : h->find("gp.cover")->parent()->children()) order.push_back(child->name);
  EXPECT_EQ(order,
            (std::vector<std::string>{"gp.wall", "gp.paper", "gp.frames", "gp.ground", "gp.shad2",
                                      "gp.crowdL", "gp.crowdR", "gp.foreCrowd", "gp.sunshine",
                                      "gp.btn2", "gp.zeko", "gp.cage", "gp.text2", "gp.cover"}));
  // The cage's squeak fades out; the floor and the onlookers join the clock and the calls.
  EXPECT_EQ(mixerCount("fadeOut", "pg18_squeakcage", 3), 1);
  EXPECT_EQ(mixerCount("play", "pg18_squeakfloor"), 1);
  EXPECT_EQ(mixerCount("play", "pg18_lordsnladies"), 1);
  EXPECT_EQ(mixerCount("stop", "pg18_ticking"), 0);
  h->wait(600);
  EXPECT_DOUBLE_EQ(alphaOf("gp.cover"), 0);

  // Counted from the building of the room, not from the tap: 1000 + 2000 = 3000 ms with narration,
  // 2000 ms without.
  const double nextOn = row.voOn ? 1000 + kTold2 : 2000;
  waitUntil(room, nextOn - 100);
  EXPECT_FALSE(takesTaps("nextPage"));
  waitUntil(room, nextOn + 100);
  ASSERT_TRUE(takesTaps("nextPage"));
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), row.textOn ? 1 : 0.01);

  // The onlookers blink, each for 300 ms.
  const double lidsSeen = h->now();
  bool closed = false;
  while (!closed && h->now() < lidsSeen + 5500) {
    // Steps of 50 ms are well below the 300 ms a blink lasts, so a blink cannot fall between two
    // looks.
    h->wait(50);
    for (int n = 1; n <= 7; ++n) closed = closed || alphaOf("lids" + std::to_string(n)) == 1;
  }
  EXPECT_TRUE(closed);

  doubleTap("nextPage");
  ASSERT_TRUE(waitFor([&] { return onPage(19); }, 1000));
  h->wait(6000);
  EXPECT_FALSE(lidTimers());
  // A second turn from the double tap would have asked for page 20, which has no module here, and
  // left this line in the log.
  EXPECT_EQ(logged("changePage: no page module pages.page_20"), 0);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page18WalkTest,
                         testing::Values(WalkRow{"narrationOn", true, true},
                                         WalkRow{"narrationOff", false, true},
                                         WalkRow{"textOff", true, false}),
                         harness::rowName);

// The page is left 200 ms after the tap, while the cover is still coming in; the walk shows that
// no room stands even at 300 ms.
TEST_F(Page18Test, LeftDuringTheCoverFadeInBuildsNoRoom) {
  open18(false);
  h->tap("zekoBtn");
  h->wait(200);
  h->control().changePage(book::PageId(19));
  ASSERT_TRUE(waitFor([&] { return onPage(19); }, 1000));
  h->wait(3000);
  EXPECT_FALSE(roomBuilt());
  EXPECT_FALSE(lidTimers());
}

// The calls last 20 s and the test under 2 s, so channel 5 can be silent at the end only if
// leaving the page stopped it.
TEST_F(Page18Test, TheCallsEndWithThePage) {
  // Long calls, so that one still plays when the page is left.
  for (const char* call : {"zeko_flute7", "zeko_female3", "zeko_chirp1", "zeko_chirp4", "zeko_cry1",
                           "zeko_cry4", "zeko_cry5", "zeko_cry8"})
    content.writeSound(std::string(call) + ".ogg", 20000);
  open18(false);
  h->wait(500);
  h->control().changePage(book::PageId(19));
  ASSERT_TRUE(waitFor([&] { return onPage(19); }, 1000));
  h->wait(100);
  EXPECT_FALSE(h->platform.audio->isActive(5));
}

}  // namespace
