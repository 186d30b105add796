#include <gtest/gtest.h>

#include <algorithm>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

constexpr int kBirds = 12;

struct WalkRow {
  std::string name;
  bool voOn;
  bool textOn;
  double birdsGate;  // ms after part 2 begins until the birds take taps
  double touchGate;  // ms after part 3 begins until the last button takes a tap
};

const WalkRow kWalkRows[] = {
    // Part 2's narration starts after 3000 ms and lasts 2000; part 3's after 1500.
    {.name = "narration on", .voOn = true, .textOn = true, .birdsGate = 5000, .touchGate = 3500},
    {.name = "narration off", .voOn = false, .textOn = true, .birdsGate = 0, .touchGate = 0},
    {.name = "text off", .voOn = true, .textOn = false, .birdsGate = 5000, .touchGate = 3500},
};

// The book over its own content with narration files of known lengths, opened on page 1.
struct Page1Test : pages_test::StoryRig {
  int turnsToPage2 = 0;

  Page1Test() { coverFirst = true; }
  void beforeStart() override { pages_test::countTurnsOnto(*h, "2", turnsToPage2); }

  // The walk begins on the cover face, at its START button, with the reader's switches as the
  // book menu leaves them.
  void openFromCover(bool voOn, bool textOn = true) {
    content.writeNarration("eng_1_1", 6000);
    content.writeNarration("eng_1_2", 2000);
    content.writeNarration("eng_1_3", 2000);
    content.writeSound("music1.ogg", 60000);
    boot();
    h->tapObject("start");
    h->gal().isVoOn = voOn;
    h->gal().isTextOn = textOn;
    ASSERT_TRUE(waitFor([&] { return onPart(1, 1); }, 5000)) << h->state();
  }
  double hudAlpha(const std::string& group) { return h->book->bm.groups().at(group)->alpha; }
  int numbersShown() {
    int shown = 0;
    for (int n = 1; n <= kBirds + 1; ++n)
      shown += h->find("zekoNum" + std::to_string(n)) != nullptr;
    return shown;
  }
  bool musicOnChannel3() { return !records("play", "music1", 3).empty(); }
};

struct Page1WalkTest : Page1Test, testing::WithParamInterface<WalkRow> {};

