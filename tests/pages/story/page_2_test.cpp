#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "framework/object_fields.hpp"
#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"
#include "pages/story/story_page.hpp"

namespace {

constexpr double kNarration1 = 3000, kNarration2 = 2000;
constexpr double kStepX = 16, kStepY = 6.4;

// The book over its own content with page 2's sounds and narration of known lengths; a
// stand-in page 3 counts the turns onto it.
struct Page2Test : pages_test::StoryRig {
  int turnsToPage3 = 0;

  Page2Test() { nextStandsAside = false; }
  void SetUp() override {
    content.writeNarration("eng_2_1", kNarration1);
    content.writeNarration("eng_2_2", kNarration2);
    for (const char* loop : {"forest", "wind", "drums", "rustle"})
      content.writeSound(std::string("pg2_") + loop + ".ogg", 60000);
    for (int n = 1; n <= 6; ++n) content.writeSound("pg2_swish" + std::to_string(n) + ".ogg", 300);
    content.writeSound("pg2_peck1.ogg", 200);
    content.writeSound("pg2_rattle1.ogg", 200);
    content.writeSound("music1.ogg", 60000);
  }
  // Page 3 counts the turns onto it.
  void beforeStart() override { pages_test::countTurnsOnto(*h, "3", turnsToPage3); }

  // Opens page 2 as the grid does, or after page 1 has started "music1".
  void open2(bool voOn, bool afterPage1 = false) {
    boot();
    if (afterPage1) {
      h->book->audiolist.create({.list = "p_1"});
      h->book->audiolist.play({.name = "music1", .channel = 3, .loop = true});
    }
    open(2, voOn);
  }

  platform::ObjectPtr bird() { return registered("zekoMain"); }

  // Touches posted together are delivered in one frame.
  void touches(const std::vector<std::pair<platform::TouchPhase, double>>& steps) {
    for (const auto& step : steps) {
      platform::TouchPhase phase = step.first;
      double x = bird()->x + step.second, y = bird()->y;
      h->platform.runtime.post([this, phase, x, y] { h->platform.touches.touch(phase, x, y); });
    }
    h->platform.runtime.frame();
  }
  // One swipe along the dive that follows the bird step by step.
  void swipe(int steps) {
    double x = bird()->x, y = bird()->y;
    h->drag(x, y, x + kStepX * steps, y + kStepY * steps, steps * kFrame);
  }

  std::set<std::string> pageLayers() {
    std::set<std::string> names;
    for (const auto& child : h->find("gp.fadeScreen")->parent()->children())
      names.insert(child->name);
    return names;
  }
};

// --- The walk ---------------------------------------------------------------------------

struct WalkRow {
  std::string name;
  bool voOn;
  bool switchOffMidway;  // narration on, switched off while each part's narration plays
};

const WalkRow kWalkRows[] = {
    {.name = "narration on", .voOn = true, .switchOffMidway = false},
    {.name = "narration off", .voOn = false, .switchOffMidway = false},
    {.name = "narration switched off mid-narration", .voOn = true, .switchOffMidway = true},
};

struct Page2WalkTest : Page2Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page2WalkTest, SwipesTheBirdOffEatsTheGrubAndTurns) {
  const WalkRow& row = GetParam();
  open2(row.voOn);
  const book::Device& d = h->book->device;
  const double startX = d.screenCenterX, startY = d.screenCenterY - 100;

  // Part 1: the bird dives among the streaks, the text comes in.
  EXPECT_DOUBLE_EQ(bird()->x, startX);
  EXPECT_DOUBLE_EQ(bird()->rotation, 22);
  EXPECT_EQ(h->find("gp.text1")->parent(), h->find("gp.fadeScreen")->parent());
  h->wait(1100);
  EXPECT_DOUBLE_EQ(h->find("gp.back")->alpha, 1);
  EXPECT_DOUBLE_EQ(h->find("gp.text1")->alpha, 1);
  EXPECT_FALSE(h->find("rainDrop1") == nullptr);

