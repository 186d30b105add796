#include <gtest/gtest.h>

#include "framework/object_fields.hpp"
#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

constexpr double kNarration = 2000;
constexpr double kFrame = pages_test::StoryRig::kFrame;

struct WalkRow {
  std::string name;
  bool voOn;
  bool textOn;
  double heartsGate;  // ms into part 1 until the hearts take taps
  double chiefGate;   // ms after the scene change until the chief takes a tap
  double lastGate;    // ms into part 3 until the last tap is taken
};

const WalkRow kWalkRows[] = {
    {.name = "narration on",
     .voOn = true,
     .textOn = true,
     .heartsGate = 1000 + kNarration,
     .chiefGate = 1000 + kNarration,
     .lastGate = 1000 + kNarration},
    // The walk-in starts in the frame after the scene change.
    {.name = "narration off",
     .voOn = false,
     .textOn = true,
     .heartsGate = 0,
     .chiefGate = kFrame,
     .lastGate = 0},
    {.name = "text off",
     .voOn = true,
     .textOn = false,
     .heartsGate = 1000 + kNarration,
     .chiefGate = 1000 + kNarration,
     .lastGate = 1000 + kNarration},
};

struct Page7Test : pages_test::StoryRig {
  void open7(bool voOn, bool textOn = true) {
    for (int part = 1; part <= 3; ++part)
      content.writeNarration("eng_7_" + std::to_string(part), kNarration);
    content.writeSound("pg7_drips.ogg", 60000);
    content.writeSound("pg7_music.ogg", 60000);
    for (const char* sound :
         {"bubble1", "bubble2", "bubble3", "bubble4", "openlid", "chiefIn", "footsteps", "land"})
      content.writeSound("pg7_" + std::string(sound) + ".ogg", 300);
    content.writeSound("fall1.wav", 300);
    open(7, voOn, textOn);
  }
  bool sceneChanged() { return h->find("ground_l") != nullptr; }
  // Taps the four hearts and waits for part 2; false when it never came.
  bool tapHearts() {
    if (waitFor([&] { return takesTaps("h1"); }, 5000) == false) return false;
    for (const char* heart : {"h1", "h2", "h3", "h4"}) {
      h->tapObject(heart);
      h->wait(600);
    }
    return waitForPart(2, 1500);
  }
  // Waits for the scene change; its time, or -1.
  double waitForSceneChange() {
    return waitFor([&] { return sceneChanged(); }, 3000) ? h->now() : -1;
  }
  std::string chiefPlays() {
    auto holder = h->find("chief");
    if (!holder) return "";
    const auto& chief = book::fields(*holder).spine;
    if (!chief || !chief->state || !chief->state->current(0)) return "";
    return chief->state->current(0)->name();
  }
  int channelOf(const std::string& sound) {
    for (const auto& record : h->mixer())
      if (record.what == "play" && record.sound.find(sound) != std::string::npos)
        return record.channel;
    return 0;
  }
  std::vector<std::string> bubbles() {
    std::vector<std::string> heard;
    for (const auto& record : h->mixer())
      if (record.what == "play" && record.sound.find("pg7_bubble") != std::string::npos)
        heard.push_back(record.sound.substr(record.sound.find("bubble"), 7));
    return heard;
  }
  std::size_t indexInPage(const std::string& name) {
    auto object = h->find(name);
    return static_cast<std::size_t>(object->parent()->indexOf(object.get()));
  }
};

struct Page7WalkTest : Page7Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page7WalkTest, ReadsTheWholePage) {
  const WalkRow& row = GetParam();
  open7(row.voOn, row.textOn);
  const double part1 = partStart;
  const book::Device& d = h->book->device;

