#include <gtest/gtest.h>

#include <algorithm>

#include "framework/object_fields.hpp"
#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"
#include "pages/hud_clearance.hpp"
#include "pages/story/page_template.hpp"

namespace {

constexpr double kNarration = 2000;  // each part's narration, ms

// Page 20 opened through the page machine, with narrations and loops of known lengths; the
// page skeleton stands as page 21, so that the turn lands on a page that does nothing.
struct Page20Test : pages_test::StoryRig {
  double part2At = 0;

  Page20Test() { nextStandsAside = false; }
  void beforeStart() override { standIn(21); }

  void open20(bool voOn, bool textOn = true, int width = 1024, int height = 768) {
    content.writeNarration("eng_20_1", kNarration);
    content.writeNarration("eng_20_2", kNarration);
    for (const char* loop : {"forest", "ratIn", "squeak", "downtown", "dogstreet"})
      content.writeSound(std::string("pg20_") + loop + ".ogg", 60000);
    content.writeSound("pg20_tone.ogg", 500);
    pixelWidth = width;
    pixelHeight = height;
    open(20, voOn, textOn);
  }

  // Taps `next` and waits for part 2.
  void toPart2() {
    h->tap("next");
    ASSERT_TRUE(waitFor([&] { return part() == 2; }, 700));
    part2At = h->now();
  }
  bool nextOn() { return h->find("next")->hasTouchListener(); }
  std::string currentAnimation(const std::string& name) {
    auto* spine = book::fields(*h->book->plist.registry().at(name)).spine.get();
    const auto* entry = spine && spine->state ? spine->state->current(0) : nullptr;
    return entry ? entry->name() : "";
  }
  // The channel a page sound last played on, and what the mixer says of it.
  int heldChannel(const std::string& sound) { return loadedChannel(sound).value_or(0); }
  bool sounding(const std::string& sound) {
    int channel = heldChannel(sound);
    return channel > 0 && h->platform.audio->isActive(channel) &&
           h->platform.audio->soundOn(channel) == h->book->audiolist.loaded().at(sound).audio;
  }
  // The mixer's records of one kind on the channel of a sound.
  std::vector<platform::MixerRecord> onChannelOf(const std::string& what,
                                                 const std::string& sound) {
    std::vector<platform::MixerRecord> found;
    for (const auto& record : h->mixer())
      if (record.what == what && record.channel == heldChannel(sound)) found.push_back(record);
    return found;
  }
  bool turnedTo21() { return book::pageIdText(h->gal().pageCur) == "21"; }
};

struct WalkRow {
  std::string name;
  bool voOn;
  int pixelWidth, pixelHeight;
  double gate1;  // ms after part 1 begins until `next` takes a tap
  double gate2;  // likewise after part 2 begins
};

const WalkRow kWalkRows[] = {
    // The narration starts 1000 ms into its part and lasts 2000; part 2 calls it after a
    // 2000 ms wait and opens the button 1000 ms after it ends.
    {.name = "narration on",
     .voOn = true,
     .pixelWidth = 1024,
     .pixelHeight = 768,
     .gate1 = 3000,
     .gate2 = 6000},
    {.name = "narration off",
     .voOn = false,
     .pixelWidth = 1024,
     .pixelHeight = 768,
     .gate1 = 0,
     .gate2 = 3000},
    {.name = "wide screen",
     .voOn = true,
     .pixelWidth = 2436,
     .pixelHeight = 1125,
     .gate1 = 3000,
     .gate2 = 6000},
};

struct Page20WalkTest : Page20Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page20WalkTest, ReadsThePageToTheTurn) {
  const WalkRow& row = GetParam();
  open20(row.voOn, true, row.pixelWidth, row.pixelHeight);
  const book::Device& d = h->book->device;
  auto next = h->find("next");

  // Part 1: the button over the fantail opens when the part has been told.
  if (row.gate1 > 0) {
    waitUntil(part1At, row.gate1 - 100);
    EXPECT_FALSE(nextOn());
  }
  waitUntil(part1At, row.gate1 + 100);
  EXPECT_TRUE(nextOn());
  platform::Bounds square = next->contentBounds();
  EXPECT_NEAR(square.width(), 300, 1e-6);
  EXPECT_NEAR(square.height(), 300, 1e-6);
  EXPECT_GT(square.xMin, d.screenCenterX);  // on the right side
  // A tap beside the square does nothing.
  h->tap(square.xMin - 20, (square.yMin + square.yMax) / 2);
  h->tap(d.screenCenterX, d.screenCenterY);
  h->wait(700);
  EXPECT_EQ(part(), 1);
  EXPECT_TRUE(nextOn());