  // The drag comes alive with the narration's end (at once with narration off).
  double dragLive = part1At + (row.voOn ? 1000 + kNarration1 : 0);
  if (row.switchOffMidway) {
    waitUntil(part1At + 2000);
    pages_test::switchNarration(*h, false);
    dragLive = h->now();
  }
  if (dragLive > h->now() + 500) {
    waitUntil(dragLive - 500);
    swipe(4);
    EXPECT_DOUBLE_EQ(bird()->x, startX) << "a swipe before the gate moves nothing";
  }
  waitUntil(dragLive + kFrame);
  ASSERT_TRUE(bird()->hasTouchListener());
  if (row.switchOffMidway) pages_test::switchNarration(*h, true);

  // The swipe along the dive: 32 steps stay short of three quarters, the 33rd crosses.
  swipe(32);
  EXPECT_DOUBLE_EQ(bird()->x, startX + 32 * kStepX);
  EXPECT_NEAR(bird()->y, startY + 32 * kStepY, 1e-9);
  EXPECT_TRUE(bird()->hasTouchListener());
  swipe(1);
  double crossed = h->now() - kFrame;  // the move before the finger's lift
  EXPECT_FALSE(bird()->hasTouchListener());
  EXPECT_EQ(part(), 1);
  ASSERT_TRUE(waitFor([&] { return part() == 2; }, 1000));
  EXPECT_NEAR(h->now() - crossed, 800, 2 * kFrame);
  EXPECT_GT(bird()->x, d.screenWidth);
  double part2At = h->now();

  // The cover fades in over 1 s; "drums" rises over 1000 ms.
  const book::LoadedSound* drums = loaded("drums");
  ASSERT_TRUE(drums && drums->channel);
  EXPECT_TRUE(std::any_of(h->mixer().begin(), h->mixer().end(), [&](const auto& r) {
    return r.what == "fade" && r.channel == *drums->channel && r.ms == 1000;
  }));
  ASSERT_TRUE(waitFor([&] { return h->find("sky") != nullptr; }, 1100));
  double builtAt = h->now();
  EXPECT_NEAR(builtAt - part2At, 1000, 2 * kFrame);

  // At the swap the dive is gone: its skeletons stand, its streaks and swishes stopped.
  EXPECT_FALSE(book::fields(*bird()).spine->removeEL);
  EXPECT_FALSE(h->find("rainDrop1"));
  for (const auto& [key, timer] : h->gal().timerStash()) EXPECT_NE(key.rfind("rain", 0), 0u) << key;
  EXPECT_EQ(pageLayers(), (std::set<std::string>{
                              "gp.bg2", "gp.foliageBck", "gp.backLog", "gp.dapple", "gp.zekoBck",
                              "gp.rays", "gp.log1", "gp.foliageFrnt", "gp.screenL", "gp.screenR",
                              "gp.zekoFrnt", "gp.floor", "gp.text2", "gp.fadeScreen"}));
  EXPECT_EQ(h->find("gp.fadeScreen"), h->find("gp.fadeScreen")->parent()->children().back());
  h->wait(200);
  for (const auto& record : h->mixer()) {
    if (record.what == "play" && (record.channel == 2 || record.channel == 5)) {
      EXPECT_LT(record.time, builtAt);
    }
  }
  EXPECT_FALSE(playRecords("pg2_rustle").empty());
  EXPECT_EQ(playRecords("pg2_rustle").front().channel, 7);

  // The forest floor comes clear, then its text; `btn1` waits for its gate.
  double btnLive = builtAt + (row.voOn ? 1500 + kNarration2 : 2000);
  if (row.switchOffMidway) {
    waitUntil(builtAt + 2500);
    pages_test::switchNarration(*h, false);
    btnLive = h->now() + 2000;
  }
  waitUntil(btnLive - 100);
  EXPECT_FALSE(takesTaps("btn1"));
  h->tap("btn1");
  waitUntil(btnLive + 100);
  EXPECT_TRUE(takesTaps("btn1"));
  waitUntil(builtAt + 2100);
  EXPECT_DOUBLE_EQ(h->find("gp.fadeScreen")->alpha, 0);
  EXPECT_DOUBLE_EQ(h->find("gp.text2")->alpha, 1);
  EXPECT_TRUE(playRecords("pg2_peck1").empty());

