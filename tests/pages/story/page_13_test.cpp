/*
 * Plays page 13 through the test rig and checks when its two taps are accepted and what each one
 * sets off. The content is written first and the page opened after it; a tap on "tapper" leads
 * from part 1 to part 2, and a tap on "changePage" turns to page 14. Part 1 ties the bulge of
 * "cloud1" to the alpha of "tether", and part 2 cuts that tie. The tests share one fixture and
 * measure moments from the start of a part, then go on to the panel, narration flips, unknown
 * skeleton events and leaving early.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

// Milliseconds a measured moment may lie to either side of its expected one. The checks that a
// gate is still shut come 100 ms early, just outside this margin.
constexpr double kSlack = 80;

struct Page13Test : pages_test::StoryRig {
  void openPage(bool voOn, bool textOn = true) {
    content.writeNarration("eng_13_1", 3000);
    content.writeNarration("eng_13_2", 2000);
    writeList("p_13", 500);
    writeList("global", 300);
    open(13, voOn, textOn);
  }
  double intensity() { return h->find("cloud1")->effectParams.at("intensity"); }
  double tether() { return h->find("tether")->alpha; }
  // A failed wait is recorded and the test carries on, since googletest's ASSERT macros can't be
  // used in a method that returns a value. The time returned is the zero point for moments in part
  // 2.
  double toPart2() {
    EXPECT_TRUE(waitFor([&] { return takesTaps("tapper"); }, 5000));
    h->tap("tapper");
    EXPECT_TRUE(waitFor([&] { return part() == 2; }, 100));
    return h->now();
  }
  // The move sounds heard so far, in order: "up" or "down".
  std::vector<std::string> moves() {
    std::vector<std::string> heard;
    // The prefix is 9 characters long, so "pg13_movedown" gives "down".
    for (const auto& sound : playsOn(0))
      if (sound.starts_with("pg13_move")) heard.push_back(sound.substr(9));
    return heard;
  }
};

struct WalkRow {
  std::string name;
  bool voOn;
  double tapperGate;  // ms into part 1
  double figureGate;  // ms into part 2
};

// With narration on, each gate is the telling's length plus 1000 ms: 3000 + 1000 in part 1, 2000 +
// 1000 in part 2. A gate of 0 means the target takes taps as soon as its part begins.
const WalkRow kWalkRows[] = {
    {.name = "narration on", .voOn = true, .tapperGate = 4000, .figureGate = 3000},
    {.name = "narration off", .voOn = false, .tapperGate = 0, .figureGate = 0},
};

struct Page13WalkTest : Page13Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page13WalkTest, TheMistSwellsTheFigureComesOutAndTheTapTurns) {
  const WalkRow& row = GetParam();
  openPage(row.voOn);
  double part1 = h->now();
  EXPECT_EQ(takesTaps("tapper"), row.tapperGate == 0);
  EXPECT_EQ(h->find("cloud1")->effect, "filter.bulge");
  EXPECT_DOUBLE_EQ(alphaOf("gp.dudes"), 0);
  EXPECT_FALSE(takesTaps("changePage"));

  // Part 1: the mist's intensity follows the tether's alpha, frame by frame.
  double lowest = 2, highest = 0;
  // The formula alone would also hold for a tether that never moved, so the extremes are kept too:
  // below 1.005 needs an alpha under about 0.17, above 1.025 one over about 0.83. The starting
  // bounds, 2 and 0, lie outside 1 to 1.03, so the first frame replaces both.
  for (int frame = 0; frame < 90; ++frame) {
    h->wait(kFrame);
    EXPECT_NEAR(intensity(), 1 + 0.03 * tether(), 1e-9);
    lowest = std::min(lowest, intensity());
    highest = std::max(highest, intensity());
  }
  EXPECT_LT(lowest, 1.005);
  EXPECT_GT(highest, 1.025);

  if (row.tapperGate > 0) {
    waitUntil(part1 + row.tapperGate - 100);
    EXPECT_FALSE(takesTaps("tapper"));
    double tapperOn = whenHolds([&] { return takesTaps("tapper"); }, 5000);
    EXPECT_NEAR(tapperOn - part1, row.tapperGate, kSlack);
  }
  EXPECT_FALSE(playsOn(3).empty());

  // Part 2: the mist holds its last shape and fades; the figures come in.
  double part2 = toPart2();
  EXPECT_FALSE(takesTaps("tapper"));
  EXPECT_EQ(takesTaps("changePage"), row.figureGate == 0);
  // The tether has to go on changing while the mist does not; this shows that the link is cut, not
  // that the tether came to rest.
  double frozen = intensity();
  double tetherBefore = tether();
  h->wait(500);
  EXPECT_NE(tether(), tetherBefore);
  EXPECT_DOUBLE_EQ(intensity(), frozen);
  h->wait(600);
  EXPECT_DOUBLE_EQ(alphaOf("cloud1"), 0);
  EXPECT_DOUBLE_EQ(alphaOf("gp.dudes"), 1);
  EXPECT_NE(playedAt("pg13_poof"), -1);
  if (row.figureGate > 0) {
    waitUntil(part2 + row.figureGate - 100);
    EXPECT_FALSE(takesTaps("changePage"));
    double figureOn = whenHolds([&] { return takesTaps("changePage"); }, 3000);
    EXPECT_NEAR(figureOn - part2, row.figureGate, kSlack);
  }
  // The rocks, each after a second's pause.
  EXPECT_NEAR(firstPlayOn(4) - part2, 1000, kSlack);

  // The figure loops for a while: a move is heard only where the position changes.
  h->wait(12000);
  auto heard = moves();
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard.front(), "down");
  for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_NE(heard[i], heard[i - 1]) << i;

  // The tap: the figure's last move and the turn 500 ms later.
  double tapped = h->now();
  h->tap("changePage");
  h->tap("changePage");
  EXPECT_EQ(timesPlayed("pg13_zanfer"), 1);
  double turned = whenHolds([&] { return turnsTo(14) > 0; }, 1000);
  EXPECT_NEAR(turned - tapped, 500, kSlack);
  // Counted at the turn, so that the 3 s after it show the figure's loop has stopped as well.
  auto movesAtTurn = moves().size();
  h->wait(3000);
  EXPECT_EQ(turnsTo(14), 1);
  EXPECT_EQ(moves().size(), movesAtTurn);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page13WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

TEST_F(Page13Test, ThePanelHoldsTheMistAndNarrationFlipsOpenEachGateOnce) {
  openPage(true);
  h->wait(300);
  holdPanel(1500, [&] {
    double held = intensity();
    h->wait(500);
    EXPECT_DOUBLE_EQ(intensity(), held);
  });
  h->wait(1000);  // part 1's narration is playing
  // Switching off in mid-telling must open the gate at once, well before its 4000 ms are up.
  pages_test::switchNarration(*h, false);
  EXPECT_TRUE(takesTaps("tapper"));
  pages_test::switchNarration(*h, true);
  toPart2();
  h->wait(1500);
  pages_test::switchNarration(*h, false);
  EXPECT_TRUE(takesTaps("changePage"));
  pages_test::switchNarration(*h, true);
  // A tap away from the figure does nothing now.
  h->tap(100, 100);
  h->wait(1000);
  EXPECT_EQ(part(), 2);
  EXPECT_EQ(turnsTo(14), 0);
}

TEST_F(Page13Test, EventsOtherThanUpAndDownNameNoPosition) {
  auto file = content.path() / "spineData" / "zanfer.json";
  nlohmann::json skeleton = nlohmann::json::parse(std::ifstream(file));
  // A Spine skeleton declares its events by name and its animations refer to them, so the new name
  // is declared as well as used.
  skeleton["events"]["wave"] = nlohmann::json::object();
  // Indexing an animation that has no "events" adds a null entry, and looping over null runs zero
  // times, so such animations need no check.
  for (auto& [name, animation] : skeleton["animations"].items())
    for (auto& event : animation["events"]) event["name"] = "wave";
  std::ofstream(file) << skeleton.dump();
  openPage(false);
  toPart2();
  h->wait(10000);
  EXPECT_TRUE(moves().empty());
  for (const auto& line : h->log()) EXPECT_EQ(line.find("wave"), std::string::npos) << line;
  h->tap("changePage");
  EXPECT_TRUE(waitFor([&] { return turnsTo(14) > 0; }, 1000));
}

struct LeaveRow {
  std::string name;
  bool inPart2;
};

const LeaveRow kLeaveRows[] = {{.name = "in part 1", .inPart2 = false},
                               {.name = "after the tap on the figure", .inPart2 = true}};

struct Page13LeaveTest : Page13Test, testing::WithParamInterface<LeaveRow> {};

TEST_P(Page13LeaveTest, NothingOfThePageRunsOnTheNextPage) {
  openPage(false);
  // Fetched before the page change: these shared pointers keep both objects alive, so they can
  // still be read and altered once the page is gone.
  auto cloud1 = h->find("cloud1");
  auto tether = h->find("tether");
  if (GetParam().inPart2) {
    toPart2();
    h->wait(500);
    h->tap("changePage");
    // The turn is due 500 ms after the tap, so leaving at 100 ms catches it still pending.
    h->wait(100);
  } else {
    h->wait(700);
  }
  h->control().changePage(book::PageId(std::string("cover")));
  ASSERT_TRUE(
      waitFor([&] { return h->gal().pageCur == book::PageId(std::string("cover")); }, 3000));
  auto soundsBefore = playsOn(0).size();
  // The mist's frame listener went with the page: the mist no longer follows the tether.
  double held = cloud1->effectParams.at("intensity");
  // Either choice shifts the alpha by at least 0.4, which would move a mist still following it by
  // at least 0.012.
  tether->alpha = tether->alpha < 0.5 ? 0.9 : 0.1;
  h->wait(3000);
  EXPECT_DOUBLE_EQ(cloud1->effectParams.at("intensity"), held);
  for (std::size_t i = soundsBefore; i < playsOn(0).size(); ++i)
    EXPECT_EQ(playsOn(0)[i].find("pg13_"), std::string::npos) << playsOn(0)[i];
  EXPECT_EQ(turnsTo(14), 0);
}

INSTANTIATE_TEST_SUITE_P(Leaving, Page13LeaveTest, testing::ValuesIn(kLeaveRows), harness::rowName);

}  // namespace