  // Part 1: the hearts wait for the narration; then a burst at each and the heart shows.
  if (row.heartsGate > 0) {
    h->tapObject("h1");
    h->wait(300);
    EXPECT_TRUE(bubbles().empty());
  }
  EXPECT_NEAR(gateOpensAt("h1", row.heartsGate + 500), part1 + row.heartsGate, 2 * kFrame);
  EXPECT_EQ(h->find("gp.tree")->parent()->name, "gp.moveScreen");
  EXPECT_EQ(h->find("gp.hearts")->parent()->name, "gp.moveScreen");
  double fourth = 0;
  for (const char* heart : {"h3", "h1", "h4", "h2"}) {
    fourth = h->now();
    h->tapObject(heart);
    h->wait(850);  // the burst of 0.5 s, then the heart's fade of 0.25 s
    EXPECT_DOUBLE_EQ(h->find(std::string(heart) + "_heart")->alpha, 1) << heart;
  }
  EXPECT_EQ(bubbles(), (std::vector<std::string>{"bubble1", "bubble2", "bubble3", "bubble4"}));

  // Part 2, 1000 ms after the fourth heart: the canopy slides up under the fade and gives way
  // to the forest floor 2 s later.
  ASSERT_TRUE(waitForPart(2, 500));
  EXPECT_NEAR(partStart - fourth, 1000, 2 * kFrame);
  const double sceneChange = waitForSceneChange();
  ASSERT_GT(sceneChange, 0);
  EXPECT_NEAR(sceneChange - partStart, 2000, 2 * kFrame);
  for (const char* gone : {"gp.moveScreen", "gp.tree", "gp.zekoFrnt", "gp.hearts", "foliage"})
    EXPECT_FALSE(h->findOnScreen(gone)) << gone;
  ASSERT_TRUE(h->findOnScreen("gp.clouds"));
  const double cloudX = h->find("cloud1")->x;
  const double trunkLow = h->find("gp.trunk")->y, groundLow = h->find("gp.ground")->y,
               raysLow = h->find("gp.rays")->y;

  if (row.chiefGate > 500) {
    h->tapObject("chiefBtn");
    h->wait(100);
    EXPECT_TRUE(plays("openlid").empty());
  }
  EXPECT_NEAR(gateOpensAt("chiefBtn", row.chiefGate + 500), sceneChange + row.chiefGate,
              2 * kFrame);
  h->wait(std::max(0.0, sceneChange + 2100 - h->now()));
  EXPECT_NEAR(trunkLow - h->find("gp.trunk")->y, 100, 2);
  EXPECT_NEAR(groundLow - h->find("gp.ground")->y, 50, 1);
  EXPECT_NEAR(raysLow - h->find("gp.rays")->y, 100, 2);
  EXPECT_DOUBLE_EQ(h->find("cloud1")->x, cloudX);
  EXPECT_DOUBLE_EQ(h->find("gp.text2")->alpha, row.textOn ? 1 : 0.01);
  EXPECT_DOUBLE_EQ(h->find("gp.fadeScreen")->alpha, 0);

  // The chief walks in towards the reader, and at the events of his loops moves on to another.
  h->wait(std::max(0.0, sceneChange + 5500 - h->now()));
  auto chief = h->find("chief");
  EXPECT_DOUBLE_EQ(chief->x, d.screenCenterX + 150);
  EXPECT_DOUBLE_EQ(chief->y, d.screenCenterY + 400);
  EXPECT_DOUBLE_EQ(chief->xScale, 1);
  EXPECT_EQ(chiefPlays().rfind("loop", 0), 0u) << chiefPlays();
  EXPECT_EQ(plays("footsteps").size(), 1u);

  // The figure tap: the lid, the chief's sound, the music fading, and "present".
  const int music = channelOf("pg7_music");
  double tapped = h->now();
  h->tapObject("chiefBtn");
  h->tapObject("chiefBtn");
  h->wait(2 * kFrame);
  EXPECT_EQ(chiefPlays(), "present");
  EXPECT_EQ(plays("openlid").size(), 1u);
  EXPECT_EQ(plays("chiefIn").size(), 1u);
  std::vector<double> fades;
  for (const auto& record : h->mixer())
    if (record.what == "fadeOut" && record.channel == music && record.time > part1)
      fades.push_back(record.time);
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_NEAR(fades[0], tapped, 2 * kFrame);
  ASSERT_TRUE(waitForPart(3, 1500));
  EXPECT_NEAR(partStart - tapped, 1000, 3 * kFrame);