TEST_P(Page1WalkTest, ReadsTheWholePage) {
  const WalkRow& row = GetParam();
  openFromCover(row.voOn, row.textOn);
  const book::Device& d = h->book->device;

  // The page's own bookmark request: the HUD's parts start transparent.
  EXPECT_DOUBLE_EQ(hudAlpha("_bm"), 0);
  EXPECT_DOUBLE_EQ(hudAlpha("_volNav"), 0);
  EXPECT_LT(hudAlpha("_frame"), 1);

  // Part 1: the sepia frame and the title over the brown screen, which fades.
  ASSERT_TRUE(h->find("forest"));
  EXPECT_EQ(h->find("forest")->effect, "filter.sepia");
  EXPECT_DOUBLE_EQ(alphaOf("gp.text1"), 0.01);
  // The title comes in whether or not text is on.
  ASSERT_TRUE(waitFor([&] { return alphaOf("gp.text1") > 0.9; }, 2000));
  ASSERT_TRUE(waitFor([&] { return part() == 2; }, 500));
  double part2 = h->now();

  // The live scene under the capture; the frame is back in the page group in colour.
  EXPECT_TRUE(h->find("sky"));
  EXPECT_EQ(h->find("gp.treesFore")->parent()->name, "pageGroup");
  EXPECT_FALSE(h->find("gp.text1"));
  auto text2 = h->find("gp.text2");
  EXPECT_EQ(text2->parent()->name, "pageGroup");
  EXPECT_DOUBLE_EQ(text2->alpha, 0.01);
  auto box = h->find("part2_txt")->contentBounds();
  EXPECT_NEAR(box.yMax, d.screenBottom - 50, 1);

  // A tap on the frame while the capture fades only shows the ripple.
  h->tap(d.screenCenterX, d.screenCenterY);
  h->wait(1100);
  EXPECT_EQ(part(), 2);
  EXPECT_EQ(numbersShown(), 0);
  EXPECT_FALSE(h->find("gp.grabs"));

  // The birds take taps once the part has been told.
  if (row.birdsGate > 0) {
    h->wait(part2 + row.birdsGate - 100 - h->now());
    EXPECT_FALSE(takesTaps("zekoBtn1"));
    h->wait(200);
  }
  EXPECT_TRUE(takesTaps("zekoBtn1"));
  h->wait(std::max(0.0, part2 + 4100 - h->now()));
  // The frame came in from the start, the ribbon and the sound button with part 2.
  EXPECT_DOUBLE_EQ(hudAlpha("_frame"), 1);
  EXPECT_DOUBLE_EQ(hudAlpha("_bm"), 1);
  EXPECT_DOUBLE_EQ(hudAlpha("_volNav"), 1);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), row.textOn ? 1 : 0.01);

  // Counting: a bird tapped twice counts once.
  for (int n = 1; n <= kBirds; ++n) {
    h->tap("zekoBtn" + std::to_string(n));
    if (n == 1) h->tap("zekoBtn1");
    h->wait(50);
    EXPECT_EQ(numbersShown(), n);
    if (n < kBirds) {
      EXPECT_FALSE(musicOnChannel3());
    }
  }
  EXPECT_TRUE(musicOnChannel3());
  h->wait(900);
  EXPECT_EQ(part(), 2);
  ASSERT_TRUE(waitFor([&] { return part() == 3; }, 200));
  double part3 = h->now();

  // Part 3: the day, the other forest birds and the last text.
  h->wait(1100);
  EXPECT_DOUBLE_EQ(alphaOf("gp.birdsFrnt"), 1);
  EXPECT_DOUBLE_EQ(alphaOf("gp.birdsBck"), 1);
  if (row.touchGate > 0) {
    h->wait(part3 + row.touchGate - 100 - h->now());
    EXPECT_FALSE(takesTaps("touchPlay2"));
    h->wait(200);
  }
  EXPECT_TRUE(takesTaps("touchPlay2"));
  h->wait(std::max(0.0, part3 + 2100 - h->now()));
  EXPECT_DOUBLE_EQ(alphaOf("gp.text3"), row.textOn ? 1 : 0.01);
  EXPECT_DOUBLE_EQ(alphaOf("gp.text2"), row.textOn ? 0 : 0.01);
  h->wait(std::max(0.0, part3 + 2400 - h->now()));
  for (int n = 1; n <= kBirds; ++n) EXPECT_DOUBLE_EQ(alphaOf("zekoNum" + std::to_string(n)), 0);

  // The end: two quick taps, one turn, 600 ms after the first.
  double tappedAt = h->now();
  h->tap("touchPlay2");
  h->wait(100);
  h->tap("touchPlay2");
  ASSERT_TRUE(waitFor([&] { return turnsToPage2 > 0; }, 1000));
  EXPECT_NEAR(h->now() - tappedAt, 600, 40);
  h->wait(2000);
  EXPECT_EQ(turnsToPage2, 1);
  EXPECT_EQ(book::pageIdText(h->gal().pageCur), "2");

  std::vector<std::string> expected;
  if (row.voOn)
    expected = {"audio/eng/eng_1_1.ogg", "audio/eng/eng_1_2.ogg", "audio/eng/eng_1_3.ogg"};
  EXPECT_EQ(narrationsPlayed(), expected);
  // Every HUD request named a group of the HUD.
  for (const auto& line : h->log()) EXPECT_EQ(line.find("adaptBM"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Narration, Page1WalkTest, testing::ValuesIn(kWalkRows), harness::rowName);

TEST_F(Page1Test, NarrationSwitchedAtEveryPartAndThePanelMidCountNeitherStallNorCountTwice) {
  openFromCover(true);
  auto flipNarration = [&] {
    pages_test::switchNarration(*h, false);
    h->wait(100);
    pages_test::switchNarration(*h, true);
  };
  h->wait(1100);  // part 1's narration is playing
  flipNarration();
  ASSERT_TRUE(waitFor([&] { return part() == 2; }, 2000));
  h->wait(3500);  // part 2's narration is playing: switching it off opens the gate
  flipNarration();
  EXPECT_TRUE(takesTaps("zekoBtn1"));

  for (int n = 1; n <= 6; ++n) h->tap("zekoBtn" + std::to_string(n));
  // The navigation panel stands everything still; closing it lets the count go on.
  h->tapObject("_bmBtn");
  h->wait(800);
  ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Open);
  h->wait(3000);
  h->tapObject("_touchScreen");
  h->wait(300);
  ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Closed);
  for (int n = 3; n <= kBirds; ++n) h->tap("zekoBtn" + std::to_string(n));
  h->wait(50);
  EXPECT_EQ(numbersShown(), kBirds);
  ASSERT_TRUE(waitFor([&] { return part() == 3; }, 1100));

  h->wait(2000);  // part 3's narration is playing
  flipNarration();
  EXPECT_TRUE(takesTaps("touchPlay2"));
  h->tap("touchPlay2");
  h->wait(700);
  flipNarration();
  h->wait(3000);
  EXPECT_EQ(turnsToPage2, 1);
  EXPECT_EQ(book::pageIdText(h->gal().pageCur), "2");
}

}  // namespace