  // Two taps within the 600 ms: one part 2.
  waitUntil(part1At, std::max(row.gate1, 3000.0) + 200);
  h->tap("next");
  double tapped = h->now();
  h->wait(300);
  h->tap(square.xMin + 150, square.yMin + 150);
  ASSERT_TRUE(waitFor([&] { return part() == 2; }, 400));
  part2At = h->now();
  EXPECT_NEAR(part2At - tapped, 600, 2 * kFrame);

  // The button covers the screen, still off.
  platform::Bounds grown = next->contentBounds();
  EXPECT_NEAR(grown.xMin, 0, 1e-6);
  EXPECT_NEAR(grown.yMin, 0, 1e-6);
  EXPECT_NEAR(grown.xMax, d.screenWidth, 1e-6);
  EXPECT_NEAR(grown.yMax, d.screenHeight, 1e-6);
  EXPECT_FALSE(nextOn());
  h->tap(d.screenCenterX, d.screenCenterY);

  waitUntil(part2At, 1100);
  for (const char* gone : {"gp.bg1", "gp.back1", "gp.branch", "gp.rat"})
    EXPECT_DOUBLE_EQ(alphaOf(gone), 0) << gone;
  EXPECT_DOUBLE_EQ(alphaOf("gp.bg2"), 1);

  waitUntil(part2At, row.gate2 - 100);
  EXPECT_FALSE(nextOn());
  h->tap(d.screenCenterX, d.screenCenterY);
  EXPECT_EQ(part(), 2);
  waitUntil(part2At, row.gate2 + 100);
  EXPECT_TRUE(nextOn());

  // The last tap, anywhere, and a second one: one turn, 600 ms after the first.
  // (Away from the HUD's ribbon and sound button.)
  h->tap(400, d.screenHeight - 400);
  tapped = h->now();
  h->wait(200);
  h->tap(d.screenWidth - 600, 500);
  ASSERT_TRUE(waitFor([&] { return turnedTo21(); }, 500));
  EXPECT_NEAR(h->now() - tapped, 600, 2 * kFrame);
  h->wait(2000);
  EXPECT_TRUE(turnedTo21());
  EXPECT_FALSE(h->gal().part.has_value());
  EXPECT_EQ(book::pageIdText(h->gal().pageLast), "20");
}