  // Part 3: the last tap waits for the narration.
  if (row.lastGate > 0) {
    h->tapObject("chiefBtn2");
    h->wait(300);
    EXPECT_EQ(chiefPlays(), "present");
  }
  EXPECT_NEAR(gateOpensAt("chiefBtn2", row.lastGate + 500), partStart + row.lastGate, 2 * kFrame);
  waitUntil(partStart, 2100);
  EXPECT_DOUBLE_EQ(h->find("gp.text3")->alpha, row.textOn ? 1 : 0.01);
  EXPECT_DOUBLE_EQ(h->find("gp.text2")->alpha, row.textOn ? 0 : 0.01);

  // The last tap: "away", "play2", and at its end "land" and one turn to page 8.
  tapped = h->now();
  h->tapObject("chiefBtn2");
  h->wait(100);
  h->tapObject("chiefBtn2");
  ASSERT_TRUE(waitFor([&] { return turnsTo(8) > 0; }, 2000));
  EXPECT_NEAR(h->now() - tapped, 1000, 3 * kFrame);
  EXPECT_EQ(plays("fall1").size(), 1u);
  ASSERT_EQ(plays("land").size(), 1u);
  h->wait(2000);
  EXPECT_EQ(turnsTo(8), 1);
  EXPECT_EQ(plays("land").size(), 1u);

