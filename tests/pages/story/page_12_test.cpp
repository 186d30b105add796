#include <gtest/gtest.h>

#include <cmath>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

using platform::TouchPhase;

constexpr double kSlack = 80;
constexpr int kPanEvents = 34;  // leftward events that pan; the next one ends the pan

// The six layers of the pan and where each one's travel ends.
const char* const kPanned[] = {"smoke", "sky", "men", "tree1", "tree2", "scene"};

struct Page12Test : pages_test::StoryRig {
  void openPage(bool voOn, bool textOn = true, int width = 1024, int height = 768) {
    content.writeNarration("eng_12_1", 3000);
    content.writeNarration("eng_12_2", 2000);
    writeList("p_12", 1000);
    writeList("global", 300);
    pixelWidth = width;
    pixelHeight = height;
    open(12, voOn, textOn);
  }
  platform::GroupPtr layer(const std::string& key) {
    return std::dynamic_pointer_cast<platform::Group>(h->find("gp." + key));
  }
  double x(const std::string& layer) { return h->find("gp." + layer)->x; }
  std::map<std::string, double> places() {
    std::map<std::string, double> at;
    for (const char* layer : kPanned) at[layer] = x(layer);
    return at;
  }
  // Where each layer's travel ends, on this screen.
  std::map<std::string, double> ends() {
    double right = h->book->device.screenRight;
    return {{"smoke", right - 700}, {"sky", -500}, {"men", right - 20},
            {"tree1", -600},        {"tree2", 0},  {"scene", right}};
  }
  // A drag to the left of `events` leftward moves (the "ended" at its last point moves not).
  void dragLeft(int events) { h->drag(1800, 700, 1800 - 10.0 * events, 700, events * kFrame); }
  bool surfaceLive() { return takesTaps("nextPart"); }
};

struct WalkRow {
  std::string name;
  bool voOn, textOn;
  int pixelWidth, pixelHeight;
  double surfaceGate;  // ms into part 1
  double btnGate;      // ms into part 2
};

const WalkRow kWalkRows[] = {
    {.name = "narration on",
     .voOn = true,
     .textOn = true,
     .pixelWidth = 1024,
     .pixelHeight = 768,
     .surfaceGate = 400 + 1000 + 3000,
     .btnGate = 1000 + 2000},
    {.name = "narration off",
     .voOn = false,
     .textOn = true,
     .pixelWidth = 1024,
     .pixelHeight = 768,
     .surfaceGate = 400,
     .btnGate = 2000},
    {.name = "wide screen",
     .voOn = false,
     .textOn = true,
     .pixelWidth = 1920,
     .pixelHeight = 1080,
     .surfaceGate = 400,
     .btnGate = 2000},
    {.name = "text off",
     .voOn = false,
     .textOn = false,
     .pixelWidth = 1024,
     .pixelHeight = 768,
     .surfaceGate = 400,
     .btnGate = 2000},
};

struct Page12WalkTest : Page12Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page12WalkTest, DragsToTheFireAndDousesIt) {
  const WalkRow& row = GetParam();
  openPage(row.voOn, row.textOn, row.pixelWidth, row.pixelHeight);
  double part1 = h->now();
  EXPECT_FALSE(surfaceLive());
  EXPECT_FALSE(h->find("btn1"));
  EXPECT_DOUBLE_EQ(x("sky"), 0);
  EXPECT_DOUBLE_EQ(x("tree1"), 572.5);
  EXPECT_DOUBLE_EQ(x("tree2"), 866.5);
  EXPECT_EQ(h->find("gp.zekos")->parent()->name, "gp.tree1");

