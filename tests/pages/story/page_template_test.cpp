/*
 * Puts small pages into a booted book, turns to them and checks what the reader would see or hear
 * at set moments. The skeleton and the page helper each take page 1's place before the book
 * starts; the gated page stands as page 1 with the skeleton behind it as page 2. Tests let time
 * pass with the harness's wait, so the order of taps, switches and waits is the timeline under
 * test. The naming of idle animations is checked apart, with plain calls and no book.
 */
#include "pages/story/page_template.hpp"

#include <gtest/gtest.h>

#include "framework/object_fields.hpp"
#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"
#include "pages/story/page_helper.hpp"
#include "pages/story/story_page.hpp"

namespace {

using pages_test::ContentFolder;
using pages_test::optionsFor;

constexpr double kTurn = 1500;  // a turn to a page and its setup are over within this time

std::unique_ptr<book::PageModule> makeTemplate(const book::EngineServices& services) {
  return std::make_unique<book::PageTemplate>(services);
}

// The book with the page skeleton standing as page 1 and shown.
struct TemplateTest : testing::Test {
  harness::BookHarness h{optionsFor(pages_test::kBookAssets)};
  // The module goes in before the turn, because the turn is what looks it up. On return the page
  // is built and set up, and no part has been asked for.
  void SetUp() override {
    pages_test::standAsPage1(h, makeTemplate);
    h.start();
    h.control().changePage(1);
    h.wait(kTurn);
  }
  platform::ObjectPtr layer(const std::string& name) { return h.find(name); }
};

TEST_F(TemplateTest, LoadedAsAPageItShowsItsWhiteBackgroundAndNothingMore) {
  auto bg = h.findOnScreen("bg");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->fill.color.r, 1);
  EXPECT_EQ(bg->fill.color.g, 1);
  EXPECT_EQ(bg->fill.color.b, 1);
  EXPECT_EQ(bg->width(), h.book->device.screenWidth);
  EXPECT_EQ(bg->height(), h.book->device.screenHeight);
  // Three idle seconds show that nothing starts by itself: no part begins, and both text layers
  // keep the 0.01 they are built with.
  h.wait(3000);
  EXPECT_FALSE(h.gal().part.has_value());
  EXPECT_DOUBLE_EQ(layer("gp.text1")->alpha, 0.01);
  EXPECT_DOUBLE_EQ(layer("gp.text2")->alpha, 0.01);
}

TEST_F(TemplateTest, TextLayerStandsInThePageGroupAtTheBottomCentre) {
  const book::Device& d = h.book->device;
  for (int m : {1, 2}) {
    auto text = layer("gp.text" + std::to_string(m));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->parent()->name, "pageGroup");
    EXPECT_DOUBLE_EQ(text->alpha, 0.01);
    // The bounds are in content coordinates, so the check holds whatever groups the text sits in:
    // its lower edge lies 50 units above the screen's bottom, give or take one.
    auto box = h.find("part" + std::to_string(m) + "_txt")->contentBounds();
    EXPECT_NEAR(box.yMax, d.screenBottom - 50, 1);
    EXPECT_NEAR((box.xMin + box.xMax) / 2, d.screenCenterX, 1);
  }
}

struct SwapRow {
  std::string name;
  bool textOn;
  // Alphas after the first and second part. 0.01 means the layer was left as built, 0 that it was
  // faded out.
  double text1AfterPart1, text1AfterPart2, text2AfterPart2;
};

const SwapRow kSwapRows[] = {
    {.name = "text on",
     .textOn = true,
     .text1AfterPart1 = 1,
     .text1AfterPart2 = 0,
     .text2AfterPart2 = 1},
    {.name = "text off",
     .textOn = false,
     .text1AfterPart1 = 0.01,
     .text1AfterPart2 = 0.01,
     .text2AfterPart2 = 0.01},
};

struct TextSwapTest : TemplateTest, testing::WithParamInterface<SwapRow> {};

