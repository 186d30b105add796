#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"
#include "pages/hud_clearance.hpp"

namespace {

constexpr double kNarration = 2000;

// The predators from the topmost down: a tap at the centre of each in this order reaches it,
// since every one above it has been sent back and takes no more taps.
const std::vector<std::string> kPredators = {"gun",  "guy_low", "dog",  "spear", "guy_r", "cat",
                                             "fork", "ferret",  "rat2", "guy_l", "rat1"};

struct WalkRow {
  std::string name;
  bool voOn;
  bool textOn;
  double nestGate;       // ms into part 1 until the nest takes a tap
  double predatorsGate;  // ms into part 2 until the predators take taps
};

const WalkRow kWalkRows[] = {
    {.name = "narration on",
     .voOn = true,
     .textOn = true,
     .nestGate = 1000 + kNarration,
     .predatorsGate = 2000 + kNarration},
    {.name = "narration off", .voOn = false, .textOn = true, .nestGate = 0, .predatorsGate = 1000},
    {.name = "text off",
     .voOn = true,
     .textOn = false,
     .nestGate = 1000 + kNarration,
     .predatorsGate = 2000 + kNarration},
};

struct Page17Test : pages_test::StoryRig {
  void open17(bool voOn, bool textOn = true) {
    content.writeNarration("eng_17_1", kNarration);
    content.writeNarration("eng_17_2", kNarration);
    content.writeSound("pg17_cooing.ogg", 60000);
    content.writeSound("pg17_crickets.ogg", 60000);
    for (const char* sound :
         {"morepork", "nest", "stab", "crowd", "dog1", "dog2", "squeak", "must01", "must02",
          "must03", "cat", "poke1", "poke2", "poke3", "poke4", "poke5"})
      content.writeSound("pg17_" + std::string(sound) + ".ogg", 300);
    content.writeSound("fall1.wav", 300);
    open(17, voOn, textOn);
  }
  // Part 2 with its predators taking taps.
  void toPredators(bool voOn) {
    open17(voOn);
    ASSERT_NE(gateOpensAt("zekoBtn", 4000), -1);
    h->tapObject("zekoBtn");
    ASSERT_TRUE(waitForPart(2, 500));
    ASSERT_NE(gateOpensAt("gun", 5000), -1);
  }
  double xOf(const std::string& name) { return h->find(name)->x; }
  // Wholly beyond an edge of the screen.
  bool offScreen(const std::string& name) {
    platform::Bounds box = h->find(name)->contentBounds();
    const book::Device& d = h->book->device;
    return box.xMax <= 0.5 || box.yMax <= 0.5 || box.xMin >= d.screenWidth - 0.5 ||
           box.yMin >= d.screenHeight - 0.5;
  }
  double yOf(const std::string& name) { return h->find(name)->y; }
  int cooingChannel() {
    for (const auto& record : h->mixer())
      if (record.what == "play" && record.sound.find("pg17_cooing") != std::string::npos)
        return record.channel;
    return 0;
  }
  std::vector<double> onChannel(const std::string& what, int channel) {
    std::vector<double> at;
    for (const auto& record : h->mixer())
      if (record.what == what && record.channel == channel) at.push_back(record.time);
    return at;
  }
};

struct Page17WalkTest : Page17Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page17WalkTest, ReadsTheWholePage) {
  const WalkRow& row = GetParam();
  open17(row.voOn, row.textOn);
  const double part1 = partStart;

  // Part 1: the nest waits for the narration.
  if (row.nestGate > 0) {
    h->tapObject("zekoBtn");
    h->wait(300);
    EXPECT_EQ(part(), 1);
  }
  EXPECT_NEAR(gateOpensAt("zekoBtn", row.nestGate + 500), part1 + row.nestGate, 2 * kFrame);
  waitUntil(partStart, 10500);
  std::vector<double> pork = plays("morepork", 4);
  ASSERT_EQ(pork.size(), 2u);
  EXPECT_NEAR(pork[0] - part1, 5000, 2 * kFrame);
  EXPECT_NEAR(pork[1] - pork[0], 5000, 2 * kFrame);
  EXPECT_EQ(plays("crickets", 3).size(), 1u);
  const int cooing = cooingChannel();
  ASSERT_GE(cooing, 10);

