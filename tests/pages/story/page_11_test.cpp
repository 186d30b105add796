#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

// Each way in lasts 1.5 s: the stoat comes when the weasel's loop begins, the ferret when the
// stoat's does, and the ferret's own loop begins 4.5 s into part 2.
constexpr double kStoatIn = 1500, kFerretIn = 3000, kFerretLoops = 4500;
constexpr double kSlack = 80;

struct Page11Test : pages_test::StoryRig {
  // Part 1's narration is 3 s long; part 2's `part2Ms`.
  void openPage(bool voOn, double part2Ms = 2000, bool textOn = true) {
    content.writeNarration("eng_11_1", 3000);
    content.writeNarration("eng_11_2", part2Ms);
    writeList("p_11", 1000);
    writeList("global", 300);
    open(11, voOn, textOn);
  }
  // Taps the sky once it takes taps; part 2 has begun when this returns.
  double toPart2() {
    EXPECT_TRUE(waitFor([&] { return takesTaps("cloudBtn"); }, 5000));
    h->tap("cloudBtn");
    EXPECT_TRUE(waitFor([&] { return part() == 2; }, 100));
    return h->now();
  }
  bool buttonsOn() {
    return takesTaps("weaselBtn") && takesTaps("stoatBtn") && takesTaps("ferretBtn");
  }
  bool anyButtonOn() {
    return takesTaps("weaselBtn") || takesTaps("stoatBtn") || takesTaps("ferretBtn");
  }
  std::string currentAnimation(const std::string& animal) {
    auto* spine = h->book->plist.registry().count(animal)
                      ? book::fields(*h->book->plist.registry().at(animal)).spine.get()
                      : nullptr;
    const auto* current = spine && spine->state ? spine->state->current(0) : nullptr;
    return current ? current->name() : "";
  }
};

struct WalkRow {
  std::string name;
  bool voOn;
  double cloudGate;    // ms into part 1 until the sky takes taps
  double buttonsGate;  // ms into part 2 until the animals take taps
};

const WalkRow kWalkRows[] = {
    {.name = "narration on", .voOn = true, .cloudGate = 4000, .buttonsGate = 3000},
    {.name = "narration off", .voOn = false, .cloudGate = 0, .buttonsGate = kFerretLoops},
};

struct Page11WalkTest : Page11Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page11WalkTest, ReadsThePageAndTapsTheAnimalsAway) {
  const WalkRow& row = GetParam();
  openPage(row.voOn);
  double part1 = h->now();
  EXPECT_DOUBLE_EQ(alphaOf("gp.mustelids"), 0);
  EXPECT_FALSE(anyButtonOn());
  EXPECT_EQ(currentAnimation("zeko3"), "pose1_loop1");
  EXPECT_EQ(currentAnimation("weasel"), "");