TEST_P(TextSwapTest, PartsBringTheirTextInOnlyWithTextOn) {
  // Set after the page stands but before its first part, which is when the text switch matters.
  h.gal().isTextOn = GetParam().textOn;
  h.control().partPlay();
  h.wait(1100);
  EXPECT_NEAR(layer("gp.text1")->alpha, GetParam().text1AfterPart1, 1e-9);
  h.control().partPlay();
  h.wait(1100);
  EXPECT_NEAR(layer("gp.text1")->alpha, GetParam().text1AfterPart2, 1e-9);
  // The second layer fades in only once the first has faded out.
  EXPECT_LT(layer("gp.text2")->alpha, 0.5);
  // 2100 ms after the second part began, room for the fade-out and the fade-in that follows it.
  h.wait(1000);
  EXPECT_NEAR(layer("gp.text2")->alpha, GetParam().text2AfterPart2, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Text, TextSwapTest, testing::ValuesIn(kSwapRows), harness::rowName);

struct IdleRow {
  std::string name;
  // A number n gives the prefix pose<n>_, a string goes in front unchanged, and without a tag the
  // bare loop name is left.
  std::optional<book::RecordValue> tag;
  int loop;
  std::string animation;
};

const IdleRow kIdleRows[] = {
    {.name = "numeric tag", .tag = book::RecordValue(4), .loop = 1, .animation = "pose4_loop1"},
    {.name = "numeric tag second loop",
     .tag = book::RecordValue(3),
     .loop = 2,
     .animation = "pose3_loop2"},
    {.name = "string tag", .tag = book::RecordValue("h1_"), .loop = 1, .animation = "h1_loop1"},
    {.name = "no tag", .tag = std::nullopt, .loop = 1, .animation = "loop1"},
};

struct IdleNameTest : testing::TestWithParam<IdleRow> {};

TEST_P(IdleNameTest, TagNamesTheLoop) {
  EXPECT_EQ(book::StoryPage::idleAnimation(GetParam().tag, GetParam().loop), GetParam().animation);
}

INSTANTIATE_TEST_SUITE_P(Tags, IdleNameTest, testing::ValuesIn(kIdleRows), harness::rowName);

// A page of one full-screen button behind a narration gate, which moves on 600 ms after a tap;
// its second part counts its runs.
class GatedPage : public book::StoryPage {
 public:
  GatedPage(const book::EngineServices& services, double waitMs)
      : StoryPage(services, 1), waitMs_(waitMs) {}

  void setup() override {
    // Switched off before the part runs: with voice off and no wait the gate opens at once, and a
    // later switch-off would close it again.
    enable(object("btn"), false);
    s.control.partPlay();
  }

  // Stays -1 until part 1 has run, which `open` checks for.
  double partStart = -1;
  int secondParts = 0;

 protected:
  void build() override {
    stages["setup"] = {fullScreenButton("btn", [this](const book::TapRecord& tap) {
      tapResponse(tap.target, {.then = [this] { s.control.partPlay(); }, .delay = 600});
    })};
    buildStage("setup");
    part.push_back([this] {
      partStart = s.platform.runtime.now();
      // With voice on the gate opens at the end of the narration, 1000 ms of delay plus its
      // length; `waitOff` counts only with voice off.
      narrate({.delay = 1000, .target = object("btn"), .waitOff = waitMs_});
    });
    part.push_back([this] { ++secondParts; });
  }

 private:
  double waitMs_;
};

// The gated page as page 1, with a narration of 3000 ms; the template as page 2.
struct NarrationGateTest : testing::Test {
  // Declared before the book, so it is destroyed after it and the folder outlives its reader.
  ContentFolder content;
  std::unique_ptr<harness::BookHarness> h;
  // Not owned: the factory hands the page to the book and keeps this pointer, null until the turn
  // builds the page.
  GatedPage* page = nullptr;

  void open(double waitMs, bool voOn = true) {
    content.writeNarration("eng_1_1", 3000);
    h = std::make_unique<harness::BookHarness>(optionsFor(content.path()));
    h->book->pages.add(book::pageModulePath("1"), [this, waitMs](const book::EngineServices& s) {
      auto made = std::make_unique<GatedPage>(s, waitMs);
      page = made.get();
      return made;
    });
    h->book->pages.add(book::pageModulePath("2"), makeTemplate);
    h->start();
    // Set before the turn, since the page's setup already runs part 1 and its narration.
    h->gal().isVoOn = voOn;
    h->control().changePage(1);
    h->wait(kTurn);
    ASSERT_GT(page->partStart, 0);
  }
  bool buttonOn() { return h->find("btn")->hasTouchListener(); }
  // Lets time pass up to `ms` after part 1 began.
  void waitUntil(double ms) { h->wait(page->partStart + ms - h->now()); }
  void switchNarration(bool on) { pages_test::switchNarration(*h, on); }
};

TEST_F(NarrationGateTest, NarrationGateOpensWhenThePartHasBeenTold) {
  open(0);
  // The gate is due at 1000 + 3000 = 4000 ms, and is looked at 100 ms to either side.
  waitUntil(3900);
  EXPECT_FALSE(buttonOn());
  waitUntil(4100);
  EXPECT_TRUE(buttonOn());
}

TEST_F(NarrationGateTest, NarrationGateWithNarrationOffOpensAtOnce) {
  open(0, false);
  EXPECT_TRUE(buttonOn());
}

TEST_F(NarrationGateTest, VoiceOffWaitIsChosenWhenTheNarrationCompletes) {
  open(2000);
  waitUntil(1500);
  EXPECT_FALSE(buttonOn());
  // Switched off in the middle of the narration: the wait starts now, not at the start.
  switchNarration(false);
  // Switched off at 1500, the 2000 ms wait ends at 3500.
  waitUntil(3400);
  EXPECT_FALSE(buttonOn());
  waitUntil(3600);
  EXPECT_TRUE(buttonOn());
  // On again, the narration is told once more and the gate is not run a second time.
  h->book->plist.enable(h->find("btn"), false);
  switchNarration(true);
  waitUntil(9000);
  EXPECT_FALSE(buttonOn());
}

TEST_F(NarrationGateTest, VoiceOffWaitWithNarrationOnOpensAtTheNarrationsEnd) {
  open(2000);
  // The 2000 ms are not added with voice on: the gate opens at 4000, not 6000.
  waitUntil(3900);
  EXPECT_FALSE(buttonOn());
  waitUntil(4100);
  EXPECT_TRUE(buttonOn());
}

TEST_F(NarrationGateTest, TwoQuickTapsGiveOnePartChange) {
  open(0, false);
  h->tap("btn");
  // The second tap falls inside the 600 ms before the first one's step.
  h->wait(100);
  h->tap("btn");
  h->wait(kTurn);
  EXPECT_EQ(page->secondParts, 1);
  // A second step on would have passed the last part and turned the page.
  EXPECT_EQ(book::pageIdText(h->gal().pageCur), "1");
}

TEST_F(NarrationGateTest, TeardownDuringAPendingWaitFiresNothingOnTheNextPage) {
  open(2000, false);
  // Held here, so that the button can still be asked once its page is gone.
  auto button = h->find("btn");
  h->control().changePage(2);
  // The turn is asked for about 1500 ms into the 2000 ms wait, and this runs well past its end.
  h->wait(kTurn + 2000);
  EXPECT_EQ(book::pageIdText(h->gal().pageCur), "2");
  EXPECT_FALSE(button->hasTouchListener());
}

TEST_F(NarrationGateTest, TeardownDuringTheTapDelayRunsNoPartOnTheNextPage) {
  open(0, false);
  h->tap("btn");
  // No time passes after the tap, so its 600 ms step is still pending when the turn is asked for.
  h->control().changePage(2);
  h->wait(kTurn + 1000);
  EXPECT_EQ(book::pageIdText(h->gal().pageCur), "2");
  EXPECT_FALSE(h->gal().part.has_value());
  EXPECT_EQ(page->secondParts, 0);
}

// The skeleton's copy opens the parental gate, bound for the maker's information overlay,
// 200 ms after its setup, never that overlay itself.
TEST(PageHelperTest, OpensTheParentalGateBoundForTheMakersOverlay) {
  harness::BookHarness h{optionsFor(pages_test::kBookAssets)};
  pages_test::standAsPage1(h, [](const book::EngineServices& services) {
    return std::make_unique<book::PageHelper>(services);
  });
  h.start();
  h.control().changePage(1);
  double shownAt = -1;
  // Looked at frame by frame to catch the first overlay shown; 200 frames give it a little over
  // three seconds.
  for (int frame = 0; frame < 200 && shownAt < 0; ++frame) {
    h.wait(1000.0 / 60);
    if (!h.platform.scenes->overlayName().empty()) shownAt = h.now();
  }
  ASSERT_GT(shownAt, 0);
  EXPECT_EQ(h.platform.scenes->overlayName(), "pages.overlay_pgate");
  // Two more seconds would show another overlay taking the gate's place.
  h.wait(2000);
  EXPECT_EQ(h.platform.scenes->overlayName(), "pages.overlay_pgate");
}

}  // namespace