  // The nest tap starts part 2 at once: the predators close in on the shrinking nest scene.
  h->tapObject("zekoBtn");
  ASSERT_TRUE(waitForPart(2, 3 * kFrame));
  auto pred2 = std::dynamic_pointer_cast<platform::Group>(h->find("gp.pred2"));
  ASSERT_TRUE(pred2);
  ASSERT_EQ(pred2->numChildren(), kPredators.size());
  EXPECT_EQ(pred2->children().front()->name, "rat1");
  EXPECT_EQ(pred2->children().back()->name, "gun");

  if (row.predatorsGate > 300) {
    h->wait(row.predatorsGate - 300);
    h->tapObject("gun");
    h->wait(100);
    EXPECT_TRUE(plays("poke").empty());
  }
  EXPECT_NEAR(gateOpensAt("gun", row.predatorsGate + 500), partStart + row.predatorsGate,
              2 * kFrame);
  EXPECT_TRUE(takesTaps("rat1"));
  waitUntil(partStart, 3100);
  EXPECT_DOUBLE_EQ(h->find("gp.scene")->xScale, 0.9);
  EXPECT_DOUBLE_EQ(h->find("gp.text2")->alpha, row.textOn ? 1 : 0.01);
  // The second text comes in above the predators.
  if (row.textOn) {
    EXPECT_GT(pred2->parent()->indexOf(h->find("gp.text2").get()),
              pred2->parent()->indexOf(pred2.get()));
  }

  // "cooing" stays paused from 500 ms into the part, through the narration's duck and its end.
  ASSERT_EQ(onChannel("pause", cooing).size(), 1u);
  EXPECT_NEAR(onChannel("pause", cooing)[0] - partStart, 500, 2 * kFrame);
  waitUntil(partStart, 2000 + kNarration + 2000);
  EXPECT_TRUE(onChannel("resume", cooing).empty());
  EXPECT_EQ(plays("stab").size(), 1u);

  // Ten predators sent back: no turn. Each is back where it came from, beyond the edge.
  for (std::size_t i = 0; i + 1 < kPredators.size(); ++i) h->tapObject(kPredators[i]);
  h->wait(3000);
  EXPECT_EQ(plays("poke").size(), 10u);
  EXPECT_EQ(plays("fall1").size(), 10u);
  for (std::size_t i = 0; i + 1 < kPredators.size(); ++i)
    EXPECT_TRUE(offScreen(kPredators[i])) << kPredators[i];
  EXPECT_EQ(turnsTo(18), 0);

  // The eleventh, tapped twice, counts once: its way back ends, and 500 ms later the page
  // turns, once.
  double tapped = h->now();
  h->tapObject("rat1");
  h->tapObject("rat1");
  ASSERT_TRUE(waitFor([&] { return turnsTo(18) > 0; }, 2000));
  EXPECT_NEAR(h->now() - tapped, 1000, 3 * kFrame);
  h->wait(2000);
  EXPECT_EQ(turnsTo(18), 1);
  EXPECT_EQ(plays("poke").size(), 11u);