  // Part 1: the sky takes a tap once the part has been told.
  if (row.cloudGate > 0) {
    waitUntil(part1 + row.cloudGate - 100);
    EXPECT_FALSE(takesTaps("cloudBtn"));
  }
  double cloudOn = whenHolds([&] { return takesTaps("cloudBtn"); }, 5000);
  EXPECT_NEAR(cloudOn - part1, row.cloudGate, kSlack);
  EXPECT_NE(playedAt("pg11_music"), -1);
  h->wait(100);
  for (int channel : {8, 9}) EXPECT_FALSE(playsOn(channel).empty()) << channel;
  if (row.voOn) {
    EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 1);
  }

  double part2 = toPart2();
  EXPECT_FALSE(takesTaps("cloudBtn"));
  EXPECT_NEAR(playedAt("btn_soft1"), part2, kSlack);
  EXPECT_DOUBLE_EQ(alphaOf("gp.mustelids"), 1);

  // The calm calls stop and the alarm starts; the animals come in one by one.
  EXPECT_NE(stoppedAt(2), -1);
  auto calmBefore = playsOn(8).size() + playsOn(9).size();
  h->wait(200);
  EXPECT_EQ(playsOn(8).size() + playsOn(9).size(), calmBefore);
  EXPECT_FALSE(playsOn(7).empty());
  EXPECT_EQ(playsOn(4), std::vector<std::string>{"pg11_must01"});
  EXPECT_EQ(currentAnimation("weasel"), "weaselIn");
  // The first moments of the stoat's and the ferret's sounds and of the live buttons.
  double stoatAt = -1, ferretAt = -1, buttonsAt = -1;
  while (h->now() < part2 + kFerretLoops + 300) {
    double at = h->now() - part2;
    if (stoatAt < 0 && !playsOn(5).empty()) stoatAt = at;
    if (ferretAt < 0 && !playsOn(6).empty()) ferretAt = at;
    if (buttonsAt < 0 && buttonsOn()) buttonsAt = at;
    if (at < kStoatIn - kSlack) {
      EXPECT_EQ(currentAnimation("weasel"), "weaselIn");
    }
    h->wait(kFrame);
  }
  EXPECT_NEAR(stoatAt, kStoatIn, kSlack);
  EXPECT_NEAR(ferretAt, kFerretIn, kSlack);
  EXPECT_EQ(playsOn(5), std::vector<std::string>{"pg11_must02"});
  EXPECT_EQ(playsOn(6), std::vector<std::string>{"pg11_must03"});
  EXPECT_EQ(currentAnimation("ferret"), "loop1");
  // The buttons come on at the narration's end, or when the ferret has come in.
  EXPECT_NEAR(buttonsAt, row.buttonsGate, kSlack);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), 1);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 0);

  // Each tap punches, fades its animal, and pokes 250 ms later with its own number.
  std::vector<double> tapped;
  for (const char* animal : {"stoat", "weasel", "ferret"}) {
    tapped.push_back(h->now());
    h->tap(std::string(animal) + "Btn");
    EXPECT_FALSE(takesTaps(std::string(animal) + "Btn")) << animal;
    h->wait(200);
    EXPECT_GT(alphaOf(animal), 0) << animal;
    h->wait(200);
    // The third fade's end has turned the page: its animals are gone with it.
    if (tapped.size() < 3) {
      EXPECT_DOUBLE_EQ(alphaOf(animal), 0) << animal;
    }
  }
  for (int n = 1; n <= 3; ++n)
    EXPECT_NEAR(playedAt("pg11_poke" + std::to_string(n)) - tapped[n - 1], 250, kSlack) << n;
  EXPECT_EQ(timesPlayed("btn_punch"), 3);
  // The turn came with the third fade's end, 0.25 s after the third tap.
  h->wait(2000);
  EXPECT_EQ(turnsTo(12), 1);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page11WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

TEST_F(Page11Test, TheTurnComesAtTheThirdFadesEndNotAtTheThirdTap) {
  openPage(false);
  toPart2();
  ASSERT_TRUE(waitFor([&] { return buttonsOn(); }, 6000));
  h->tap("weaselBtn");
  h->tap("stoatBtn");
  h->wait(100);
  h->tap("ferretBtn");
  double third = h->now();
  // The third tap's fade is running: no turn yet.
  h->wait(150);
  EXPECT_EQ(turnsTo(12), 0);
  double turned = whenHolds([&] { return turnsTo(12) > 0; }, 1000);
  EXPECT_NEAR(turned - third, 250, kSlack);
}

// The two moments that may switch the buttons on, with the reader's narration switch at its
// start and between them.
struct GateRow {
  std::string name;
  bool voOn;
  double switchAt;  // ms into part 2 when the switch flips; 0: never
  double buttonsAt;
};

