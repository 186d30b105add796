#include <gtest/gtest.h>

#include <fstream>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

// Page 3 opened from the grid, its sounds and narration of known lengths, and a stand-in
// page 5 that counts the turns onto it; the walk reads on into page 4.
struct Page3Test : pages_test::StoryRig {
  static constexpr double kNarration31 = 3000, kNarration32 = 2000;
  static constexpr double kNarration41 = 2500, kNarration42 = 1500;
  int turnsToPage5 = 0;

  Page3Test() { nextStandsAside = false; }
  void SetUp() override {
    content.writeNarration("eng_3_1", kNarration31);
    content.writeNarration("eng_3_2", kNarration32);
    content.writeNarration("eng_4_1", kNarration41);
    content.writeNarration("eng_4_2", kNarration42);
    writeSounds({"pg3_forest", "pg3_music", "pg3_beach", "pg3_gulls", "pg4_beach", "pg4_appear",
                 "pg4_warriors", "music_out"},
                60000);
    writeSounds({"pg3_conch", "pg3_flap", "pg4_guy1", "pg4_guy2", "pg4_guy3"}, 200);
    for (int n = 1; n <= 6; ++n) content.writeSound("zeko_chirp" + std::to_string(n) + ".ogg", 300);
  }
  void beforeStart() override { pages_test::countTurnsOnto(*h, "5", turnsToPage5); }
};

struct WalkRow {
  std::string name;
  bool voOn;
};

const WalkRow kWalkRows[] = {{.name = "narration on", .voOn = true},
                             {.name = "narration off", .voOn = false}};

struct CanoeWalkTest : Page3Test, testing::WithParamInterface<WalkRow> {};