  // At 400 ms the far end is built, the men switched off; the surface opens after the telling.
  h->wait(400 + kFrame);
  ASSERT_TRUE(h->find("btn1"));
  EXPECT_FALSE(takesTaps("btn1"));
  EXPECT_FALSE(layer("smoke")->children().empty());
  double sceneRight = x("scene");
  EXPECT_NEAR(sceneRight, 2853 * h->book->device.screenWidth / 2048, 1);
  if (row.surfaceGate > 500) {
    waitUntil(part1 + row.surfaceGate - 100);
    EXPECT_FALSE(surfaceLive());
  }
  double live = whenHolds([&] { return surfaceLive(); }, 5000);
  EXPECT_NEAR(live - part1, std::max(row.surfaceGate, 400 + kFrame), kSlack);
  if (row.voOn) {
    EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 1);
  }

  // 34 leftward events pan every layer 2 % beyond the end of its travel.
  auto start = places();
  auto end = ends();
  dragLeft(kPanEvents);
  EXPECT_EQ(part(), 1);
  for (const char* layer : kPanned)
    EXPECT_NEAR(x(layer), end[layer] - 0.02 * (start[layer] - end[layer]), 0.01) << layer;
  // The 35th ends the pan: part 2, and the surface is gone, so the rest of the drag does nothing.
  auto panned = places();
  finger(TouchPhase::Began, 1000, 700);
  finger(TouchPhase::Moved, 990, 700);
  EXPECT_EQ(part(), 2);
  double part2 = h->now();
  for (double left : {980, 970}) finger(TouchPhase::Moved, left, 700);
  finger(TouchPhase::Ended, 960, 700);
  EXPECT_FALSE(h->find("nextPart"));
  EXPECT_EQ(h->book->plist.registry().count("nextPart"), 0u);
  EXPECT_EQ(places(), panned);

  // Part 2: the fire's sound, the chirps end, and the men come on after the telling or the wait.
  h->wait(100);
  EXPECT_NE(playedAt("pg12_fire"), -1);
  EXPECT_NE(stoppedAt(6), -1);
  waitUntil(part2 + row.btnGate - 150);
  EXPECT_FALSE(takesTaps("btn1"));
  double btnOn = whenHolds([&] { return takesTaps("btn1"); }, 1000);
  EXPECT_NEAR(btnOn - part2, row.btnGate, kSlack);
  h->wait(1500);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), row.textOn ? 1 : 0.01);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), row.textOn ? 0 : 0.01);

  // The douse: one flame out under the rising plume, and the turn at the plume's end.
  double tapped = h->now();
  h->tap("btn1");
  h->tap("btn1");
  EXPECT_EQ(timesPlayed("pg12_douse"), 1);
  EXPECT_DOUBLE_EQ(alphaOf("flame2"), 0);
  h->wait(500);
  EXPECT_GT(h->find("plume")->yScale, 1);
  double turned = whenHolds([&] { return turnsTo(13) > 0; }, 1500);
  EXPECT_NEAR(turned - tapped, 1000, kSlack);
  h->wait(2000);
  EXPECT_EQ(turnsTo(13), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, Page12WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

// One finger's touch on the live surface, phase by phase.
struct Touch {
  TouchPhase phase;
  double x, y;
};

struct DragRow {
  std::string name;
  std::vector<Touch> beforeGate;  // touches while the surface is not yet live
  std::vector<Touch> touches;
  int steps;  // pan steps they make
};

const DragRow kDragRows[] = {
    {.name = "rightward",
     .touches = {{TouchPhase::Began, 200, 700},
                 {TouchPhase::Moved, 400, 700},
                 {TouchPhase::Moved, 600, 700},
                 {TouchPhase::Ended, 800, 700}},
     .steps = 0},
    {.name = "vertical",
     .touches = {{TouchPhase::Began, 900, 200},
                 {TouchPhase::Moved, 900, 500},
                 {TouchPhase::Ended, 900, 900}},
     .steps = 0},
    {.name = "left then ended further left",
     .touches = {{TouchPhase::Began, 900, 700},
                 {TouchPhase::Moved, 880, 700},
                 {TouchPhase::Ended, 860, 700}},
     .steps = 2},
    // The "began" came before the surface listened: the first move sets the last x.
    {.name = "a touch held across the gate",
     .beforeGate = {{TouchPhase::Began, 900, 700}},
     .touches = {{TouchPhase::Moved, 890, 700},
                 {TouchPhase::Moved, 880, 700},
                 {TouchPhase::Ended, 870, 700}},
     .steps = 2},
};

struct Page12DragTest : Page12Test, testing::WithParamInterface<DragRow> {};

TEST_P(Page12DragTest, OnlyLeftwardEventsPan) {
  const DragRow& row = GetParam();
  openPage(false);
  for (const Touch& t : row.beforeGate) finger(t.phase, t.x, t.y);
  ASSERT_TRUE(waitFor([&] { return surfaceLive(); }, 1000));
  double start = x("tree1");
  double step = 0.03 * (start + 600);
  for (const Touch& t : row.touches) finger(t.phase, t.x, t.y);
  EXPECT_NEAR(x("tree1"), start - row.steps * step, 0.01);
  EXPECT_EQ(part(), 1);
}

INSTANTIATE_TEST_SUITE_P(Drags, Page12DragTest, testing::ValuesIn(kDragRows), harness::rowName);

TEST_F(Page12Test, EarlyDragsTapsThePanelAndNarrationFlipsNeitherStallNorRepeat) {
  openPage(true);
  // Before the gate a drag pans nothing.
  h->wait(1000);
  auto start = places();
  dragLeft(10);
  EXPECT_EQ(places(), start);
  // Switching narration off opens the surface at once; on again replays without a second gate.
  pages_test::switchNarration(*h, false);
  EXPECT_TRUE(surfaceLive());
  pages_test::switchNarration(*h, true);
  // Taps on the men as they slide in reach the surface below, which they do not pan.
  dragLeft(10);
  h->tap(h->find("btn1")->contentBounds().centerX(), h->find("btn1")->contentBounds().centerY());
  EXPECT_EQ(timesPlayed("pg12_douse"), 0);
  // The panel mid-drag: the drag goes on after it closes.
  holdPanel(1000);
  dragLeft(kPanEvents - 10);
  EXPECT_EQ(part(), 1);
  dragLeft(3);
  EXPECT_EQ(part(), 2);
  h->wait(500);
  pages_test::switchNarration(*h, false);
  pages_test::switchNarration(*h, true);
  dragLeft(5);
  EXPECT_EQ(part(), 2);
  ASSERT_TRUE(waitFor([&] { return takesTaps("btn1"); }, 3000));
  h->tap("btn1");
  h->wait(3000);
  EXPECT_EQ(turnsTo(13), 1);
}

struct LeaveRow {
  std::string name;
  double after;  // ms into part 1 when the reader leaves
};

const LeaveRow kLeaveRows[] = {{.name = "before the far end is built", .after = 200},
                               {.name = "while the smoke rises", .after = 1500}};

struct Page12LeaveTest : Page12Test, testing::WithParamInterface<LeaveRow> {};

TEST_P(Page12LeaveTest, NothingOfThePageRunsOnTheNextPage) {
  openPage(false);
  h->wait(GetParam().after);
  auto smoke = layer("smoke");
  h->control().changePage(book::PageId(std::string("cover")));
  ASSERT_TRUE(
      waitFor([&] { return h->gal().pageCur == book::PageId(std::string("cover")); }, 3000));
  std::vector<double> puffs;
  for (const auto& puff : smoke->children()) puffs.push_back(puff->y);
  auto soundsBefore = playsOn(0).size();
  h->wait(2000);
  EXPECT_FALSE(h->find("btn1"));
  for (std::size_t i = 0; i < puffs.size(); ++i) EXPECT_EQ(smoke->children()[i]->y, puffs[i]);
  for (std::size_t i = soundsBefore; i < playsOn(0).size(); ++i)
    EXPECT_EQ(playsOn(0)[i].find("pg12_"), std::string::npos) << playsOn(0)[i];
}

INSTANTIATE_TEST_SUITE_P(Leaving, Page12LeaveTest, testing::ValuesIn(kLeaveRows), harness::rowName);

}  // namespace