  // The meal: its events sound at their times, the grub goes at "rattle1", the page turns at
  // the end of "eat".
  double tapped = h->now();
  h->tap("btn1");
  h->tap("btn1");
  ASSERT_TRUE(waitFor([&] { return turnsToPage3 > 0; }, 2500));
  EXPECT_NEAR(h->now() - tapped, 1600, 3 * kFrame);
  ASSERT_EQ(playRecords("pg2_peck1").size(), 1u);
  ASSERT_EQ(playRecords("pg2_rattle1").size(), 1u);
  EXPECT_NEAR(playRecords("pg2_peck1")[0].time - tapped, 400, 2 * kFrame);
  EXPECT_NEAR(playRecords("pg2_rattle1")[0].time - tapped, 900, 2 * kFrame);
  h->wait(2000);
  EXPECT_EQ(turnsToPage3, 1);
  EXPECT_EQ(book::pageIdText(h->gal().pageCur), "3");
  EXPECT_EQ(playRecords("pg2_peck1").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page2WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

TEST_F(Page2Test, TheGrubGoesAtTheRattleAndTheLoopsPlayAtTheirLevels) {
  open2(false);
  swipe(40);
  ASSERT_TRUE(waitFor([&] { return takesTaps("btn1"); }, 5000));
  // Swishes at 0.4 on channels 2 and 5, the chorus at 0.8.
  std::set<int> swishChannels;
  for (const auto& record : h->mixer())
    if (record.what == "play" && record.sound.find("swish") != std::string::npos)
      swishChannels.insert(record.channel);
  EXPECT_EQ(swishChannels, (std::set<int>{2, 5}));
  for (int n = 1; n <= 6; ++n) {
    if (auto swish = loaded("swish" + std::to_string(n)); swish && swish->volOrig) {
      EXPECT_DOUBLE_EQ(*swish->volOrig, 0.4);
    }
  }
  int chorusHeard = 0;
  for (const auto& call : book::kChorusCalls) {
    if (auto sound = loaded(call); sound && sound->volOrig) {
      EXPECT_DOUBLE_EQ(*sound->volOrig, 0.8) << call;
      ++chorusHeard;
    }
  }
  EXPECT_GT(chorusHeard, 0);

  double tapped = h->now();
  h->tap("btn1");
  waitUntil(tapped + 880);
  EXPECT_DOUBLE_EQ(registered("grub")->alpha, 1);
  waitUntil(tapped + 940);
  EXPECT_DOUBLE_EQ(registered("grub")->alpha, 0);
}

// --- The drag ---------------------------------------------------------------------------

struct DragRow {
  std::string name;
  double startX;  // where the bird stands before the touches; 0: its start
  std::vector<std::pair<platform::TouchPhase, double>> touches;  // finger x from the bird
  double dx, dy;                                                 // the bird's move
};

using platform::TouchPhase;
const DragRow kDragRows[] = {
    {.name = "a right step",
     .startX = 0,
     .touches = {{TouchPhase::Began, 0}, {TouchPhase::Moved, 10}},
     .dx = kStepX,
     .dy = kStepY},
    {.name = "a left step",
     .startX = 0,
     .touches = {{TouchPhase::Began, 0}, {TouchPhase::Moved, -10}},
     .dx = -kStepX,
     .dy = -kStepY},
    {.name = "began alone", .startX = 0, .touches = {{TouchPhase::Began, 0}}, .dx = 0, .dy = 0},
    {.name = "a long move still one step",
     .startX = 0,
     .touches = {{TouchPhase::Began, 0}, {TouchPhase::Moved, 90}},
     .dx = kStepX,
     .dy = kStepY},
};

struct Page2DragTest : Page2Test, testing::WithParamInterface<DragRow> {};

TEST_P(Page2DragTest, EachTouchEventMovesTheBirdOneStepAlongItsLine) {
  const DragRow& row = GetParam();
  open2(false);
  double x = bird()->x, y = bird()->y;
  touches(row.touches);
  EXPECT_DOUBLE_EQ(bird()->x, x + row.dx);
  EXPECT_NEAR(bird()->y, y + row.dy, 1e-9);
  EXPECT_EQ(part(), 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, Page2DragTest, testing::ValuesIn(kDragRows), harness::rowName);

TEST_F(Page2Test, BelowHalfItsWidthTheBirdSpringsBackOnceInTwoSeconds) {
  open2(false);
  const book::Device& d = h->book->device;
  double half = bird()->width() / 2;
  bird()->x = half + kStepX / 2;
  touches({{TouchPhase::Began, 0}, {TouchPhase::Moved, -10}});
  double sprung = h->now();
  h->wait(1000);
  // A second left touch while it springs back starts no second spring.
  bird()->x = half - 40;
  touches({{TouchPhase::Began, 0}, {TouchPhase::Moved, -10}});
  waitUntil(sprung + 2000 + kFrame);
  EXPECT_NEAR(bird()->x, d.screenCenterX, 1e-6);
  EXPECT_NEAR(bird()->y, d.screenCenterY - 100, 1e-6);
  h->wait(500);
  EXPECT_NEAR(bird()->x, d.screenCenterX, 1e-6);
}

TEST_F(Page2Test, TheCrossingLatchesOneFlightAndLaterTouchesDoNothing) {
  open2(false);
  const book::Device& d = h->book->device;
  bird()->x = d.screenWidth * 0.75 - kStepX / 2;
  // Two right touches in one frame: the first crosses, the second starts no second flight.
  touches({{TouchPhase::Began, 0}, {TouchPhase::Moved, 10}, {TouchPhase::Moved, 30}});
  EXPECT_FALSE(bird()->hasTouchListener());
  double x = bird()->x;
  touches({{TouchPhase::Began, 0}, {TouchPhase::Moved, 10}});
  EXPECT_NEAR(bird()->x, x, 40) << "only the flight moves it";
  ASSERT_TRUE(waitFor([&] { return part() == 2; }, 1000));
  h->wait(3000);
  EXPECT_EQ(part(), 2);
  EXPECT_EQ(turnsToPage3, 0);
  EXPECT_EQ(std::count(h->log().begin(), h->log().end(), "changePage: no page after 2"), 0);
}

// --- The carry-over -----------------------------------------------------------------------

TEST_F(Page2Test, MusicFromPage1FadesFromTwoToEightSecondsAndIsFreedAtTheTurn) {
  open2(true, true);
  const book::LoadedSound* music = loaded("music1");
  ASSERT_TRUE(music && music->channel);
  EXPECT_EQ(*music->channel, 3);
  EXPECT_EQ(music->focus, "local");
  EXPECT_TRUE(h->platform.audio->isPlaying(3));
  waitUntil(part1At + 1900);
  EXPECT_TRUE(h->platform.audio->isPlaying(3));
  waitUntil(part1At + 2100);
  EXPECT_TRUE(std::any_of(h->mixer().begin(), h->mixer().end(), [&](const auto& r) {
    return r.what == "fadeOut" && r.channel == 3 && r.ms == 6000 &&
           std::abs(r.time - part1At - 2000) < 2 * kFrame;
  }));
  waitUntil(part1At + 8100);
  EXPECT_FALSE(h->platform.audio->isPlaying(3));
}

TEST_F(Page2Test, LeftBeforeTheFadeTheMusicGoesWithThePage) {
  open2(true, true);
  h->control().changePage(3);
  ASSERT_TRUE(waitFor([&] { return turnsToPage3 == 1; }, 2000));
  h->wait(1500);
  EXPECT_FALSE(h->platform.audio->isActive(3));
}

TEST_F(Page2Test, FromTheGridThereIsNoMusicToFadeOnlyAWarning) {
  open2(true);
  h->wait(2500);
  EXPECT_FALSE(loaded("music1"));
  EXPECT_TRUE(playRecords("music1").empty());
  EXPECT_EQ(std::count(h->log().begin(), h->log().end(),
                       "WARNING! Global music1Not found in audioClip to dispose"),
            1);
}

// --- The meal -----------------------------------------------------------------------------

// A bird whose "loop" is shorter than the mix into "eat": its completion inside the mix turns
// nothing, the turn waits for the end of "eat".
TEST_F(Page2Test, ALoopCompletingInsideTheMixDoesNotTurnThePage) {
  auto file = content.path() / "spineData" / "2b_zeko.json";
  std::ifstream in(file);
  std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  auto at = json.find("\"loop\"");
  ASSERT_NE(at, std::string::npos);
  for (const char* from : {"\"time\": 1.0,", "\"time\": 2.0"}) {
    auto t = json.find(from, at);
    ASSERT_NE(t, std::string::npos);
    json.replace(t, std::string(from).size(),
                 std::string(from) == "\"time\": 1.0," ? "\"time\": 0.1," : "\"time\": 0.2");
  }
  std::ofstream(file) << json;

  open2(false);
  swipe(40);
  ASSERT_TRUE(waitFor([&] { return takesTaps("btn1"); }, 5000));
  // Tapped just before the short loop completes, so that it completes inside the mix.
  double tapped = h->now();
  h->tap("btn1");
  ASSERT_TRUE(waitFor([&] { return turnsToPage3 > 0; }, 2500));
  EXPECT_NEAR(h->now() - tapped, 1600, 3 * kFrame);
}

// --- Bad input ----------------------------------------------------------------------------

TEST_F(Page2Test, ThePanelInTheDragAndTheSwapAndTapsDuringTheMealNeitherStallNorTurnTwice) {
  open2(true);
  waitUntil(part1At + 1000 + kNarration1 + kFrame);
  swipe(10);
  // The panel opened and closed in the drag: the dive goes on.
  h->tapObject("_bmBtn");
  h->wait(1500);
  h->tapObject("_touchScreen");
  h->wait(500);
  swipe(40);
  ASSERT_TRUE(waitFor([&] { return part() == 2; }, 1000));
  // Opened and closed while the cover comes in.
  h->wait(300);
  h->tapObject("_bmBtn");
  h->wait(1500);
  h->tapObject("_touchScreen");
  ASSERT_TRUE(waitFor([&] { return h->find("sky") != nullptr; }, 3000));
  ASSERT_TRUE(waitFor([&] { return takesTaps("btn1"); }, 6000));
  h->tap("btn1");
  h->wait(500);
  h->tap("btn1");
  h->tap(300, 300);
  ASSERT_TRUE(waitFor([&] { return turnsToPage3 > 0; }, 3000));
  h->wait(3000);
  EXPECT_EQ(turnsToPage3, 1);
  EXPECT_EQ(playRecords("pg2_peck1").size(), 1u);
}

TEST_F(Page2Test, LeftDuringTheFlightNothingOfThePageRunsOnTheNext) {
  open2(false);
  swipe(40);
  h->wait(300);
  h->control().changePage(3);
  ASSERT_TRUE(waitFor([&] { return turnsToPage3 == 1; }, 2000));
  double left = h->now();
  h->wait(5000);
  for (const auto& record : h->mixer()) {
    if (record.what == "play") {
      EXPECT_LT(record.time, left) << record.sound;
    }
  }
  EXPECT_FALSE(h->find("sky"));
  EXPECT_EQ(turnsToPage3, 1);
}

}  // namespace