// Page 3 to page 5: the birds fly off, the view pans to the canoe, the tune carries over into
// page 4, where the hunters rise and sink, and it ends with page 4.
TEST_P(CanoeWalkTest, FromTheHillOverTheBayToTheHunters) {
  const WalkRow& row = GetParam();
  open(3, row.voOn);
  const book::Device& d = h->book->device;

  // Page 3, part 1: the text, and the birds' button after the narration (2000 ms without).
  h->wait(1100);
  EXPECT_DOUBLE_EQ(h->find("gp.text1")->alpha, 1);
  EXPECT_DOUBLE_EQ(registered("canoe")->alpha, 0);
  h->tap("part2Btn");
  const double gate = part1At + (row.voOn ? 1000 + kNarration31 : 0);
  expectGate("btn", row.voOn ? gate : part1At + 2000);
  EXPECT_EQ(part(), 1);
  // The music fades over 12 s, 8000 ms after the narration's end.
  ASSERT_TRUE(waitFor([&] { return !records("fadeOut", "pg3_music").empty(); }, 13000));
  EXPECT_NEAR(records("fadeOut", "pg3_music")[0].time - gate, 8000, 2 * kFrame);
  EXPECT_EQ(records("fadeOut", "pg3_music")[0].ms, 12000);
  const auto calls = playRecords("zeko_chirp");
  ASSERT_FALSE(calls.empty());
  for (const auto& call : calls) EXPECT_EQ(call.channel, 2);

  // Part 2: the birds take off one after the other and leave the scene.
  h->wait(500);
  const double tapped = h->now();
  h->tap("btn");
  ASSERT_TRUE(waitFor([&] { return playRecords("pg3_flap").size() == 2; }, 1000));
  EXPECT_EQ(part(), 2);
  const auto flaps = playRecords("pg3_flap");
  EXPECT_NEAR(flaps[0].time - tapped, 300, 2 * kFrame);
  EXPECT_NEAR(flaps[1].time - tapped, 550, 2 * kFrame);
  waitUntil(tapped + 1600);
  EXPECT_FALSE(registered("zeko1"));
  EXPECT_FALSE(registered("zeko2"));
  EXPECT_FALSE(h->find("zeko1"));
  EXPECT_FALSE(h->find("zeko2"));
  // Taken over by the beach: the music and the forest fade over 3000 ms, the calls end.
  waitUntil(tapped + 3100);
  EXPECT_FALSE(h->platform.audio->isActive(*loadedChannel("music")));
  EXPECT_FALSE(h->platform.audio->isActive(3));
  for (const auto& call : playRecords("zeko_chirp")) EXPECT_LT(call.time, tapped + kFrame);

  // The pan ends 3250 ms after the tap with each layer at its place.
  waitUntil(tapped + 3250 + 2 * kFrame);
  const std::pair<const char*, double> stops[] = {
      {"sparkles", 700}, {"bg1", 300},     {"bg2", 900},   {"bg3", 900},
      {"bg4", 1200},     {"horizon", 700}, {"clouds", 620}};
  for (const auto& [layer, y] : stops) EXPECT_NEAR(h->find(std::string("gp.") + layer)->y, y, 1e-6);
  waitUntil(tapped + 5250 + 3 * kFrame);
  EXPECT_DOUBLE_EQ(registered("canoe")->alpha, 1);
  EXPECT_DOUBLE_EQ(registered("canoe_shad")->alpha, 1);
  EXPECT_DOUBLE_EQ(h->find("gp.text2")->alpha, 1);
  EXPECT_DOUBLE_EQ(h->find("gp.text1")->alpha, 0);

  // The conch at narration 2's end (at once without), the last button 3100 + N / 5000 ms on.
  const double told = row.voOn ? tapped + 3100 + kNarration32 : tapped;
  ASSERT_EQ(playRecords("pg3_conch").size(), 1u);
  EXPECT_NEAR(playRecords("pg3_conch")[0].time - told, kFrame, 2 * kFrame);
  expectGate("part2Btn", row.voOn ? told : tapped + 5000);

  // The last tap: the tune that carries over, the slow black turn.
  h->tap("part2Btn");
  h->tap("part2Btn");
  ASSERT_EQ(playRecords("music_out").size(), 1u);
  const int tune = playRecords("music_out")[0].channel;
  ASSERT_TRUE(waitFor([&] { return onPart(4, 1); }, 5000)) << h->state();
  const double page4At = h->now();
  EXPECT_EQ(book::pageIdText(h->gal().pageLast), "3");
  EXPECT_TRUE(h->platform.audio->isPlaying(tune));
  EXPECT_EQ(loadedChannel("music_out"), tune);
  EXPECT_EQ(loaded("music_out")->focus, "local");
  EXPECT_FALSE(h->find("gull1"));

  // Page 4: the canoe bobs 15 units down and back in 4 s.
  auto canoe = h->find("waka");
  const double floated = canoe->y;
  EXPECT_EQ(takesTaps("waka"), !row.voOn);
  waitUntil(page4At + 2000);
  EXPECT_NEAR(canoe->y, floated + 15, 0.5);
  if (row.voOn) expectGate("waka", page4At + 1000 + kNarration41);
  waitUntil(page4At + 4000);
  EXPECT_NEAR(canoe->y, floated, 0.5);
  EXPECT_TRUE(takesTaps("waka"));
  h->tapObject("waka");
  ASSERT_TRUE(waitFor([&] { return part() == 2; }, 200));
  const double part2At = h->now();
  EXPECT_FALSE(takesTaps("waka"));
  if (row.voOn) expectGate("wL_btn", part2At + 1000 + kNarration42);
  for (const char* button : {"wL_btn", "wM_btn", "wR_btn"}) EXPECT_TRUE(takesTaps(button));

  // The hunters in a free order: the sounds follow the taps, the turn the third sink's end.
  waitUntil(part2At + 5100);
  std::vector<double> tappedAt;
  for (const char* button : {"wR_btn", "wL_btn", "wM_btn"}) {
    h->tapObject(button);
    tappedAt.push_back(h->now());
    h->tapObject(button);
    h->wait(300);
  }
  const auto guys = playRecords("pg4_guy");
  ASSERT_EQ(guys.size(), 3u);
  for (int n = 0; n < 3; ++n) {
    EXPECT_NE(guys[n].sound.find("guy" + std::to_string(n + 1)), std::string::npos);
    EXPECT_EQ(guys[n].channel, 7);
  }
  ASSERT_TRUE(waitFor([&] { return turnsToPage5 > 0; }, 1500));
  EXPECT_NEAR(h->now() - tappedAt[2], 1000, 3 * kFrame);
  h->wait(2000);
  EXPECT_EQ(turnsToPage5, 1);
  EXPECT_FALSE(h->platform.audio->isActive(tune));
  EXPECT_GT(d.screenWidth, 0);
}

