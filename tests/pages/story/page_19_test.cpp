#include <gtest/gtest.h>

#include <fstream>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

constexpr double kTold1 = 3000, kTold2 = 2000, kTold3 = 1500;
// Comes to 3500 ms, the earliest moment part 1's button can open, even with narration off.
constexpr double kHandDone = 2000 + 1000 + 500;  // the glide, "in", the withdrawal
// About 583.3 ms; the decimal point keeps the division from being cut to a whole 583.
constexpr double kCount = 7000.0 / 12;

// Page 19 opened through the page machine, with page 20 stood in to see the turn.
struct Page19Test : pages_test::StoryRig {
  Page19Test() {
    coverFirst = true;
    nextStandsAside = false;
  }
  // Kept apart from open19() so that a test can change or add content before boot().
  void prepare() {
    content.writeNarration("eng_19_1", kTold1);
    content.writeNarration("eng_19_2", kTold2);
    content.writeNarration("eng_19_3", kTold3);
    content.writeSound("pg19_ticking.ogg", 600);
    for (const char* sound : {"pg19_squeakfloor.ogg", "pg19_lordsnladies.ogg", "pg19_opencage.ogg"})
      content.writeSound(sound, 60000);
  }
  void open19(bool voOn, bool textOn = true) {
    prepare();
    boot();
    standIn(20);
    open(19, voOn, textOn);
  }
  // A hand whose "grab" lasts `seconds`.
  void grabLasting(double seconds) {
    // Call this after prepare() and before boot(), as its one user does. The old file is read to
    // the end first, because opening it for output empties it.
    std::ifstream in(content.path() / "spineData" / "19_hand.json");
    auto json = nlohmann::json::parse(std::string((std::istreambuf_iterator<char>(in)), {}));
    // Two keys with the same angle leave the bone's rotation still, while the time of the last key
    // stretches the animation to `seconds`.
    json["animations"]["grab"]["bones"]["hand"]["rotate"] = {{{"time", 0}, {"angle", 0}},
                                                             {{"time", seconds}, {"angle", 0}}};
    std::ofstream(content.path() / "spineData" / "19_hand.json") << json.dump();
  }
  bool inSky() { return h->find("sky") != nullptr; }
  // Ticks and gongs are counted by name and channel together, because the cage's opening sound
  // also plays on channel 6.
  long ticks() { return mixerCount("play", "pg19_ticking", 5); }
  long gongs() { return mixerCount("play", "pg19_gong", 6); }
};

struct WalkRow {
  std::string name;
  bool voOn;
  bool textOn;
};

struct Page19WalkTest : Page19Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page19WalkTest, ReadsTheEscapeAndTheFlightToTheSlowBlackTurn) {
  const WalkRow& row = GetParam();
  open19(row.voOn, row.textOn);
  const double part1 = h->now();
  EXPECT_FALSE(takesTaps("zekoBtn"));
  EXPECT_FALSE(takesTaps("nxtBtn"));

