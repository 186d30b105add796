/*
 * Checks the sliding panel behind the ribbon: the pause and resume, its menu items, the overlays
 * they bring up and the turns to other pages. Control runs from a tap on a registered object
 * through timers and slides to the state read back, such as panel(), the page group's x, isPaused,
 * the overlay name and pageCur. The usual order is bootPanel, then go or, on the home page,
 * showHomeRibbon, then openPanel. Many waits stand just before and just after an expected moment,
 * so changing a delay in the HUD means changing them as well.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/bm_fixture.hpp"
#include "harness/row_names.hpp"
#include "pages/overlay_probe.hpp"
#include "platform/audio/audio.hpp"
#include "platform/scene/scene_manager.hpp"

namespace book::testing_support {
namespace {

class PanelTest : public HudTest {
 protected:
  // Shared with the probes in the book; tests read its params to see what the overlays were shown
  // with.
  std::shared_ptr<ProbeLog> probes = std::make_shared<ProbeLog>();

  // The book with the page grid and the language picker as probe overlays, and a home page
  // that shows the cover menu's overlays 200 ms after "overlays", as the home page does.
  void bootPanel(const std::function<void(Book&)>& pages = {}) {
    // Capturing by reference is enough because boot calls this lambda before it returns.
    boot([&](Book& b) {
      addProbe(b.overlays, overlayPath("pages"), probes);
      addProbe(b.overlays, overlayPath("lang"), probes);
      addProbe(b.overlays, overlayPath("credits"), probes);
      PageBehaviour home;
      home.onSetup = [](Book& book) {
        book.platform.runtime.events.addListener("overlays", [&book](const platform::Event& e) {
          // The name is copied out, as the event may be gone when the timer fires 200 ms later.
          const std::string name = e.target->name;
          book.gal.stashTimer(
              "overlay",
              book.platform.runtime.timers.schedule(200, [&book, name](platform::TimerEvent&) {
                book.overlays.show(overlayPath(name), overlayRequest(name));
              }));
        });
      };
      // onSetup adds a listener on each visit to the home page, so without this removal a second
      // visit would answer one event twice.
      home.onDispose = [](Book& book) {
        book.platform.runtime.events.removeListener("overlays", nullptr);
      };
      addPage(b, "cover", journal, sendsBookmark(kHomeRequest, home));
      if (pages) pages(b);
    });
  }
  // The home page fades its ribbon in.
  void showHomeRibbon() {
    // kHomeRequest leaves the ribbon at alpha 0, so tests on the home page run this before
    // openPanel.
    control().adaptBM({.alpha = 1, .show = {"bm"}});
    h().wait(1100);
  }
  std::string overlay() { return h().platform.scenes->overlayName(); }
  // 0 with the panel closed and -navWidth with it fully open; values between mean a slide is under
  // way.
  double slide() { return pageGroup()->x; }
};

// The walker's tween and the tick timer stand for work running on a page. Both must stop with the
// ribbon tap and go on after the close.
TEST_F(PanelTest, RibbonPausesOpensAndDimmingTapClosesAndResumes) {
  bootPanel([&](Book& b) {
    addPage(
        b, "2", journal,
        {.onCreate =
             [](Book& book, const CreateArgs& args) {
               book.platform.display.newRect(args.pageGroup, 100, 700, 50, 50)->name = "walker";
             },
         .onSetup =
             [](Book& book) {
               book.animpresets.create({.obj = book.bm.current()->pageGroup->findByName("walker"),
                                        .tag = "walk",
                                        .time = 4,
                                        .x = 1900});
               // 3000 ms outlast the waits up to the last look at this timer, about 1000 + 800 +
               // 300 = 2100, so it has not run out by then.
               book.gal.stashTimer("tick", book.platform.runtime.timers.schedule(
                                               3000, [](platform::TimerEvent&) {}));
             }});
  });
  go(2);
  auto walker = pageGroup()->findByName("walker");
  const double start = h().now();
  h().tapObject("_bmBtn");
  EXPECT_TRUE(gal().isPaused);
  EXPECT_TRUE(gal().timer("tick")->paused);
  const double stoppedAt = walker->x;

  // The bounce and the slide end on frames: the tap is taken one frame in, each completion
  // runs in the first frame after its end.
  h().wait(800 - (h().now() - start));
  EXPECT_EQ(bm().panel(), Bm::Panel::Open);
  // The page and the sliding layer move left by the same width, so they stay aligned while the
  // menu comes to its own 0.
  EXPECT_DOUBLE_EQ(slide(), -geometry().navWidth);
  EXPECT_DOUBLE_EQ(hudGroup("_overLay")->x, -geometry().navWidth);
  EXPECT_DOUBLE_EQ(hudGroup("_nav")->x, 0);
  EXPECT_DOUBLE_EQ(object("_touchScreen")->alpha, 0.5);
  EXPECT_DOUBLE_EQ(walker->x, stoppedAt);

  h().tapObject("_touchScreen");
  EXPECT_TRUE(gal().isPaused);  // until the closing slide has ended
  h().wait(300);
  EXPECT_EQ(bm().panel(), Bm::Panel::Closed);
  EXPECT_DOUBLE_EQ(slide(), 0);
  EXPECT_FALSE(gal().isPaused);
  EXPECT_FALSE(gal().timer("tick")->paused);
  EXPECT_EQ(gal().pageCur, PageId(2));
  h().wait(100);
  // Moving past stoppedAt shows that the tween was resumed; one cancelled by the pause would leave
  // the walker where it stood.
  EXPECT_GT(walker->x, stoppedAt);
}

// A dispatch in the page's request replaces the panel: the ribbon sends that event and the book
// keeps running.
TEST_F(PanelTest, CustomRibbonEventNeitherPausesNorOpens) {
  bootPanel([&](Book& b) {
    addPage(b, "fguide", journal, sendsBookmark({.dispatch = "quit", .tAlpha = 0}));
  });
  go(word("fguide"));
  auto quits = count("quit");
  h().tapObject("_bmBtn");
  h().wait(600);
  EXPECT_EQ(*quits, 1);
  EXPECT_FALSE(gal().isPaused);
  EXPECT_EQ(bm().panel(), Bm::Panel::Closed);
  h().tapObject("_bmBtn");
  h().wait(600);
  EXPECT_EQ(*quits, 1);  // the ribbon stays off until the page switches it on
}

// One tap on a registered object and the wait after it.
struct RaceTap {
  const char* object;
  // In milliseconds; 0 lets the next tap follow straight away.
  double waitAfter = 0;
};

// Taps close enough together to overlap the panel's own timers, and what must hold once everything
// has settled.
struct RaceRow {
  const char* name;
  const char* page;
  bool openFirst = true;
  std::vector<RaceTap> taps;
  int repeat = 1;  // how many times the taps run
  int gridsShown = 0;
  bool leaves = false;  // the taps turn to the home page
};

class PanelRaceTest : public PanelTest, public testing::WithParamInterface<RaceRow> {};

// The waits put the second tap into a certain gap. The grid comes 200 ms after "_pages", so a
// dimming tap at 100 ms must cancel it (gridsShown 0), while one at 700 ms finds it already shown
// (1). 540 ms after "discover" is before togglePg goes out, and twelve ribbon taps about 90 ms
// apart fall into the bounce and the slides.
const RaceRow kRaceRows[] = {
    {.name = "DimmingTapDuringPageGridWait",
     .page = "2",
     .taps = {{"_pages", 100}, {"_touchScreen"}}},
    {.name = "DimmingTapWithPageGridOpen",
     .page = "2",
     .taps = {{"_pages", 700}, {"_touchScreen"}},
     .gridsShown = 1},
    {.name = "TwoCoverItemsWithin250ms", .page = "cover", .taps = {{"lang", 100}, {"credits"}}},
    {.name = "RibbonAfterCoverDiscoverClose",
     .page = "cover",
     .taps = {{"discover", 540}, {"_bmBtn"}}},
    {.name = "RibbonDuringBookDiscover",
     .page = "2",
     .taps = {{"_discover", 100}, {"_bmBtn"}},
     .leaves = true},
    {.name = "RibbonThenDimmingTap", .page = "2", .taps = {{"_bmBtn", 100}, {"_touchScreen"}}},
    {.name = "RibbonTappedOverAndOver",
     .page = "2",
     .openFirst = false,
     .taps = {{"_bmBtn", 90}},
     .repeat = 12},
};

TEST_P(PanelRaceTest, PanelEndsWholeAndNoGridOverAClosedPanel) {
  const RaceRow& row = GetParam();
  bootPanel();
  // boot leaves the book on the home page, so only a story page needs a turn, while the home page
  // needs its ribbon shown.
  const bool home = std::string(row.page) == "cover";
  if (home)
    showHomeRibbon();
  else
    go(std::stoi(row.page));
  auto overlaysSent = count("overlays");
  if (row.openFirst) openPanel();
  for (int run = 0; run < row.repeat; ++run)
    for (const RaceTap& tap : row.taps) {
      h().tapObject(tap.object);
      h().wait(tap.waitAfter);
    }
  // Looks every 50 ms for 3000 ms, because a grid over a closed panel might show only for a moment
  // and be gone by the end.
  for (int step = 0; step < 60; ++step) {
    h().wait(50);
    if (overlay() == overlayPath("pages")) {
      EXPECT_NE(bm().panel(), Bm::Panel::Closed);
    }
  }
  // Whatever the taps were, the panel must rest fully open or fully closed, with the page at one
  // end of its slide and the book paused exactly when the panel is open.
  EXPECT_TRUE(bm().panel() == Bm::Panel::Closed || bm().panel() == Bm::Panel::Open);
  EXPECT_TRUE(slide() == 0 || slide() == -geometry().navWidth) << slide();
  EXPECT_EQ(gal().isPaused, bm().panel() == Bm::Panel::Open);
  // Two cover items tapped 100 ms apart may send one "overlays" event at most.
  EXPECT_LE(*overlaysSent, 1);
  // The grid's request carries navWidth, which is how its shows are picked out of the probes'
  // common list.
  const int grids = static_cast<int>(
      std::count_if(probes->params.begin(), probes->params.end(),
                    [](const OverlayParams& p) { return p.navWidth.has_value(); }));
  EXPECT_EQ(grids, row.gridsShown);
  // A close with no page to go to stays on the page.
  EXPECT_EQ(gal().pageCur, home || row.leaves ? word("cover") : PageId(std::stoi(row.page)));
}

INSTANTIATE_TEST_SUITE_P(Taps, PanelRaceTest, testing::ValuesIn(kRaceRows), harness::rowName);

TEST_F(PanelTest, PageGridOpensWithItsWidthAndLeavesWithTheClose) {
  bootPanel();
  go(2);
  openPanel();
  h().tapObject("_pages");
  // 150 and then 200 ms bracket the delay between the tap and the grid.
  h().wait(150);
  EXPECT_EQ(overlay(), "");
  h().wait(50);
  EXPECT_EQ(overlay(), overlayPath("pages"));
  ASSERT_EQ(probes->params.size(), 1u);
  EXPECT_EQ(probes->params[0].navWidth, geometry().navWidth);
  // The item stops listening once tapped, so a second tap cannot ask for another grid.
  EXPECT_FALSE(listening("_pages"));
  h().wait(1000);
  EXPECT_DOUBLE_EQ(object("_blackScreen")->alpha, 0.5);

  h().tapObject("_touchScreen");
  h().wait(240);
  EXPECT_DOUBLE_EQ(slide(), -geometry().navWidth);  // the slide waits for the grid's fade
  EXPECT_DOUBLE_EQ(object("_blackScreen")->alpha, 0);
  h().wait(400);
  EXPECT_EQ(overlay(), "");
  EXPECT_DOUBLE_EQ(slide(), 0);
  EXPECT_FALSE(gal().isPaused);
}

// The page id travels in the navInit payload. Panel and grid flags change at once, but the turn
// waits until the close is done: page 2 is still current at 200 ms and page 5 is by 1200 ms.
TEST_F(PanelTest, NavInitWithAPageClosesThenTurnsThere) {
  bootPanel();
  go(2);
  openPanel();
  h().tapObject("_pages");
  h().wait(1100);
  h().platform.runtime.events.dispatch(
      {.name = "navInit", .payload = NavInitParams{.page = PageId(5)}});
  EXPECT_EQ(bm().panel(), Bm::Panel::Closing);
  EXPECT_FALSE(bm().pageGrid());
  h().wait(200);
  // A close without a page has this layer back at 0 by 240 ms; with a page to go to it stays at
  // 0.5.
  EXPECT_DOUBLE_EQ(object("_blackScreen")->alpha, 0.5);  // the page goes dimmed
  EXPECT_EQ(gal().pageCur, PageId(2));
  h().wait(1000);
  EXPECT_EQ(gal().pageCur, PageId(5));
  EXPECT_EQ(overlay(), "");
}

// Opens page 2 on its part 1 with a text layer named for that part, "gp.text1", which the text
// switch moves.
class TextSwitchTest : public PanelTest {
 protected:
  platform::GroupPtr layer;
  void SetUp() override {
    bootPanel([&](Book& b) {
      addPage(b, "2", journal,
              {.playPartsFromSetup = true, .onCreate = [this](Book& book, const CreateArgs& args) {
                 layer = book.platform.display.newGroup(args.pageGroup);
                 layer->name = "gp.text1";
                 book.platform.display.newRect(layer, 1024, 1386, 800, 200);
                 // Added after the layer so that the layer is not the last child; otherwise the
                 // later check that it was raised to the front would pass without any raising.
                 book.platform.display.newRect(args.pageGroup, 0, 0, 10, 10);
               }});
    });
    go(2);
    // The switch looks for the current part's layer, so the tests mean nothing on another part; a
    // failure here keeps the test body from running.
    ASSERT_EQ(gal().part, std::optional<PageId>(1));
  }
};

TEST_F(TextSwitchTest, DropsTheLayerOutAndRaisesItBack) {
  openPanel();
  h().tapObject("_text");
  EXPECT_FALSE(gal().isTextOn);
  EXPECT_DOUBLE_EQ(layer->anchorY, 0);
  h().wait(300);
  h().tapObject("_text");  // locked for 500 ms
  EXPECT_FALSE(gal().isTextOn);
  // 300 + 300 = 600 ms, past the lock of 500.
  h().wait(300);
  EXPECT_TRUE(listening("_text"));
  // The layer is hidden by its place below the screen and not by its alpha, which stays 1.
  EXPECT_DOUBLE_EQ(layer->y, h().book->device.screenHeight);
  EXPECT_DOUBLE_EQ(layer->alpha, 1);

  h().tapObject("_text");
  EXPECT_TRUE(gal().isTextOn);
  // The anchor moves from the top edge to the bottom edge, so the layer comes to rest with its
  // foot 50 above the screen's bottom.
  EXPECT_DOUBLE_EQ(layer->anchorY, 1);
  EXPECT_EQ(pageGroup()->children().back(), layer);
  h().wait(600);
  EXPECT_DOUBLE_EQ(layer->y, h().book->device.screenBottom - 50);
  EXPECT_DOUBLE_EQ(layer->alpha, 1);
  EXPECT_EQ(object("_text")->fill.imagePath, "images/ui/text_on.png");
}

TEST_F(TextSwitchTest, WithoutALayerOnlyTheSwitchChanges) {
  // The page has no layer for part 2, so the flag and the icon change while the layer of part 1
  // must keep its y.
  gal().part = 2;
  openPanel();
  const double y = layer->y;
  h().tapObject("_text");
  h().wait(600);
  EXPECT_FALSE(gal().isTextOn);
  EXPECT_EQ(object("_text")->fill.imagePath, "images/ui/text_off.png");
  EXPECT_DOUBLE_EQ(layer->y, y);
}

// A part that waits for its narration must not hang when reading is switched off: the completion
// runs at once, and a replay must not run it again.
TEST_F(PanelTest, ReadOffRunsTheWaitingCompletionOnceAndOnReplays) {
  auto completions = std::make_shared<int>(0);
  bootPanel([&](Book& b) {
    addPage(b, "2", journal,
            {.parts = 1,
             .playPartsFromSetup = true,
             .partBodies = {[completions](Book& book) {
               book.pageMachine.voPlay({.complete = [completions] { ++*completions; }});
             }}});
  });
  // go would wait 1000 ms and use up the narration's start delay, so the loop below steps by about
  // a frame until the page's setup is in the journal.
  control().changePage(2);
  while (journal->timeOf("setup 2") < 0) h().wait(17);
  h().tapObject("_bmBtn");  // within the narration's 1000 ms start delay
  h().wait(800);
  h().tapObject("_read");
  EXPECT_FALSE(gal().isVoOn);
  EXPECT_EQ(*completions, 1);
  h().wait(2000);
  EXPECT_EQ(*completions, 1);
  auto narrationPlays = [&] {
    return std::count_if(
        h().mixer().begin(), h().mixer().end(),
        [](const platform::MixerRecord& r) { return r.what == "play" && r.channel == 1; });
  };
  // The switch came before the start delay ended, so the voice was never played although its
  // completion has run.
  EXPECT_EQ(narrationPlays(), 0);

  h().tapObject("_read");
  EXPECT_TRUE(gal().isVoOn);
  EXPECT_EQ(narrationPlays(), 1);
  h().wait(3000);
  // The replay has had 3000 ms by now, and the count is still the one from switching off.
  EXPECT_EQ(*completions, 1);
}

struct LeaveRow {
  const char* name;
  const char* item;
  bool cover;
};

const LeaveRow kLeaveRows[] = {
    {.name = "Cover", .item = "_frontCover", .cover = true},
    {.name = "Discover", .item = "_discover", .cover = false},
};

class LeaveForHomeTest : public PanelTest, public testing::WithParamInterface<LeaveRow> {};

// The item sets the turn and stops the menu and the ribbon at once, but the page changes later.
// The checks at 230 and 290 ms bracket the 250 ms delay.
TEST_P(LeaveForHomeTest, BlackTurnToTheHomePageAfter250ms) {
  const LeaveRow& row = GetParam();
  bootPanel();
  go(2);
  // Set to the opposite first, so the later check proves that the tap wrote the flag.
  gal().cover = !row.cover;
  openPanel();
  h().tapObject(row.item);
  EXPECT_EQ(gal().turnFlag, TurnFlag::Black);
  EXPECT_EQ(gal().cover, row.cover);
  EXPECT_FALSE(listening("_pages"));
  EXPECT_FALSE(listening("_bmBtn"));
  h().wait(230);
  EXPECT_EQ(gal().pageCur, PageId(2));
  EXPECT_TRUE(gal().isPaused);
  h().wait(60);
  EXPECT_EQ(gal().pageCur, word("cover"));
  h().wait(1000);
  EXPECT_FALSE(gal().isPaused);
}

INSTANTIATE_TEST_SUITE_P(Items, LeaveForHomeTest, testing::ValuesIn(kLeaveRows), harness::rowName);

// The home page adds its own 200 ms to the "overlays" event, so an overlay at 450 ms puts the
// event at about 250. The picker appears while the panel is still open, and the panel closes
// behind it.
TEST_F(PanelTest, LanguageOverlayAt450msPanelClosesAt1250ms) {
  bootPanel();
  showHomeRibbon();
  openPanel();
  const double tapped = h().now();
  h().tapObject("lang");
  EXPECT_FALSE(listening("lang"));
  while (overlay().empty() && h().now() - tapped < 1000) h().wait(1);
  EXPECT_NEAR(h().now() - tapped, 450, 20);
  EXPECT_EQ(overlay(), overlayPath("lang"));
  // Waits for what is left up to 1230 ms after the tap; 40 ms more gives 1270, so the two checks
  // bracket 1250.
  h().wait(1230 - (h().now() - tapped));
  EXPECT_EQ(bm().panel(), Bm::Panel::Open);
  h().wait(40);
  EXPECT_NE(bm().panel(), Bm::Panel::Open);
  h().wait(400);
  EXPECT_EQ(bm().panel(), Bm::Panel::Closed);
  EXPECT_FALSE(gal().isPaused);
  EXPECT_EQ(overlay(), overlayPath("lang"));  // the panel closed behind it
}

// The order matters: the panel is closed by 600 ms, and togglePg follows only after that, by 800.
TEST_F(PanelTest, CoverDiscoverClosesThenSendsTogglePg) {
  bootPanel();
  showHomeRibbon();
  auto toggles = count("togglePg");
  openPanel();
  h().tapObject("discover");
  h().wait(600);
  EXPECT_EQ(bm().panel(), Bm::Panel::Closed);
  EXPECT_EQ(*toggles, 0);
  h().wait(200);
  EXPECT_EQ(*toggles, 1);
  // The ribbon stays off after togglePg until the page asks for it with enable, as the next call
  // does.
  EXPECT_FALSE(listening("_bmBtn"));
  control().adaptBM({.enable = true});
  EXPECT_TRUE(listening("_bmBtn"));
  openPanel();
  EXPECT_TRUE(listening("_bmBtn"));  // the ribbon closes the panel again
}

TEST_F(PanelTest, ParentsItemDoesNothing) {
  bootPanel();
  showHomeRibbon();
  openPanel();
  // Read after the panel has opened, so sounds made on the way are not counted; an equal size
  // later means the tap did not even make a sound.
  const auto plays = h().mixer().size();
  h().tapObject("vantle");
  h().wait(2000);
  EXPECT_EQ(h().mixer().size(), plays);
  EXPECT_EQ(bm().panel(), Bm::Panel::Open);
}

TEST_F(PanelTest, VolumeButtonFollowsTheIconAcrossPages) {
  bootPanel();
  go(2);
  h().tapObject("_volBtn");
  EXPECT_FALSE(gal().audioOn);
  EXPECT_DOUBLE_EQ(h().platform.audio->masterVolume(), 0);
  EXPECT_TRUE(object("_volOff")->isVisible);
  EXPECT_FALSE(object("_volOn")->isVisible);
  h().wait(400);
  // The new page builds its own HUD, whose icon must follow audioOn and not start from the
  // default.
  go(3);
  EXPECT_TRUE(object("_volOff")->isVisible);
  h().tapObject("_volBtn");
  EXPECT_TRUE(gal().audioOn);
  EXPECT_DOUBLE_EQ(h().platform.audio->masterVolume(), 1);
  EXPECT_TRUE(object("_volOn")->isVisible);
}

// The button "btn_mi" sets the language code "reo", and the home page is then loaded anew to show
// it.
TEST_F(PanelTest, LanguageButtonSwitchesAndReloadsTheHomePage) {
  bootPanel();
  control().adaptBM({});
  h().wait(1100);
  // pageCur is the home page before and after, so only a different scene name proves the reload.
  const std::string scene = h().platform.scenes->currentName();
  // Taken before the tap, because the reload starts within it and a lookup by name could then find
  // the new page's objects.
  auto miOn = object("mi_on"), enOn = object("en_on");
  h().tapObject("btn_mi");  // the reload starts 1 ms later, in the tap's second frame
  EXPECT_EQ(gal().lang, "reo");
  EXPECT_DOUBLE_EQ(miOn->alpha, 1);
  EXPECT_DOUBLE_EQ(enOn->alpha, 0);
  h().wait(1000);
  EXPECT_NE(h().platform.scenes->currentName(), scene);
  EXPECT_EQ(gal().pageCur, word("cover"));
}

TEST_F(PanelTest, FocusLeavesWithTheHud) {
  bootPanel();
  go(2);
  // The touch begins and never ends, so the button still holds the focus when the page turns.
  h().platform.touches.touch(platform::TouchPhase::Began, 100 * h().book->device.scale,
                             100 * h().book->device.scale);
  h().platform.runtime.frame();
  // A handle kept elsewhere (a tween's, a callback's) keeps the button alive after its page.
  auto button = object("_volBtn");
  EXPECT_EQ(h().platform.touches.focus(), button);
  // With the handle keeping the button alive, the focus does not lapse by itself; the page change
  // has to release it.
  go(3);
  EXPECT_EQ(h().platform.touches.focus(), nullptr);
}

}  // namespace
}  // namespace book::testing_support