  std::vector<std::string> told;
  if (row.voOn) told = {"audio/eng/eng_7_1.ogg", "audio/eng/eng_7_2.ogg", "audio/eng/eng_7_3.ogg"};
  EXPECT_EQ(narrationsPlayed(), told);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page7WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

TEST_F(Page7Test, TwoHeartsInOneBurstShowTheNewerOneAndStillCountBoth) {
  open7(false);
  h->tapObject("h1");
  h->wait(200);
  h->tapObject("h2");
  h->wait(1000);
  EXPECT_DOUBLE_EQ(h->find("h1_heart")->alpha, 0);
  EXPECT_DOUBLE_EQ(h->find("h2_heart")->alpha, 1);
  EXPECT_EQ(bubbles(), (std::vector<std::string>{"bubble1", "bubble2"}));
  h->tapObject("h3");
  h->wait(300);
  h->tapObject("h4");
  EXPECT_TRUE(waitForPart(2, 1200));
}

// With narration off part 2's narration completes at the scene change, before the chief sets
// off: a tap in the next frame does nothing, and a tap once he walks leads to part 3.
TEST_F(Page7Test, ATapInTheFrameAfterTheSceneChangeLeavesTheWayToPartThree) {
  open7(false);
  ASSERT_TRUE(tapHearts());
  ASSERT_GT(waitForSceneChange(), 0);
  h->tapObject("chiefBtn");
  h->wait(kFrame);
  EXPECT_TRUE(plays("openlid").empty());
  EXPECT_EQ(chiefPlays(), "walk");
  h->wait(100);
  h->tapObject("chiefBtn");
  EXPECT_TRUE(waitForPart(3, 1500));
}

TEST_F(Page7Test, TextOffStillRaisesTheLastText) {
  open7(false, false);
  ASSERT_TRUE(tapHearts());
  ASSERT_GT(waitForSceneChange(), 0);
  ASSERT_NE(gateOpensAt("chiefBtn", 500), -1);
  h->tapObject("chiefBtn");
  ASSERT_TRUE(waitForPart(3, 1500));
  EXPECT_GT(indexInPage("gp.text3"), indexInPage("gp.text2"));
  EXPECT_GT(indexInPage("gp.text3"), indexInPage("gp.btn"));
  EXPECT_DOUBLE_EQ(h->find("gp.text3")->alpha, 0.01);
}

// Narration switched off while it plays opens each gate at once; switched on again it tells the
// part anew without opening anything twice, and the page goes on to its turn.
TEST_F(Page7Test, NarrationSwitchedInEveryPartNeitherStallsNorRunsTwice) {
  open7(true);
  auto flip = [&] {
    h->wait(1500);  // the part's narration is playing
    pages_test::switchNarration(*h, false);
    h->wait(kFrame);
    pages_test::switchNarration(*h, true);
  };
  flip();
  ASSERT_TRUE(tapHearts());
  ASSERT_GT(waitForSceneChange(), 0);
  flip();
  ASSERT_NE(gateOpensAt("chiefBtn", 500), -1);
  h->tapObject("chiefBtn");
  ASSERT_TRUE(waitForPart(3, 1500));
  flip();
  ASSERT_TRUE(takesTaps("chiefBtn2"));
  h->tapObject("chiefBtn2");
  ASSERT_TRUE(waitFor([&] { return turnsTo(8) > 0; }, 2000));
  h->wait(3000);
  EXPECT_EQ(turnsTo(8), 1);
  EXPECT_EQ(plays("openlid").size(), 1u);
}

// The panel holds the slide, the fade and the timers, the clouds drift on.
TEST_F(Page7Test, ThePanelHoldsTheSlideButNotTheClouds) {
  open7(false);
  ASSERT_TRUE(waitFor([&] { return takesTaps("h1"); }, 500));
  for (const char* heart : {"h1", "h2", "h3", "h4"}) h->tapObject(heart);
  ASSERT_TRUE(waitForPart(2, 1500));
  h->wait(500);
  openPanelFully();
  const double slide = h->find("gp.moveScreen")->y, cloud = h->find("cloud1")->x;
  h->wait(3000);
  EXPECT_DOUBLE_EQ(h->find("gp.moveScreen")->y, slide);
  EXPECT_NE(h->find("cloud1")->x, cloud);
  EXPECT_FALSE(sceneChanged());
  closePanel();
  EXPECT_GT(waitForSceneChange(), 0);
}

struct LeaveRow {
  std::string name;
  int taps;      // 0: leave in the slide; 1: after the chief's tap; 2: after the last
  double after;  // ms after the step before leaving
};

struct Page7LeaveTest : Page7Test, testing::WithParamInterface<LeaveRow> {};

TEST_P(Page7LeaveTest, NothingFollowsOnTheNextPage) {
  const LeaveRow& row = GetParam();
  open7(false);
  ASSERT_TRUE(tapHearts());
  if (row.taps > 0) {
    ASSERT_GT(waitForSceneChange(), 0);
    ASSERT_NE(gateOpensAt("chiefBtn", 500), -1);
    h->tapObject("chiefBtn");
  }
  if (row.taps > 1) {
    ASSERT_TRUE(waitForPart(3, 1500));
    h->tapObject("chiefBtn2");
  }
  h->wait(row.after);
  leaveTo("cover");
  ASSERT_TRUE(waitFor([&] { return h->gal().pageCur == book::PageId("cover"); }, 3000));
  const double left = h->now();
  h->wait(5000);
  for (const char* sound : {"footsteps", "land"})
    for (double at : plays(sound)) EXPECT_LT(at, left) << sound;
  EXPECT_EQ(turnsTo(8), 0);
  EXPECT_FALSE(h->find("ground_l") && row.taps == 0);
  EXPECT_EQ(h->gal().pageCur, book::PageId("cover"));
}

INSTANTIATE_TEST_SUITE_P(Leaving, Page7LeaveTest,
                         testing::Values(LeaveRow{.name = "in the slide", .taps = 0, .after = 1500},
                                         LeaveRow{.name = "in present", .taps = 1, .after = 500},
                                         LeaveRow{.name = "in play2", .taps = 2, .after = 500}),
                         harness::rowName);

}  // namespace
