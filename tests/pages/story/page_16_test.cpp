#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "framework/object_fields.hpp"
#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

constexpr double kGlide = 2000, kLookUp = 1000;  // the hand's glide, the duke's look-up
constexpr double kPlaceEvent = 600, kPlace = 1200;

// Page 16 opened through the page machine, with page 17 stood in to see the turn.
struct Page16Test : pages_test::StoryRig {
  Page16Test() {
    coverFirst = true;
    nextStandsAside = false;
  }
  void open16(bool voOn, double told1 = 3000, double told2 = 2000) {
    content.writeNarration("eng_16_1", told1);
    content.writeNarration("eng_16_2", told2);
    content.writeSound("pg16_music.ogg", 60000);
    boot();
    standIn(17);
    open(16, voOn);
  }
  // A hand whose "place" fires its events at these seconds.
  void handEvents(const std::vector<double>& times) {
    std::ifstream in(content.path() / "spineData" / "16_hand.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto json = nlohmann::json::parse(text);
    auto& events = json["animations"]["place"]["events"];
    events = nlohmann::json::array();
    for (double t : times) events.push_back({{"time", t}, {"name", "plant"}});
    std::ofstream(content.path() / "spineData" / "16_hand.json") << json.dump();
  }

  bool featherShown() {
    auto& duke = *book::fields(*h->find("duke")).spine->skeleton;
    return duke.findSlot("16_hand/featherZeko")->attachment != nullptr;
  }
  bool handGone() { return !h->book->plist.registry().contains("hand") && !h->find("hand"); }
  long narrations(const std::string& name) { return mixerCount("play", "eng/" + name); }
  // Taps the hand once it takes taps; the time of the tap.
  double tapHand() {
    EXPECT_TRUE(waitFor([&] { return takesTaps("handBtn"); }, 10000));
    double at = h->now();
    doubleTap("handBtn");
    return at;
  }
};

struct WalkRow {
  std::string name;
  bool voOn;
};

struct Page16WalkTest : Page16Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page16WalkTest, ReadsTheHandTheFeatherAndTheDukeToTheTurn) {
  const bool voOn = GetParam().voOn;
  const double told1 = 3000, told2 = 2000;
  open16(voOn, told1, told2);
  const double part1 = h->now();
  const book::Device& d = h->book->device;
  EXPECT_FALSE(featherShown());
  EXPECT_EQ(mixerCount("play", "pg16_bg", 3), 1);
  EXPECT_EQ(mixerCount("play", "pg16_music"), 1);

  // The hand glides in and hovers; it takes taps when the part has been told, or with
  // narration off when the duke has looked up at it.
  const double handOn = voOn ? 1000 + told1 : kGlide + kLookUp;
  waitUntil(part1, handOn - 100);
  EXPECT_FALSE(takesTaps("handBtn"));
  EXPECT_NEAR(h->find("hand")->x, d.screenCenterX + 300, 1);
  waitUntil(part1, handOn + 100);
  EXPECT_TRUE(takesTaps("handBtn"));

  // Two taps in one frame: one "place", whose event plants the feather and starts part 2.
  const double tapped = tapHand();
  EXPECT_FALSE(takesTaps("handBtn"));
  EXPECT_EQ(mixerCount("play", "btn_punch"), 1);
  waitUntil(tapped, kPlaceEvent - 100);
  EXPECT_FALSE(featherShown());
  EXPECT_EQ(part(), 1);
  ASSERT_TRUE(waitFor([&] { return part() == 2; }, 300));
  const double event = h->now();
  EXPECT_TRUE(featherShown());
  EXPECT_EQ(mixerCount("play", "pg16_plonk", 5), 1);
  EXPECT_EQ(mixerCount("play", "pg16_applause", 6), 1);

  // The duke takes taps 1000 ms after part 2 has been told; the music gives way to the crowd.
  const double dukeOn = voOn ? 1000 + told2 + 1000 : 1000;
  waitUntil(event, dukeOn - 100);
  EXPECT_FALSE(takesTaps("dukeBtn"));
  EXPECT_EQ(mixerCount("play", "pg16_crowd"), 0);
  waitUntil(event, dukeOn + 100);
  EXPECT_TRUE(takesTaps("dukeBtn"));
  EXPECT_EQ(mixerCount("play", "pg16_crowd"), 1);
  EXPECT_EQ(mixerCount("fadeOut", "pg16_music"), 1);
  ASSERT_TRUE(waitFor([&] { return handGone(); }, 3000));
  EXPECT_FALSE(takesTaps("handBtn"));