// Part 2's narration lasts 6 s here, longer than the chain.
const GateRow kGateRows[] = {
    {.name = "narration on", .voOn = true, .switchAt = 0, .buttonsAt = 7000},
    {.name = "narration off", .voOn = false, .switchAt = 0, .buttonsAt = kFerretLoops},
    {.name = "off then on before the ferret",
     .voOn = false,
     .switchAt = 2000,
     .buttonsAt = kFerretLoops},
    {.name = "on then off after the ferret", .voOn = true, .switchAt = 5000, .buttonsAt = 5000},
};

struct Page11GateTest : Page11Test, testing::WithParamInterface<GateRow> {};

TEST_P(Page11GateTest, TheButtonsComeOnAtTheLaterMoment) {
  const GateRow& row = GetParam();
  openPage(row.voOn, 6000);
  double part2 = toPart2();
  // Off until the switch, and from the switch until their moment.
  for (double check : {row.switchAt, row.buttonsAt}) {
    if (check <= 0) continue;
    waitUntil(part2 + check - 150);
    EXPECT_FALSE(anyButtonOn()) << check;
    if (check == row.switchAt) {
      waitUntil(part2 + row.switchAt);
      pages_test::switchNarration(*h, !row.voOn);
    }
    if (row.buttonsAt <= row.switchAt) break;
  }
  double on = whenHolds([&] { return buttonsOn(); }, 3000);
  EXPECT_NEAR(on - part2, row.buttonsAt, kSlack);
}

INSTANTIATE_TEST_SUITE_P(Switches, Page11GateTest, testing::ValuesIn(kGateRows), harness::rowName);

// The chain with an animal's skeleton lacking its loop, or its file.
struct ChainRow {
  std::string name;
  std::string animal;
  bool dropFile;  // else only its "loop1" goes
  double ferretIn, buttonsAt;
};

const ChainRow kChainRows[] = {
    {.name = "every file whole",
     .animal = "",
     .dropFile = false,
     .ferretIn = kFerretIn,
     .buttonsAt = kFerretLoops},
    {.name = "the stoat lacks its loop",
     .animal = "stoat",
     .dropFile = false,
     .ferretIn = kFerretIn,
     .buttonsAt = kFerretLoops},
    // A holder without its file completes its way in after a second.
    {.name = "no stoat file",
     .animal = "stoat",
     .dropFile = true,
     .ferretIn = 2500,
     .buttonsAt = 4000},
    {.name = "the ferret lacks its loop",
     .animal = "ferret",
     .dropFile = false,
     .ferretIn = kFerretIn,
     .buttonsAt = kFerretLoops},
    {.name = "no ferret file",
     .animal = "ferret",
     .dropFile = true,
     .ferretIn = kFerretIn,
     .buttonsAt = 4000},
};

struct Page11ChainTest : Page11Test, testing::WithParamInterface<ChainRow> {};

TEST_P(Page11ChainTest, EveryEntranceStartsOnceAndTheButtonsComeOn) {
  const ChainRow& row = GetParam();
  if (!row.animal.empty()) {
    auto file = content.path() / "spineData" / ("11_" + row.animal + ".json");
    if (row.dropFile) {
      std::filesystem::remove(file);
    } else {
      nlohmann::json skeleton = nlohmann::json::parse(std::ifstream(file));
      skeleton["animations"].erase("loop1");
      std::ofstream(file) << skeleton.dump();
    }
  }
  openPage(false);
  double part2 = toPart2();
  EXPECT_NEAR(whenHolds([&] { return !playsOn(6).empty(); }, 4000) - part2, row.ferretIn, kSlack);
  EXPECT_NEAR(whenHolds([&] { return buttonsOn(); }, 4000) - part2, row.buttonsAt, kSlack);
  h->wait(3000);
  for (const char* sound : {"pg11_must01", "pg11_must02", "pg11_must03"})
    EXPECT_EQ(timesPlayed(sound), 1) << sound;
}

INSTANTIATE_TEST_SUITE_P(Skeletons, Page11ChainTest, testing::ValuesIn(kChainRows),
                         harness::rowName);

