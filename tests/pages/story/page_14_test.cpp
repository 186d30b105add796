/*
 * Plays page 14 through the test rig, from the tap on the bird, through the pan its take-off sets
 * going, to the tap on the crowd that turns to page 15. The pan is followed by watching the
 * "horizon" layer: its first change of x marks the start, and later moments are worked out from
 * there. Layer positions are recorded before part 2 begins, because some of the pan's targets are
 * offsets from them. Other tests alter the bird's skeleton file before the page opens, hold the
 * panel open in mid-pan, flip the narration switch, or leave the page early.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/object_fields.hpp"
#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

constexpr double kSlack = 80;
constexpr double kTakeOffEvent = 400;  // the stand-in take-off's one event
// Length of the pan in ms. With the take-off's event at 400, the pan ends 2400 ms into part 2.
constexpr double kPan = 2000;

struct Page14Test : pages_test::StoryRig {
  void openPage(bool voOn, bool textOn = true) {
    content.writeNarration("eng_14_1", 3000);
    content.writeNarration("eng_14_2", 2000);
    writeList("p_14", 1000);
    // The walk expects the music to be still playing about 4 s after the crowd's tap, so it is
    // made a full minute long.
    content.writeSound("music1.ogg", 60000);
    writeList("global", 300);
    open(14, voOn, textOn);
  }
  double x(const std::string& layer) { return h->find("gp." + layer)->x; }
  // Failures here don't stop the test: ASSERT macros need a void method, and this one returns the
  // time from which part 2 is measured.
  double toPart2() {
    EXPECT_TRUE(waitFor([&] { return takesTaps("zekoBtn"); }, 5000));
    h->tap("zekoBtn");
    EXPECT_TRUE(waitFor([&] { return part() == 2; }, 100));
    return h->now();
  }
  // The skeleton stays owned by the holder's fields, so the pointer is good only as long as they
  // keep it. It is null when no object of that name is found.
  book::SkeletonObject* spine(const std::string& name) {
    auto holder = h->find(name);
    return holder ? book::fields(*holder).spine.get() : nullptr;
  }
  // The pan's targets as the page's screen gives them.
  std::map<std::string, double> targets(const std::map<std::string, double>& before) {
    const book::Device& d = h->book->device;
    // Horizon, page1 and cloud move by an offset, so `before` must be taken ahead of the pan: a
    // horizon starting at 100 ends at -200. The other layers have fixed ends whatever their start.
    return {{"horizon", before.at("horizon") - 300},
            {"tree", -1200},
            {"page1", before.at("page1") - d.screenWidth},
            {"stump", d.screenCenterX},
            {"crowd", d.screenCenterX - 800},
            {"maori", d.screenRight - 340},
            {"bg2", d.screenRight - 20},
            {"pg2Hill", d.screenRight},
            {"cloud", before.at("cloud") - 400}};
  }
  std::map<std::string, double> places() {
    std::map<std::string, double> at;
    // The same nine names as in targets(), which looks three of them up with at() and would throw
    // if one were missing here.
    for (const char* layer :
         {"horizon", "tree", "page1", "stump", "crowd", "maori", "bg2", "pg2Hill", "cloud"})
      at[layer] = x(layer);
    return at;
  }
};

struct WalkRow {
  std::string name;
  bool voOn, textOn;
  double zekoGate;   // ms into part 1
  // Counted from the pan's end, not from the start of part 2: with narration on, 3000 falls about
  // 400 + 2000 + 3000 = 5400 ms into the part.
  double crowdGate;  // ms after the pan's end
};

const WalkRow kWalkRows[] = {
    {.name = "narration on", .voOn = true, .textOn = true, .zekoGate = 4000, .crowdGate = 3000},
    {.name = "narration off", .voOn = false, .textOn = true, .zekoGate = 0, .crowdGate = 0},
    {.name = "text off", .voOn = false, .textOn = false, .zekoGate = 0, .crowdGate = 0},
};

struct Page14WalkTest : Page14Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page14WalkTest, TheBirdFliesThePicturePansAndTheCrowdTurnsThePage) {
  const WalkRow& row = GetParam();
  openPage(row.voOn, row.textOn);
  double part1 = h->now();
  EXPECT_EQ(h->find("gp.zekos")->parent()->name, "gp.tree");
  EXPECT_EQ(h->find("gp.smoke")->parent()->name, "gp.page1");
  EXPECT_DOUBLE_EQ(alphaOf("gp.pg2Hill"), 0);
  EXPECT_EQ(takesTaps("zekoBtn"), row.zekoGate == 0);
  if (row.zekoGate > 0) {
    waitUntil(part1 + row.zekoGate - 100);
    EXPECT_FALSE(takesTaps("zekoBtn"));
    EXPECT_NEAR(whenHolds([&] { return takesTaps("zekoBtn"); }, 1000) - part1, row.zekoGate,
                kSlack);
  }

  // Part 2: the bird leaves the tree for a layer of its own, keeping its place on screen.
  auto birdBefore = h->find("zeko2")->contentBounds();
  // Bounds and places are both read before the tap, which moves the bird to another parent and
  // sets the pan going.
  auto before = places();
  double part2 = toPart2();
  EXPECT_FALSE(takesTaps("zekoBtn"));
  EXPECT_EQ(h->find("zeko2")->parent()->name, "gp.zeko2");
  EXPECT_NEAR(h->find("zeko2")->contentBounds().centerX(), birdBefore.centerX(), 1);
  EXPECT_NE(playedAt("pg14_nest"), -1);

  // The pan starts at the take-off's event, with the flight.
  double panStart = whenHolds([&] { return x("horizon") != before.at("horizon"); }, 1000);
  EXPECT_NEAR(panStart - part2, kTakeOffEvent, kSlack);
  // Touches during the pan do nothing.
  h->tap(500, 500);
  EXPECT_FALSE(takesTaps("crowdBtn"));

  // After "horiz" every layer stands at its target, the smoke is gone and the bird stopped.
  waitUntil(panStart + kPan + 2 * kFrame);
  for (const auto& [layer, target] : targets(before)) EXPECT_NEAR(x(layer), target, 1e-6) << layer;
  EXPECT_DOUBLE_EQ(alphaOf("gp.pg2Hill"), 1);
  EXPECT_NEAR(playedAt("pg14_flap") - part2, 1250, kSlack);
  EXPECT_FALSE(h->find("gp.smoke"));
  EXPECT_FALSE(spine("zeko2")->removeEL);
  EXPECT_DOUBLE_EQ(h->find("zeko2")->x, h->book->device.screenWidth + 300);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 0);

  // The crowd's button after the telling.
  double panEnd = panStart + kPan;
  if (row.crowdGate > 0) {
    // panEnd is derived from a start that was itself observed, so this check keeps 150 ms clear of
    // the gate, well beyond kSlack.
    waitUntil(panEnd + row.crowdGate - 150);
    EXPECT_FALSE(takesTaps("crowdBtn"));
  }
  // With narration off the button is already live here, so the time measured is about two frames
  // past panEnd, which kSlack has to cover.
  EXPECT_NEAR(whenHolds([&] { return takesTaps("crowdBtn"); }, 4000) - panEnd, row.crowdGate,
              kSlack);
  h->wait(1100);
  // Text that is switched off stands at alpha 0.01, not at 0.
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), row.textOn ? 1 : 0.01);

  // The scroll: applause, the music, and the turn at the crowd's animation's end.
  double tapped = h->now();
  // Two taps in a row must count as one: a single sound, one applause and, later, one turn.
  h->tap("crowdBtn");
  h->tap("crowdBtn");
  h->wait(100);
  EXPECT_EQ(timesPlayed("btn_box"), 1);
  EXPECT_EQ(playsOn(6), std::vector<std::string>{"pg14_applause"});
  EXPECT_EQ(timesPlayed("music1"), 1);
  double turned = whenHolds([&] { return turnsTo(15) > 0; }, 3000);
  EXPECT_NEAR(turned - tapped, 2000, kSlack);
  h->wait(2000);
  EXPECT_EQ(turnsTo(15), 1);
  // The music belongs to more than this page, so the turn must not stop it.
  EXPECT_TRUE(h->book->audiolist.isChannelPlaying({.name = "music1"}));
}

INSTANTIATE_TEST_SUITE_P(Narration, Page14WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

// The take-off of a skeleton file with its event, without one, and of no file at all.
struct TakeOffRow {
  std::string name;
  bool dropEvents, dropFile;
  double panStart;  // ms into part 2
};

// The pan must begin even when the event never comes, only later: at 800 ms without the event and
// at 1000 ms without the file, instead of 400.
const TakeOffRow kTakeOffRows[] = {
    {.name = "with an event", .dropEvents = false, .dropFile = false, .panStart = kTakeOffEvent},
    {.name = "without one", .dropEvents = true, .dropFile = false, .panStart = 800},
    {.name = "no file", .dropEvents = false, .dropFile = true, .panStart = 1000},
};

struct Page14TakeOffTest : Page14Test, testing::WithParamInterface<TakeOffRow> {};

TEST_P(Page14TakeOffTest, ThePanStartsOnceAndEndsWhole) {
  const TakeOffRow& row = GetParam();
  auto file = content.path() / "spineData" / "14_zeko.json";
  if (row.dropFile) std::filesystem::remove(file);
  if (row.dropEvents) {
    nlohmann::json skeleton = nlohmann::json::parse(std::ifstream(file));
    // Only the take-off loses its events; the rest of the skeleton stays as it was.
    skeleton["animations"]["takeOff"].erase("events");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // openPage runs.
    std::ofstream(file) << skeleton.dump();
  }
  openPage(false);
  auto before = places();
  double part2 = toPart2();
  double panStart = whenHolds([&] { return x("horizon") != before.at("horizon"); }, 2000);
  EXPECT_NEAR(panStart - part2, row.panStart, kSlack);
  waitUntil(panStart + kPan + 2 * kFrame);
  for (const auto& [layer, target] : targets(before)) EXPECT_NEAR(x(layer), target, 1e-6) << layer;
  EXPECT_DOUBLE_EQ(h->find("zeko2")->x, h->book->device.screenWidth + 300);
  EXPECT_FALSE(spine("zeko2")->removeEL);
  // Narration is off, so the crowd has no telling to wait for and is live once the pan ends.
  EXPECT_TRUE(takesTaps("crowdBtn"));
  h->wait(3000);
  // A second start of the pan could come after the first has ended, so the sound is counted only
  // after 3 s more.
  EXPECT_EQ(timesPlayed("pg14_cross"), 1);
}

INSTANTIATE_TEST_SUITE_P(Skeletons, Page14TakeOffTest, testing::ValuesIn(kTakeOffRows),
                         harness::rowName);

TEST_F(Page14Test, ThePanelMidPanAndNarrationFlipsNeitherStallNorRepeat) {
  openPage(true);
  h->wait(2000);
  pages_test::switchNarration(*h, false);
  EXPECT_TRUE(takesTaps("zekoBtn"));
  pages_test::switchNarration(*h, true);
  // Taken after the flips but before the tap, while the layers still stand at their starting
  // places.
  auto before = places();
  double part2 = toPart2();
  ASSERT_TRUE(waitFor([&] { return x("horizon") != before.at("horizon"); }, 1000));
  // The panel mid-pan: the pan stands while it is open and ends after it closes.
  h->wait(500);
  holdPanel(1500, [&] {
    double held = x("horizon");
    h->wait(300);
    EXPECT_DOUBLE_EQ(x("horizon"), held);
  });
  // The smoke's removal serves as the sign that the pan has ended.
  ASSERT_TRUE(waitFor([&] { return !h->find("gp.smoke"); }, 3000));
  // The time the panel was open is added to the pan and not swallowed by it: 400 + 2000 + 1500 =
  // 3900 ms at the least.
  EXPECT_GT(h->now() - part2, kTakeOffEvent + kPan + 1500);
  for (const auto& [layer, target] : targets(before)) EXPECT_NEAR(x(layer), target, 1e-6) << layer;
  h->wait(1500);  // part 2's narration is playing
  pages_test::switchNarration(*h, false);
  EXPECT_TRUE(takesTaps("crowdBtn"));
  pages_test::switchNarration(*h, true);
  // Tapped straight after narration is back on, with no wait, so the turn below also shows that
  // the flip did not shut the gate again.
  h->tap("crowdBtn");
  h->wait(4000);
  EXPECT_EQ(turnsTo(15), 1);
  EXPECT_EQ(part(), 2);
}

struct LeaveRow {
  std::string name;
  double after;  // ms into part 2
};

// At 200 ms the event due at 400 is still to come. At 900 ms the pan has run for 500 of its 2000
// ms, and the flap is due at 1250.
const LeaveRow kLeaveRows[] = {{.name = "before the take-off's event", .after = 200},
                               {.name = "mid pan with the flap pending", .after = 900}};

struct Page14LeaveTest : Page14Test, testing::WithParamInterface<LeaveRow> {};

TEST_P(Page14LeaveTest, NothingOfThePageRunsOnTheNextPage) {
  openPage(false);
  toPart2();
  h->wait(GetParam().after);
  auto horizon = h->find("gp.horizon");
  h->control().changePage(book::PageId(std::string("cover")));
  ASSERT_TRUE(
      waitFor([&] { return h->gal().pageCur == book::PageId(std::string("cover")); }, 3000));
  // Read only once the cover is the current page, as the layer may still move while the change is
  // under way. The 3 s that follow outlast what was left of the pan and the flap.
  double held = horizon->x;
  auto soundsBefore = playsOn(0).size();
  h->wait(3000);
  EXPECT_DOUBLE_EQ(horizon->x, held);
  for (std::size_t i = soundsBefore; i < playsOn(0).size(); ++i)
    EXPECT_EQ(playsOn(0)[i].find("pg14_"), std::string::npos) << playsOn(0)[i];
  EXPECT_EQ(turnsTo(15), 0);
}

INSTANTIATE_TEST_SUITE_P(Leaving, Page14LeaveTest, testing::ValuesIn(kLeaveRows), harness::rowName);

}  // namespace