INSTANTIATE_TEST_SUITE_P(Screens, Page20WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

TEST_F(Page20Test, TheRatWalksInStopsAndHolds) {
  open20(false);
  auto ratty = h->find("ratty");
  double startX = ratty->x;
  EXPECT_EQ(currentAnimation("ratty"), "walk");
  waitUntil(part1At, 1000);
  EXPECT_NEAR(ratty->x, startX + 150, 10);
  waitUntil(part1At, 2100);
  EXPECT_EQ(currentAnimation("ratty"), "stop");
  EXPECT_DOUBLE_EQ(ratty->x, startX + 300);
  waitUntil(part1At, 4000);
  EXPECT_EQ(currentAnimation("ratty"), "hold1");
  EXPECT_EQ(currentAnimation("fantail"), "loop");
}

TEST_F(Page20Test, TheFantailTakesOffFliesPastTheLeftEdgeAndStops) {
  open20(false);
  auto holder = h->find("fantail");
  auto* bird = book::fields(*holder).spine.get();
  toPart2();
  EXPECT_EQ(currentAnimation("fantail"), "takeOff");
  double startX = holder->localToContent({0, 0}).x;
  ASSERT_TRUE(waitFor([&] { return currentAnimation("fantail") == "fly"; }, 1500));
  double flightAt = h->now();
  EXPECT_NEAR(holder->localToContent({0, 0}).x, startX, 1);
  waitUntil(flightAt, 2400);
  EXPECT_FALSE(holder->removed());
  EXPECT_TRUE(bird->animationIsPlaying);
  waitUntil(flightAt, 2600);
  // Arrived at content x -100: the skeleton stopped and the holder gone from the screen.
  EXPECT_NEAR(holder->x, h->find("gp.fantail")->contentToLocal({-100, 0}).x, 1);
  EXPECT_FALSE(bird->animationIsPlaying);
  EXPECT_TRUE(holder->removed());
  EXPECT_FALSE(h->findOnScreen("fantail"));
}

TEST_F(Page20Test, SoundsOfTheForestGiveWayToTheStreet) {
  open20(false);
  // The forest set rises from silence to 0.5 over 2000 ms, each sound on a free channel.
  for (const char* sound : {"forest", "ratIn", "squeak"}) {
    SCOPED_TRACE(sound);
    EXPECT_GE(heldChannel(sound), book::Audiolist::kFirstFreeChannel);
    EXPECT_TRUE(sounding(sound));
    auto fades = onChannelOf("fade", sound);
    ASSERT_FALSE(fades.empty());
    EXPECT_DOUBLE_EQ(fades.back().value, 0.5);
    EXPECT_DOUBLE_EQ(fades.back().ms, 2000);
  }
  waitUntil(part1At, 2100);
  EXPECT_NEAR(h->platform.audio->volume(heldChannel("forest")), 0.5, 1e-6);
  EXPECT_TRUE(records("play", "pg20_downtown").empty());

  toPart2();
  EXPECT_EQ(records("play", "pg20_fantail").size(), 1u);
  waitUntil(part2At, 400);
  EXPECT_TRUE(records("play", "pg20_tone").empty());
  waitUntil(part2At, 600);
  auto tone = records("play", "pg20_tone");
  ASSERT_EQ(tone.size(), 1u);
  EXPECT_NEAR(tone.front().time - part2At, 500, 2 * kFrame);
  EXPECT_NEAR(h->platform.audio->volume(tone.front().channel), 0.8, 1e-6);

  waitUntil(part2At, 2100);
  for (const char* forest : {"forest", "ratIn", "squeak"}) EXPECT_FALSE(sounding(forest)) << forest;
  for (const char* street : {"downtown", "dogstreet"}) {
    SCOPED_TRACE(street);
    EXPECT_TRUE(sounding(street));
    EXPECT_GE(heldChannel(street), book::Audiolist::kFirstFreeChannel);
    auto fades = onChannelOf("fade", street);
    ASSERT_FALSE(fades.empty());
    EXPECT_DOUBLE_EQ(fades.back().value, 0.5);
    EXPECT_DOUBLE_EQ(fades.back().ms, 3000);
  }
  waitUntil(part2At, 3100);
  EXPECT_NEAR(h->platform.audio->volume(heldChannel("downtown")), 0.5, 1e-6);
  EXPECT_EQ(records("play", "pg20_fantail").size(), 1u);
}

TEST_F(Page20Test, WithTextOffNeitherTextLayerFades) {
  open20(false, false);
  waitUntil(part1At, 1500);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 0.01);
  toPart2();
  waitUntil(part2At, 3500);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 0.01);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), 0.01);
}

TEST_F(Page20Test, TextsSwapWithTheFadeInWaitingForItsTimer) {
  open20(false);
  waitUntil(part1At, 1100);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 1);
  toPart2();
  waitUntil(part2At, 1100);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 0);
  waitUntil(part2At, 1900);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), 0.01);
  waitUntil(part2At, 3100);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), 1);
}

TEST_F(Page20Test, ATapWithinTextOnesFadeInLeavesItOut) {
  open20(false);
  // Narration off: the button is on at once, and the part starts while text 1 still fades in.
  h->tap("next");
  ASSERT_TRUE(waitFor([&] { return part() == 2; }, 700));
  EXPECT_LT(alphaOf("gp.text1"), 1);
  h->wait(1500);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 0);
}

// Where the page is left, and the timer pending then.
struct LeaveRow {
  std::string name;
  bool inPart2;
  double at;  // ms into the part
};

const LeaveRow kLeaveRows[] = {
    {.name = "nxt", .inPart2 = false, .at = 100},
    {.name = "tone", .inPart2 = true, .at = 100},
    {.name = "txt", .inPart2 = true, .at = 1000},
    {.name = "next", .inPart2 = true, .at = 2500},
};

struct Page20LeaveTest : Page20Test, testing::WithParamInterface<LeaveRow> {};