INSTANTIATE_TEST_SUITE_P(Narration, CanoeWalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

// --- Page 3's rows ------------------------------------------------------------------------

TEST_F(Page3Test, WithTextOffNoLayerFadesAndEveryTimeIsKept) {
  open(3, false, false);
  h->wait(2100);
  EXPECT_DOUBLE_EQ(h->find("gp.text1")->alpha, 0.01);
  const double tapped = h->now();
  h->tap("btn");
  waitUntil(tapped + 4500);
  EXPECT_DOUBLE_EQ(h->find("gp.text1")->alpha, 0.01);
  EXPECT_DOUBLE_EQ(h->find("gp.text2")->alpha, 0.01);
  EXPECT_NEAR(playRecords("pg3_conch")[0].time - tapped, 0, kFrame);
  expectGate("part2Btn", tapped + 5000);
}

// The slow fade due inside the part's 3000 ms fade would stretch it to 12 s: it is cancelled.
TEST_F(Page3Test, ATapJustBeforeTheMusicsSlowFadeEndsItThreeSecondsLater) {
  open(3, false);
  waitUntil(part1At + 6000);
  const int music = *loadedChannel("music");
  const double tapped = h->now();
  h->tap("btn");
  waitUntil(tapped + 2900);
  EXPECT_TRUE(h->platform.audio->isActive(music));
  waitUntil(tapped + 3000 + 2 * kFrame);
  EXPECT_FALSE(h->platform.audio->isActive(music));
  h->wait(12000);
  for (const auto& record : h->mixer()) EXPECT_NE(record.ms, 12000) << record.what;
}

TEST_F(Page3Test, ATapInTheSlowFadeEndsTheMusicThreeSecondsLater) {
  open(3, false);
  ASSERT_TRUE(waitFor([&] { return !records("fadeOut", "pg3_music").empty(); }, 9000));
  h->wait(2000);
  const int music = *loadedChannel("music");
  ASSERT_TRUE(h->platform.audio->isActive(music));
  const double tapped = h->now();
  h->tap("btn");
  waitUntil(tapped + 2900);
  EXPECT_TRUE(h->platform.audio->isActive(music));
  waitUntil(tapped + 3000 + 2 * kFrame);
  EXPECT_FALSE(h->platform.audio->isActive(music));
}

// A take-off whose two events fall into one update starts one flight per bird.
TEST_F(Page3Test, TwoTakeOffEventsInOneUpdateMakeOneFlight) {
  auto file = content.path() / "spineData" / "3_zeko.json";
  std::ifstream in(file);
  std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string one = "{\n     \"time\": 0.3,\n     \"name\": \"lift\"\n    }";
  auto at = json.find(one);
  ASSERT_NE(at, std::string::npos) << json.substr(json.find("\"events\": ["), 120);
  json.insert(at + one.size(), ",\n    {\n     \"time\": 0.305,\n     \"name\": \"lift\"\n    }");
  std::ofstream(file) << json;

  open(3, false);
  waitUntil(part1At + 2100);
  h->tap("btn");
  h->wait(2000);
  EXPECT_EQ(playRecords("pg3_flap").size(), 2u);
  EXPECT_FALSE(registered("zeko1"));
  EXPECT_FALSE(registered("zeko2"));
}

TEST_F(Page3Test, TapsBeforeEachGateAndInTheBlackTurnDoNothingAndThePanelHoldsThePan) {
  open(3, true);
  h->tap("btn");
  h->tap("part2Btn");
  h->wait(2000);
  h->tap("btn");
  EXPECT_EQ(part(), 1);
  ASSERT_TRUE(waitFor([&] { return takesTaps("btn"); }, 3000));
  h->tap("btn");
  h->wait(1000);
  // The panel stands the pan still; closed again, the pan ends as late as it was held.
  h->tapObject("_bmBtn");
  h->wait(500);
  const double held = h->find("gp.bg2")->y;
  h->wait(2000);
  EXPECT_DOUBLE_EQ(h->find("gp.bg2")->y, held);
  h->tapObject("_touchScreen");
  h->wait(4000);
  EXPECT_NEAR(h->find("gp.bg2")->y, 900, 1e-6);
  ASSERT_TRUE(waitFor([&] { return takesTaps("part2Btn"); }, 6000));
  h->tap("part2Btn");
  h->wait(300);
  h->tap(500, 500);
  h->tap("part2Btn");
  ASSERT_TRUE(waitFor([&] { return onPart(4, 1); }, 5000));
  EXPECT_EQ(playRecords("music_out").size(), 1u);
}

TEST_F(Page3Test, LeftMidFlightNothingOfPage3RunsOnTheNextPage) {
  open(3, false);
  waitUntil(part1At + 2100);
  h->tap("btn");
  h->wait(400);
  h->control().changePage(5);
  ASSERT_TRUE(waitFor([&] { return turnsToPage5 == 1; }, 3000));
  const double left = h->now();
  h->wait(6000);
  for (const auto& record : h->mixer()) {
    if (record.what == "play") {
      EXPECT_LT(record.time, left) << record.sound;
    }
  }
  EXPECT_FALSE(h->platform.audio->isActive(2));
  EXPECT_TRUE(playRecords("music_out").empty());
}

}  // namespace