  std::vector<std::string> told;
  if (row.voOn) told = {"audio/eng/eng_17_1.ogg", "audio/eng/eng_17_2.ogg"};
  EXPECT_EQ(narrationsPlayed(), told);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page17WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

TEST_F(Page17Test, QuickTapsSendEachPredatorBackWithItsOwnSoundsAndTurnOnce) {
  toPredators(true);
  waitUntil(partStart, 5000);  // every predator has arrived and jiggles
  std::vector<double> tappedAt;
  for (const char* name : {"gun", "guy_low", "dog"}) {
    tappedAt.push_back(h->now());
    h->tapObject(name);
    h->wait(kFrame);
  }
  h->wait(1000);
  std::vector<double> pokes = plays("poke"), aways = plays("fall1");
  ASSERT_EQ(pokes.size(), 3u);
  ASSERT_EQ(aways.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(pokes[i] - tappedAt[i], kFrame, kFrame);
    EXPECT_NEAR(aways[i] - pokes[i], 500, 2 * kFrame);
  }
  for (const char* name : {"gun", "guy_low", "dog"}) EXPECT_TRUE(offScreen(name)) << name;

  // The other eight in quick succession: several returns end after the count is complete,
  // and the page turns once.
  for (std::size_t i = 3; i < kPredators.size(); ++i) h->tapObject(kPredators[i]);
  h->wait(3000);
  EXPECT_EQ(turnsTo(18), 1);
}

// With narration off the predators take taps while they still slide in; a tap then sends the
// predator straight back, and it neither comes in again nor jiggles.
TEST_F(Page17Test, ATapDuringTheSlideInSendsThePredatorStraightBack) {
  toPredators(false);
  EXPECT_LT(h->now() - partStart, 1100);
  h->tapObject("gun");
  h->wait(600);
  const double x = xOf("gun"), y = yOf("gun");
  h->wait(3000);
  EXPECT_DOUBLE_EQ(xOf("gun"), x);
  EXPECT_DOUBLE_EQ(yOf("gun"), y);
  EXPECT_TRUE(offScreen("gun"));
}

// The panel holds the slide-ins and the timers; closed, the predators arrive as before.
TEST_F(Page17Test, ThePanelHoldsTheSlideInsAndTheTimers) {
  open17(false);
  h->tapObject("zekoBtn");
  ASSERT_TRUE(waitForPart(2, 500));
  h->wait(300);
  openPanelFully();
  const double x = xOf("guy_r");
  h->wait(3000);
  EXPECT_DOUBLE_EQ(xOf("guy_r"), x);
  EXPECT_TRUE(plays("stab").empty());
  EXPECT_FALSE(takesTaps("gun"));
  closePanel();
  EXPECT_NE(gateOpensAt("gun", 1500), -1);
  EXPECT_EQ(plays("stab").size(), 1u);
  h->wait(3000);
  EXPECT_FALSE(offScreen("guy_r"));
  EXPECT_LT(xOf("guy_r"), x);
}

struct LeaveRow {
  std::string name;
  // ms after the last of eleven taps (two frames apart); below 0: leave before the
  // predators take taps. The first return ends about 150 ms after the last tap, and the
  // page turns 500 ms later.
  double afterLastTap;
};

struct Page17LeaveTest : Page17Test, testing::WithParamInterface<LeaveRow> {};

TEST_P(Page17LeaveTest, NothingFollowsOnTheNextPage) {
  toPredators(false);
  if (GetParam().afterLastTap >= 0) {
    for (const auto& name : kPredators) h->tapObject(name);
    h->wait(GetParam().afterLastTap);
  }
  leaveTo("cover");
  ASSERT_TRUE(waitFor([&] { return h->gal().pageCur == book::PageId("cover"); }, 3000));
  double left = h->now();
  h->wait(6000);
  for (const char* sound : {"morepork", "fall1", "crowd", "stab"})
    for (double at : plays(sound)) EXPECT_LT(at, left) << sound;
  EXPECT_EQ(turnsTo(18), 0);
}

INSTANTIATE_TEST_SUITE_P(Leaving, Page17LeaveTest,
                         testing::Values(LeaveRow{.name = "in the slide in", .afterLastTap = -1},
                                         LeaveRow{.name = "mid return", .afterLastTap = 100},
                                         LeaveRow{.name = "in the turn", .afterLastTap = 300}),
                         harness::rowName);

// On every screen each predator rests with its centre on the screen and clear of the HUD's
// buttons, so that a tap at its middle, topmost first, sends it back beyond the edge.
struct Page17ScreenTest : Page17Test,
                          testing::WithParamInterface<pages_test::HudClearanceScreen> {};

TEST_P(Page17ScreenTest, ATapAtEachRestingPredatorsCentreSendsItBack) {
  pixelWidth = GetParam().pixelWidth;
  pixelHeight = GetParam().pixelHeight;
  model = GetParam().model;
  toPredators(false);
  waitUntil(partStart, 2600);  // slid in and done jiggling
  const book::Device& d = h->book->device;
  const platform::Bounds screen{d.screenLeft, d.screenTop, d.screenRight, d.screenBottom};
  const auto hud = pages_test::hudButtons(*h);
  for (const std::string& name : kPredators) {
    const platform::Bounds box = h->find(name)->contentBounds();
    const platform::Point centre{box.centerX(), box.centerY()};
    EXPECT_TRUE(screen.contains(centre)) << name;
    for (const platform::Bounds& button : hud)
      EXPECT_FALSE(button.contains(centre)) << name << " rests with its centre under the HUD";
    h->tap(centre.x, centre.y);
    h->wait(600);  // the predator holds the touch for half a second, and is back after it
  }
  for (const std::string& name : kPredators) EXPECT_TRUE(offScreen(name)) << name;
  EXPECT_EQ(plays("poke").size(), kPredators.size());
}

INSTANTIATE_TEST_SUITE_P(Screens, Page17ScreenTest,
                         testing::ValuesIn(pages_test::kHudClearanceScreens), harness::rowName);

}  // namespace