TEST_P(Page20LeaveTest, ThePageLeftDuringATimerRunsNothingOnTheNextPage) {
  const LeaveRow& row = GetParam();
  open20(false);
  auto next = h->find("next");
  auto text2 = h->find("gp.text2");
  double from = part1At;
  if (row.inPart2) {
    toPart2();
    from = part2At;
  }
  if (row.name == "nxt") h->tap("next");
  waitUntil(from, row.at);
  ASSERT_TRUE(h->gal().timerStash().count(row.name)) << row.name;
  std::size_t tones = records("play", "pg20_tone").size();
  double text2Alpha = text2->alpha;
  h->control().changePage(21);
  ASSERT_TRUE(waitFor([&] { return turnedTo21(); }, 1000));
  h->wait(5000);
  EXPECT_TRUE(turnedTo21());
  EXPECT_FALSE(h->gal().part.has_value());  // no part ran on the page skeleton
  EXPECT_FALSE(next->hasTouchListener());
  EXPECT_DOUBLE_EQ(text2->alpha, text2Alpha);
  EXPECT_EQ(records("play", "pg20_tone").size(), tones);
  EXPECT_TRUE(records("play", "eng_20_2").empty());
}

INSTANTIATE_TEST_SUITE_P(Timers, Page20LeaveTest, testing::ValuesIn(kLeaveRows), harness::rowName);

TEST_F(Page20Test, ThePanelHoldsTheFlightAndTheWaitAndBothGoOn) {
  open20(false);
  auto holder = h->find("fantail");
  toPart2();
  h->wait(300);
  h->tapObject("_bmBtn");
  h->wait(800);
  ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Open);
  double x = holder->x;
  h->wait(5000);
  EXPECT_DOUBLE_EQ(holder->x, x);
  EXPECT_FALSE(holder->removed());
  EXPECT_FALSE(nextOn());
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), 0.01);
  h->tapObject("_touchScreen");
  h->wait(300);
  ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Closed);
  ASSERT_TRUE(waitFor([&] { return nextOn(); }, 3000));
  EXPECT_TRUE(holder->removed());
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), 1);
  EXPECT_EQ(part(), 2);
}

TEST_F(Page20Test, NarrationSwitchedInEachPartNeitherStallsNorRunsAPartTwice) {
  open20(true);
  waitUntil(part1At, 1500);
  pages_test::switchNarration(*h, false);
  EXPECT_TRUE(nextOn());
  pages_test::switchNarration(*h, true);
  toPart2();
  waitUntil(part2At, 3500);  // part 2's narration is playing
  pages_test::switchNarration(*h, false);
  h->wait(100);
  pages_test::switchNarration(*h, true);
  waitUntil(part2At, 4700);
  EXPECT_TRUE(nextOn());
  h->tap("next");
  h->wait(100);
  h->tap("next");
  ASSERT_TRUE(waitFor([&] { return turnedTo21(); }, 1000));
  h->wait(3000);
  EXPECT_TRUE(turnedTo21());
  EXPECT_FALSE(h->gal().part.has_value());
}

// On every screen the button over the fantail lies wholly on the screen and clear of the
// HUD's buttons, and a tap at its centre starts part 2.
struct Page20ScreenTest : Page20Test,
                          testing::WithParamInterface<pages_test::HudClearanceScreen> {};

TEST_P(Page20ScreenTest, TheFantailsButtonStandsClearOfTheHud) {
  model = GetParam().model;
  open20(false, true, GetParam().pixelWidth, GetParam().pixelHeight);
  h->wait(100);
  ASSERT_TRUE(nextOn());
  const book::Device& d = h->book->device;
  const platform::Bounds square = h->find("next")->contentBounds();
  EXPECT_GT(square.xMin, d.screenCenterX);  // on the right side
  EXPECT_LE(square.xMax, d.screenRight);
  EXPECT_GE(square.yMin, d.screenTop);
  for (const platform::Bounds& button : pages_test::hudButtons(*h))
    EXPECT_FALSE(pages_test::boundsOverlap(square, button))
        << "the button reaches under the HUD to x " << square.xMax;
  toPart2();
}

INSTANTIATE_TEST_SUITE_P(Screens, Page20ScreenTest,
                         testing::ValuesIn(pages_test::kHudClearanceScreens), harness::rowName);

}  // namespace