TEST_F(Page11Test, DoubleTapsThePanelAndNarrationFlipsNeitherStallNorCountTwice) {
  openPage(true, 2000);
  h->wait(2000);  // part 1's narration is playing
  pages_test::switchNarration(*h, false);
  EXPECT_TRUE(takesTaps("cloudBtn"));
  pages_test::switchNarration(*h, true);
  // Two taps on the sky in one frame run part 2 once.
  h->tap("cloudBtn");
  h->tap("cloudBtn");
  h->wait(100);
  EXPECT_EQ(part(), 2);
  EXPECT_EQ(timesPlayed("btn_soft1"), 1);

  // The panel held open during the weasel's way in: the animals stand still, and the chain
  // goes on once it has closed.
  holdPanel(3000, [&] { EXPECT_TRUE(playsOn(5).empty()); });
  ASSERT_TRUE(waitFor([&] { return !playsOn(5).empty(); }, 2000));

  // The buttons are live before the ferret has shown: taps during the entrances count.
  ASSERT_TRUE(waitFor([&] { return buttonsOn(); }, 3000));
  h->tap("ferretBtn");
  h->tap("ferretBtn");
  h->wait(kFrame);
  h->tap("weaselBtn");
  h->wait(50);
  pages_test::switchNarration(*h, false);
  pages_test::switchNarration(*h, true);
  h->wait(3000);
  EXPECT_EQ(timesPlayed("btn_punch"), 2);
  EXPECT_EQ(timesPlayed("pg11_poke1"), 1);
  EXPECT_EQ(timesPlayed("pg11_poke2"), 1);
  EXPECT_EQ(timesPlayed("pg11_poke3"), 0);
  // The ferret's arrival switched on only the button still in play.
  EXPECT_TRUE(takesTaps("stoatBtn"));
  EXPECT_FALSE(takesTaps("ferretBtn"));
  EXPECT_FALSE(takesTaps("weaselBtn"));
  h->tap("stoatBtn");
  h->wait(3000);
  EXPECT_EQ(timesPlayed("pg11_poke3"), 1);
  EXPECT_EQ(turnsTo(12), 1);
}

// Leaving the page by the HUD's road home in each part: nothing of the page runs after.
struct LeaveRow {
  std::string name;
  bool inPart2;
};

const LeaveRow kLeaveRows[] = {{.name = "in part 1", .inPart2 = false},
                               {.name = "mid chain with a poke pending", .inPart2 = true}};

struct Page11LeaveTest : Page11Test, testing::WithParamInterface<LeaveRow> {};

TEST_P(Page11LeaveTest, NothingOfThePageRunsOnTheNextPage) {
  openPage(false);
  if (GetParam().inPart2) {
    toPart2();
    h->wait(200);
    ASSERT_TRUE(waitFor([&] { return buttonsOn(); }, 6000));
    h->tap("weaselBtn");
    h->wait(2 * kFrame);
  } else {
    h->wait(500);
  }
  h->control().changePage(book::PageId(std::string("cover")));
  ASSERT_TRUE(
      waitFor([&] { return h->gal().pageCur == book::PageId(std::string("cover")); }, 3000));
  auto soundsBefore = playsOn(0).size();
  auto linesBefore = h->log().size();
  h->wait(6000);
  for (std::size_t i = soundsBefore; i < playsOn(0).size(); ++i)
    EXPECT_EQ(playsOn(0)[i].find("pg11_"), std::string::npos) << playsOn(0)[i];
  EXPECT_EQ(timesPlayed("pg11_poke1"), 0);
  EXPECT_EQ(turnsTo(12), 0);
  for (std::size_t i = linesBefore; i < h->log().size(); ++i)
    EXPECT_EQ(h->log()[i].find("ANIMATION"), std::string::npos) << h->log()[i];
}

INSTANTIATE_TEST_SUITE_P(Leaving, Page11LeaveTest, testing::ValuesIn(kLeaveRows), harness::rowName);

}  // namespace