  // Part 1: the room's loops on 3 and 4, the clock on 5; the bird's button comes on when the
  // hand has withdrawn and the part has been told.
  EXPECT_EQ(mixerCount("play", "pg19_squeakfloor", 3), 1);
  EXPECT_EQ(mixerCount("play", "pg19_lordsnladies", 4), 1);
  EXPECT_EQ(ticks(), 1);
  // The later of the two conditions decides: max(3500, 4000) = 4000 ms with narration, 3500 ms
  // without.
  const double zekoOn = row.voOn ? std::max(kHandDone, 1000 + kTold1) : kHandDone;
  waitUntil(part1, zekoOn - 100);
  EXPECT_FALSE(takesTaps("zekoBtn"));
  EXPECT_EQ(mixerCount("play", "pg19_opencage", 6), 1);
  waitUntil(part1, zekoOn + 100);
  ASSERT_TRUE(takesTaps("zekoBtn"));
  // Ticks of 600 ms played end to end put six into the 3600 ms that have passed here with
  // narration off.
  EXPECT_GE(ticks(), 6);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), row.textOn ? 1 : 0.01);

  // Part 2: the grab, the launch and the gong once the grab is over.
  doubleTap("zekoBtn");
  ASSERT_EQ(part(), 2);
  const double part2 = h->now();
  EXPECT_EQ(mixerCount("play", "btn_soft1"), 1);
  h->wait(1200);
  EXPECT_EQ(mixerCount("play", "pg19_spring"), 1);
  EXPECT_EQ(mixerCount("play", "pg19_plonk"), 1);
  EXPECT_EQ(mixerCount("play", "pg19_flap"), 1);
  // The cage's sound gives up channel 6, which the gong takes next.
  EXPECT_EQ(mixerCount("stop", "pg19_opencage", 6), 1);
  ASSERT_TRUE(waitFor([&] { return gongs() == 1; }, 800));
  // The clock must stay silent from the gong on, so this number is compared again late in part 2
  // and in the sky.
  const long ticksAtGong = ticks();
  const double zeko2On = row.voOn ? 1000 + kTold2 : 2000;
  waitUntil(part2, zeko2On - 100);
  EXPECT_FALSE(takesTaps("zekoBtn"));
  waitUntil(part2, zeko2On + 100);
  ASSERT_TRUE(takesTaps("zekoBtn"));
  EXPECT_EQ(ticks(), ticksAtGong);
  EXPECT_EQ(gongs(), 1);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), row.textOn ? 1 : 0.01);

  // Part 3: the cover, then the sky in place of the room.
  h->tap("zekoBtn");
  ASSERT_EQ(part(), 3);
  const double part3 = h->now();
  h->wait(300);
  EXPECT_FALSE(inSky());
  ASSERT_TRUE(waitFor([&] { return inSky(); }, 400));
  EXPECT_DOUBLE_EQ(alphaOf("gp.cover"), 1);
  EXPECT_FALSE(h->find("gp.clr"));
  EXPECT_TRUE(h->find("gp.btns"));
  // The room's loops and the clock fade as the cover goes.
  for (int channel : {3, 4, 5})
    EXPECT_EQ(std::count_if(h->mixer().begin(), h->mixer().end(),
                            [&](const auto& r) {
                              // The mixer's record goes back before this part, so fades from
                              // earlier moments are left out by their time.
                              return r.what == "fadeOut" && r.channel == channel && r.time >= part3;
                            }),
              1)
        << channel;
  ASSERT_TRUE(waitFor([&] { return mixerCount("play", "pg19_swish") == 1; }, 700));
  const double flight = h->now();
  EXPECT_NEAR(flight - part3, 1000, 50);

  // Twelve counts about 7000 / 12 ms apart; after the eleventh the last text and the button.
  waitUntil(flight, 10 * kCount + 100);
  EXPECT_EQ(mixerCount("play", "pg19_count_10"), 1);
  EXPECT_EQ(mixerCount("play", "pg19_count_11"), 0);
  ASSERT_TRUE(waitFor([&] { return mixerCount("play", "pg19_count_11") == 1; }, kCount + 50));
  const double eleventh = h->now();
  EXPECT_EQ(mixerCount("play", "pg19_count_12"), 0);
  // With narration the button waits 1000 + 1500 = 2500 ms after the eleventh count; without it, it
  // opens along with that count.
  const double nxtOn = row.voOn ? 1000 + kTold3 : 0;
  if (row.voOn) {
    waitUntil(eleventh, nxtOn - 100);
    EXPECT_FALSE(takesTaps("nxtBtn"));
    EXPECT_EQ(mixerCount("play", "pg19_forest"), 0);
  }
  waitUntil(eleventh, nxtOn + 100);
  ASSERT_TRUE(takesTaps("nxtBtn"));
  EXPECT_EQ(mixerCount("play", "pg19_forest"), 1);
  waitUntil(flight, 7000 + 700);
  EXPECT_EQ(mixerCount("play", "pg19_count_12"), 1);
  EXPECT_DOUBLE_EQ(alphaOf("gp.sunRays"), 1);
  // An empty group could also have alpha 1, so the bounds show that there are rays to see.
  EXPECT_FALSE(h->find("gp.sunRays")->contentBounds().empty());
  EXPECT_DOUBLE_EQ(alphaOf("gp.text3"), row.textOn ? 1 : 0.01);
  // No room sound and no tick in the sky.
  EXPECT_FALSE(h->platform.audio->isActive(3));
  EXPECT_FALSE(h->platform.audio->isActive(4));
  EXPECT_EQ(ticks(), ticksAtGong);

  // The slow black turn: the sky fades to black and page 20 stands a second later.
  const double tapped = h->now();
  doubleTap("nxtBtn");
  waitUntil(tapped, 900);
  EXPECT_TRUE(inSky());
  ASSERT_TRUE(waitFor([&] { return !inSky(); }, 400));
  EXPECT_NEAR(h->now() - tapped, 1000, 100);
  EXPECT_TRUE(onPage(20));
  h->wait(3000);
  EXPECT_EQ(logged("changePage: no page module pages.page_21"), 0);
}