  const double dukeTapped = h->now();
  doubleTap("dukeBtn");
  ASSERT_TRUE(waitFor([&] { return onPage(17); }, 1500));
  EXPECT_NEAR(h->now() - dukeTapped, 600, 50);
  h->wait(2000);
  EXPECT_EQ(logged("changePage: no page module pages.page_18"), 0);
  EXPECT_EQ(narrations("eng_16_1"), voOn ? 1 : 0);
  EXPECT_EQ(narrations("eng_16_2"), voOn ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page16WalkTest,
                         testing::Values(WalkRow{"narrationOn", true},
                                         WalkRow{"narrationOff", false}),
                         harness::rowName);

// When the hand takes taps, by the narration switch around the duke's look-up (which ends
// at 3000 ms into part 1).
struct HandRow {
  std::string name;
  bool voOn;
  double told1;
  std::optional<double> switchAt;  // ms into part 1 when the reader flips narration
  double handOn;                   // ms into part 1
};

const HandRow kHandRows[] = {
    {"onLongNarration", true, 3000, std::nullopt, 4000},
    {"onShortNarrationWaitsForTheGlide", true, 500, std::nullopt, kGlide},
    {"off", false, 3000, std::nullopt, kGlide + kLookUp},
    {"offThenOn", false, 3000, 500, kGlide + kLookUp},
    {"onThenOffBeforeTheLookUpEnds", true, 6000, 2500, kGlide + kLookUp},
    {"onThenOffAfterTheLookUpEnded", true, 6000, 3500, 3500},
};

struct Page16HandTest : Page16Test, testing::WithParamInterface<HandRow> {};

TEST_P(Page16HandTest, TheHandComesOnOnceItHasArrivedAndThePartIsTold) {
  const HandRow& row = GetParam();
  open16(row.voOn, row.told1);
  const double part1 = h->now();
  auto offUntil = [&](double at) {
    waitUntil(part1, at - 100);
    EXPECT_FALSE(takesTaps("handBtn")) << at - 100;
  };
  if (row.switchAt) {
    offUntil(std::min(*row.switchAt, row.handOn));
    waitUntil(part1, *row.switchAt);
    pages_test::switchNarration(*h, !row.voOn);
  }
  if (h->now() < part1 + row.handOn - 100) offUntil(row.handOn);
  waitUntil(part1, row.handOn + 100);
  EXPECT_TRUE(takesTaps("handBtn"));
  // Once tapped, nothing brings it on again.
  tapHand();
  h->wait(8000);
  EXPECT_FALSE(takesTaps("handBtn"));
  EXPECT_EQ(part(), 2);
}

INSTANTIATE_TEST_SUITE_P(Narration, Page16HandTest, testing::ValuesIn(kHandRows), harness::rowName);

// "place" with one event, two, or none: part 2 begins once, and the hand leaves at the end.
struct PlaceRow {
  std::string name;
  std::vector<double> events;
  double part2At;  // ms after the tap
};

const PlaceRow kPlaceRows[] = {
    {"oneEvent", {0.6}, kPlaceEvent},
    {"twoEvents", {0.3, 0.9}, 300},
    {"noEvent", {}, kPlace},
};

struct Page16PlaceTest : Page16Test, testing::WithParamInterface<PlaceRow> {};

TEST_P(Page16PlaceTest, PlantsTheFeatherOnceAndTheHandLeaves) {
  const PlaceRow& row = GetParam();
  content.writeNarration("eng_16_1", 1000);
  handEvents(row.events);
  open16(false);
  // Tapped a second after it comes on, "place" ends while the hand bobs back up.
  ASSERT_TRUE(waitFor([&] { return takesTaps("handBtn"); }, 5000));
  h->wait(1000);
  const double tapped = tapHand();
  waitUntil(tapped, row.part2At - 100);
  EXPECT_EQ(part(), 1);
  waitUntil(tapped, row.part2At + 100);
  EXPECT_EQ(part(), 2);
  EXPECT_TRUE(featherShown());
  // At its end the hand leaves at the height it had, and is gone.
  waitUntil(tapped, kPlace + 100);
  const double handY = h->find("hand")->y;
  waitUntil(tapped, kPlace + 1000);
  EXPECT_DOUBLE_EQ(h->find("hand")->y, handY);
  waitUntil(tapped, kPlace + 2200);
  EXPECT_TRUE(handGone());
  EXPECT_EQ(mixerCount("play", "pg16_plonk"), 1);
  EXPECT_EQ(mixerCount("play", "pg16_applause"), 1);
  // One part 2: the duke comes on once, and one tap turns once.
  ASSERT_TRUE(waitFor([&] { return takesTaps("dukeBtn"); }, 3000));
  h->tap("dukeBtn");
  ASSERT_TRUE(waitFor([&] { return onPage(17); }, 1500));
  h->wait(2000);
  EXPECT_EQ(logged("changePage: no page module pages.page_18"), 0);
}

INSTANTIATE_TEST_SUITE_P(Events, Page16PlaceTest, testing::ValuesIn(kPlaceRows), harness::rowName);

TEST_F(Page16Test, ThePanelDuringPlaceHoldsTheHandAndTheFeatherComesOnce) {
  open16(false);
  const double tapped = tapHand();
  waitUntil(tapped, 300);
  h->tapObject("_bmBtn");
  h->wait(2000);
  ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Open);
  EXPECT_EQ(part(), 1);
  h->tapObject("_touchScreen");
  ASSERT_TRUE(waitFor([&] { return part() == 2; }, 1500));
  ASSERT_TRUE(waitFor([&] { return handGone(); }, 4000));
  EXPECT_EQ(mixerCount("play", "pg16_plonk"), 1);
}

TEST_F(Page16Test, LeftInEachPartNothingOfThePageRunsOnTheNext) {
  // Left during the glide.
  open16(false);
  h->wait(1000);
  h->control().changePage(book::PageId(17));
  ASSERT_TRUE(waitFor([&] { return onPage(17); }, 1500));
  h->wait(4000);
  EXPECT_FALSE(h->find("handBtn"));
  EXPECT_EQ(logged("changePage: no page module pages.page_18"), 0);

  // Left in part 2 before the music gives way to the crowd.
  open16(false);
  tapHand();
  ASSERT_TRUE(waitFor([&] { return part() == 2; }, 1500));
  h->control().changePage(book::PageId(17));
  ASSERT_TRUE(waitFor([&] { return onPage(17); }, 1500));
  h->wait(5000);
  EXPECT_EQ(mixerCount("play", "pg16_crowd"), 0);
  EXPECT_EQ(logged("changePage: no page module pages.page_18"), 0);
}

}  // namespace