// Across the three parts the gates are 4000, 3000 and 2500 ms with narration on, against 3500,
// 2000 and 0 with it off. The text row keeps narration on and changes only the expected alphas.
INSTANTIATE_TEST_SUITE_P(Narration, Page19WalkTest,
                         testing::Values(WalkRow{"narrationOn", true, true},
                                         WalkRow{"narrationOff", false, true},
                                         WalkRow{"textOff", true, false}),
                         harness::rowName);

// The order is prepare(), grabLasting(), boot(), which is why open19() is not used here.
TEST_F(Page19Test, AGrabThatOutlastsTheLaunchStillGongsOnce) {
  prepare();
  grabLasting(3);
  boot();
  standIn(20);
  open(19, false);
  ASSERT_TRUE(waitFor([&] { return takesTaps("zekoBtn"); }, 5000));
  h->tap("zekoBtn");
  const double part2 = h->now();
  // The launch at 1 s replaces the grab; the gong follows the next tick.
  ASSERT_TRUE(waitFor([&] { return gongs() == 1; }, 2000));
  // The launch comes at 1000 ms and the next tick up to 600 ms later, so a gong at 1600 is still
  // within the 300 to 1700 allowed.
  EXPECT_NEAR(h->now() - part2, 1000, 700);
  // Waits past the 3 s the grab would have lasted, so that a second gong at its end would be
  // counted.
  h->wait(4000);
  EXPECT_EQ(gongs(), 1);
}

// A fade left over from the page's opening that ended by stopping channels 3 and 4 would silence
// the loops by now.
TEST_F(Page19Test, ThePartOneFadeLeavesTheRoomLoopsThatStartAfterIt) {
  open19(false);
  h->wait(3000);
  EXPECT_TRUE(h->platform.audio->isActive(3));
  EXPECT_TRUE(h->platform.audio->isActive(4));
}

TEST_F(Page19Test, FromPage18NothingPlaysOnTheClockChannelBeforeTheClock) {
  prepare();
  // Page 18 plays its calls on channel 5, which is page 19's clock channel; at 20 s this one would
  // outlast the turn.
  content.writeSound("zeko_cry1.ogg", 20000);
  boot();
  standIn(20);
  open(18, false);
  h->wait(500);
  h->control().changePage(book::PageId(19));
  ASSERT_TRUE(waitFor([&] { return onPage(19); }, 1000));
  // Checked before part 1 begins, because from then on the clock itself keeps the channel busy.
  EXPECT_FALSE(h->platform.audio->isActive(5));
  ASSERT_TRUE(waitFor([&] { return part() == 1; }, 1000));
  EXPECT_EQ(mixerCount("play", "pg19_ticking", 5), 1);
}

TEST_F(Page19Test, ThePanelOpenedJustBeforeTheCoverIsOpaqueLeavesReadWorking) {
  open19(true);
  pages_test::switchNarration(*h, false);
  ASSERT_TRUE(waitFor([&] { return takesTaps("zekoBtn"); }, 5000));
  h->tap("zekoBtn");
  ASSERT_TRUE(waitFor([&] { return takesTaps("zekoBtn"); }, 3000));
  h->tap("zekoBtn");
  // 400 ms lies between the walk's limits for the sky, 300 and 700 ms after the tap, so the panel
  // opens while the cover is coming in.
  h->wait(400);
  h->tapObject("_bmBtn");
  h->wait(800);
  h->tapObject("_touchScreen");
  ASSERT_TRUE(waitFor([&] { return inSky(); }, 2000));
  h->wait(1000);
  h->tapObject("_bmBtn");
  h->wait(800);
  h->tapObject("_read");
  // Narration was switched off at the start of the test, so a true value shows that the tap on
  // _read took effect.
  EXPECT_TRUE(h->gal().isVoOn);
}

TEST_F(Page19Test, LeftMidPartNoTickTimerOrCallRunsOnTheNextPage) {
  open19(false);
  h->wait(1500);  // the hand glides, the clock ticks
  h->control().changePage(book::PageId(20));
  ASSERT_TRUE(waitFor([&] { return onPage(20); }, 1000));
  const long ticksThen = ticks();
  // The walk hears the cage open by 3400 ms at the latest, so 5000 ms more is enough for a
  // leftover timer to show itself.
  h->wait(5000);
  EXPECT_EQ(ticks(), ticksThen);
  EXPECT_EQ(mixerCount("play", "pg19_opencage"), 0);
  EXPECT_EQ(logged("changePage: no page module pages.page_21"), 0);
}

}  // namespace
