// The twelve-ways page in the whole book: its text and link bar, the pulse of the bird pair,
// the slideshow it opens and the slides it counts for task 4, the way to the parental gate and
// the ribbon's way back; and the reader's walk from the discover face and back.
#include <gtest/gtest.h>

#include <fstream>

#include "harness/row_names.hpp"
#include "pages/activities/discover_walk.hpp"
#include "pages/activities/overlay_slide.hpp"
#include "pages/activities/page_12ways.hpp"
#include "pages/home/page_cover.hpp"
#include "pages/hud_clearance.hpp"
#include "pages/page_rig.hpp"
#include "platform/display/image.hpp"
#include "platform/scene/scene_manager.hpp"

namespace book {
namespace {

using pages_test::waitFor;
using pages_test::waitUntil;

// One frame in milliseconds, used as the margin around a timed moment: a check at 200 - kFrame
// must still see the old state, and one at 200 + kFrame the new one.
constexpr double kFrame = platform::Runtime::kFrameMs;
constexpr std::size_t kTask = 3;  // task 4 in zekoTasks

// The Home part long enough to scroll, and the other parts as the shipped file has them.
void writeLongTextFile(const std::filesystem::path& folder) {
  // start() calls this before the boot, so the long text is in place whenever the book comes to
  // read it.
  std::ofstream file(folder / "text" / "12ways.txt");
  file << ">pHome >s70 >b 12ways Home <b <s\n";
  for (int line = 0; line < 40; ++line)
    file << "A line of the long stand-in Home text, so that the paper page scrolls.\n";
  file << "\n>pLinks stand-in link bar text\n";
  for (int n = 1; n <= 12; ++n) file << "\n>p" << n << " slide " << n << "\n";
}

// The fixture holds one booted book. A test calls start(), then open(), then openShow() if it
// needs the slides, because each step relies on the state the one before it leaves. A failed
// ASSERT inside a helper ends that helper, not the test that called it.
class TwelveWaysTest : public testing::Test {
 protected:
  // Boots the book on the home page; with `longText` the Home part is long enough to scroll.
  void start(bool longText = false) {
    if (longText) writeLongTextFile(folder.path());
    h.start();
    ASSERT_TRUE(homeSettled());
  }
  // The cast yields null while another page is current, so this also tells whether the book stands
  // on the home page.
  PageCover* home() const { return dynamic_cast<PageCover*>(h.book->pageMachine.currentModule()); }
  Page12ways* page() const {
    return dynamic_cast<Page12ways*>(h.book->pageMachine.currentModule());
  }
  OverlaySlide* slideshow() const { return dynamic_cast<OverlaySlide*>(h.book->overlays.shown()); }
  // Reports a timeout as false instead of failing, so that the calling test can assert on it at
  // its own line.
  bool homeSettled() {
    return waitFor(
        h, [this] { return home() && home()->settled(); }, 10000);
  }
  // Turns onto the page and waits for its part 1 and the fade of its text.
  void open() {
    // A PageId holds either a page number or a page name; the explicit std::string picks the name.
    h.control().changePage(std::string("12ways"));
    ASSERT_TRUE(waitFor(
        h, [this] { return page() && page()->scrollView(); }, 3000))
        << h.state();
    h.wait(1100);
  }
  // An empty name means that no overlay is shown.
  std::string overlay() const { return h.platform.scenes->overlayName(); }
  // Gives null for a name that is not in the registry. The returned pointer shares ownership, so a
  // test can keep it and read the same object again later.
  platform::ObjectPtr object(const std::string& name) const {
    auto& registry = h.book->plist.registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
  }
  platform::ObjectPtr layer(const std::string& key) const { return h.find("gp." + key); }
  int current() { return h.gal().zekoTasks[kTask].current; }
  // Opens the slideshow from the pair and waits for the first slide's drop-in to end.
  void openShow() {
    // The show may exist before it has a slide, so the wait asks for both; a current() of 0 means
    // no slide yet. The 600 ms then cover the drop-in.
    h.tap("zeko_pair_vt");
    ASSERT_TRUE(waitFor(
        h, [this] { return slideshow() && slideshow()->current() > 0; }, 1500));
    h.wait(600);
  }
  // A negative dx swipes left, to the next slide: -300 drags from x 1024 to x 724. Eleven of these
  // lead from slide 1 to slide 12.
  void swipe(double dx) {
    h.drag(1024, 900, 1024 + dx, 900, 100);
    h.wait(100);
  }
  // The show flies out after the tap, so the overlay's name is checked one second later.
  void closeShow() {
    h.tapObject("btnexit");
    h.wait(1000);
    ASSERT_EQ(overlay(), "");
  }
  // The times of the plays of a sound's file.
  std::vector<double> playTimes(const std::string& file) const {
    // The slash before and the dot after the name make the match exact at both ends: "cover_zeko"
    // does not match a longer name such as "cover_zeko2". The times keep the order of the mixer's
    // log, so back() is the latest play.
    std::vector<double> times;
    for (const auto& r : h.mixer())
      if (r.what == "play" && r.sound.find("/" + file + ".") != std::string::npos)
        times.push_back(r.time);
    return times;
  }
  int plays(const std::string& file) const { return static_cast<int>(playTimes(file).size()); }
  // The sparkles' stars on screen.
  int stars() const {
    // Looks exactly two levels down: the groups directly under the scene container, and the star
    // images directly inside those groups.
    int count = 0;
    for (const auto& child : h.platform.stage.scenes->children())
      if (auto* view = dynamic_cast<platform::Group*>(child.get()))
        for (const auto& object : view->children())
          if (auto* image = dynamic_cast<platform::Image*>(object.get());
              image && image->path == "images/shared/star.png")
            ++count;
    return count;
  }

  // Must stay declared before h: members are built in order of declaration, and h takes its
  // options from folder.path(). Destruction runs the other way, so the folder outlives the book
  // that uses it.
  pages_test::ContentFolder folder;
  harness::BookHarness h{pages_test::optionsFor(folder.path())};
};

TEST_F(TwelveWaysTest, TheLinkBarFollowsTheTextAndScrollsWithItWhileThePairAndArtStand) {
  start(true);
  open();
  auto text = layer("txtHome");
  auto links = layer("links");
  EXPECT_DOUBLE_EQ(text->x, 800);
  EXPECT_DOUBLE_EQ(links->x, 800);
  // The bar hangs 100 units below the end of the text, so its place follows from the height of the
  // text.
  EXPECT_DOUBLE_EQ(links->y, text->y + text->height() + 100);
  EXPECT_DOUBLE_EQ(layer("home")->alpha, 1);

  auto pair = object("zeko_pair_vt");
  const auto pairAt = pair->contentBounds().centerX();
  const auto artAt = object("page_vt")->contentBounds();
  const double textTop = text->contentBounds().yMin, barTop = links->contentBounds().yMin;
  // Drags 1000 units upwards. The positions were read before this, and the two seconds let the
  // movement run out before they are read again.
  h.drag(1500, 1300, 1500, 300, 300);
  h.wait(2000);
  const double moved = text->contentBounds().yMin - textTop;
  EXPECT_LT(moved, -500);
  // The bar must travel exactly as far as the text, which shows that both belong to the scrolled
  // content; the pair and the art below must not move at all.
  EXPECT_NEAR(links->contentBounds().yMin - barTop, moved, 1e-6);
  EXPECT_DOUBLE_EQ(pair->contentBounds().centerX(), pairAt);
  EXPECT_DOUBLE_EQ(object("page_vt")->contentBounds().yMin, artAt.yMin);
}

// On every screen the link bar's text stands between the icon and the bar's right end piece.
class TwelveWaysScreenTest : public testing::TestWithParam<pages_test::HudClearanceScreen> {
 protected:
  // Static because it runs in the initialiser of h, while the fixture is still being built;
  // GetParam() can already be used at that point.
  static platform::PlatformOptions options(const std::filesystem::path& assets) {
    auto options = pages_test::optionsFor(assets);
    options.pixelWidth = GetParam().pixelWidth;
    options.pixelHeight = GetParam().pixelHeight;
    options.model = GetParam().model;
    return options;
  }
  // A missing name is recorded as a failure and gives empty bounds, so the test carries on with
  // its other checks instead of reading through a null pointer.
  platform::Bounds bounds(const std::string& name) const {
    auto& registry = h.book->plist.registry();
    auto it = registry.find(name);
    EXPECT_TRUE(it != registry.end() && it->second) << name;
    return it != registry.end() && it->second ? it->second->contentBounds() : platform::Bounds{};
  }

  pages_test::ContentFolder folder;
  harness::BookHarness h{options(folder.path())};
};

TEST_P(TwelveWaysScreenTest, TheLinkTextStandsBetweenTheIconAndTheBarsEnd) {
  h.start();
  h.control().changePage(std::string("12ways"));
  ASSERT_TRUE(waitFor(
      h, [this] { return dynamic_cast<Page12ways*>(h.book->pageMachine.currentModule()); }, 3000));
  h.wait(1500);
  // From left to right the order must be icon, text, end piece, screen edge; touching edges are
  // allowed. Vertically the text must lie inside the bar.
  const platform::Bounds text = bounds("links"), icon = bounds("vticon");
  const platform::Bounds end = bounds("box_end_r"), bar = bounds("linkbox");
  EXPECT_GE(text.xMin, icon.xMax);
  EXPECT_LE(text.xMax, end.xMin) << "the text runs over the end piece";
  EXPECT_GE(text.yMin, bar.yMin);
  EXPECT_LE(text.yMax, bar.yMax);
  EXPECT_LE(end.xMax, h.book->device.screenRight);
}

INSTANTIATE_TEST_SUITE_P(Screens, TwelveWaysScreenTest,
                         testing::ValuesIn(pages_test::kHudClearanceScreens), harness::rowName);

TEST_F(TwelveWaysTest, TheGateComesAfter200msAndThePairAndBarWakeAfter400ms) {
  start();
  open();
  // Taken before both taps, and no time is waited between them, so the delays below count from the
  // first tap.
  const double tapAt = h.now();
  h.tap("goVT");
  h.tap("goVT");  // a double tap finds the bar dead
  EXPECT_FALSE(object("goVT")->hasTouchListener());
  EXPECT_FALSE(object("zeko_pair_vt")->hasTouchListener());
  // The waits count from tapAt, not from the previous check, so small overshoots do not add up.
  // The gate must be missing just before 200 ms and present just after.
  waitUntil(h, tapAt, 200 - kFrame);
  EXPECT_EQ(overlay(), "");
  waitUntil(h, tapAt, 200 + kFrame);
  EXPECT_EQ(overlay(), overlayPath("pgate"));
  waitUntil(h, tapAt, 400 - kFrame);
  EXPECT_FALSE(object("zeko_pair_vt")->hasTouchListener());
  waitUntil(h, tapAt, 400 + kFrame);
  EXPECT_TRUE(object("zeko_pair_vt")->hasTouchListener());
  EXPECT_TRUE(object("goVT")->hasTouchListener());
  EXPECT_EQ(h.platform.log.count("parental gate:"), 0);  // its page is "vantle"
}

TEST_F(TwelveWaysTest, ThePulseStopsAtTheFirstOpeningAndThePairStillOpensTheShow) {
  start();
  open();
  auto pair = object("zeko_pair_vt");
  const double before = pair->xScale;
  h.wait(400);
  EXPECT_NE(pair->xScale, before);  // it pulses

  h.tap("zeko_pair_vt");
  h.tap("zeko_pair_vt");  // the second tap finds the modal show
  EXPECT_EQ(plays("btn_select"), 1);
  // Keeping the pointer lets the later comparison prove that the second tap neither replaced the
  // show nor opened another one.
  auto* first = slideshow();
  ASSERT_TRUE(first);
  h.wait(1400);
  EXPECT_EQ(slideshow(), first);
  closeShow();

  // With the pulse stopped, the scale must be exactly the same two seconds later and again after
  // the second opening; a pulse still running would change it.
  const double stopped = pair->xScale;
  h.wait(2000);
  EXPECT_EQ(pair->xScale, stopped);
  openShow();
  EXPECT_EQ(slideshow()->current(), 1);
  EXPECT_EQ(pair->xScale, stopped);
  // Opening the show again shows slide 1 a second time, and the task's count stays at 1.
  EXPECT_EQ(current(), 1);
}

TEST_F(TwelveWaysTest, TheRibbonLeadsToTheDiscoverFaceByTheBlackTurn) {
  start();
  open();
  EXPECT_EQ(h.book->bm.ribbonEvent(), "quit");
  h.tapObject("_bmBtn");
  h.wait(1500);
  EXPECT_EQ(h.gal().pageCur, PageId(std::string("cover")));
  // A false cover flag means that the home page shows its discover face, not the cover.
  EXPECT_FALSE(h.gal().cover);
  EXPECT_EQ(h.book->pageMachine.lastEffect().time, 300);  // the black turn
  // A listener left behind for either event would still answer it after the page is gone.
  EXPECT_FALSE(h.platform.runtime.events.hasListener("begin"));
  EXPECT_FALSE(h.platform.runtime.events.hasListener("parents"));
}

struct TwelveWaysCountRow {
  std::string name;
  std::vector<double> swipes;  // dx of each swipe
  bool reopen = false;         // the show is opened and closed once more
  int current = 0;             // task 4 afterwards
};

// The count is of different slides shown, with slide 1 counted on opening. Swiping right from
// slide 1 wraps to 12, so two swipes right show 1, 12 and 11, which makes 3; opening again repeats
// slide 1 and adds nothing. Twelve swipes left pass through 2 to 12 and return to 1, so the count
// stays at 12.
const TwelveWaysCountRow kCountRows[] = {
    {.name = "open and close", .swipes = {}, .current = 1},
    {.name = "eleven swipes left", .swipes = std::vector<double>(11, -300), .current = 12},
    {.name = "eleven swipes right", .swipes = std::vector<double>(11, 300), .current = 12},
    {.name = "two swipes right, then opened again",
     .swipes = {300, 300},
     .reopen = true,
     .current = 3},
    {.name = "twelve left, all round, then opened again",
     .swipes = std::vector<double>(12, -300),
     .reopen = true,
     .current = 12},
};

class TwelveWaysCountTest : public TwelveWaysTest,
                            public testing::WithParamInterface<TwelveWaysCountRow> {};

TEST_P(TwelveWaysCountTest, EverySlideShownCountsOnce) {
  const TwelveWaysCountRow& row = GetParam();
  start();
  open();
  openShow();
  for (double dx : row.swipes) swipe(dx);
  closeShow();
  if (row.reopen) {
    openShow();
    closeShow();
  }
  EXPECT_EQ(current(), row.current);
  EXPECT_TRUE(h.gal().taskFlags.count("part4slide1"));
  // Even a count of 12 leaves the task open here: it is the discover face that marks it done, as
  // the walk below shows.
  EXPECT_FALSE(h.gal().zekoTasks[kTask].done);
}

INSTANTIATE_TEST_SUITE_P(Shows, TwelveWaysCountTest, testing::ValuesIn(kCountRows),
                         harness::rowName);

TEST_F(TwelveWaysTest, TheRibbonDuringTheGatesWaitLeavesNoGateOnTheHomePage) {
  start();
  // With this flag still set, the first discover face would open the instructions, and the check
  // for an empty overlay would fail.
  h.gal().discover = false;  // the instructions were seen
  open();
  h.tap("goVT");
  // Follows the tap on the bar at once, inside the 200 ms before the gate opens. If that timer
  // outlived the page, the gate would appear over the home page.
  h.tapObject("_bmBtn");
  ASSERT_TRUE(waitFor(
      h, [this] { return h.gal().pageCur == PageId(std::string("cover")); }, 2000));
  ASSERT_TRUE(homeSettled());
  EXPECT_EQ(overlay(), "");
  EXPECT_EQ(h.gal().timer("pages"), nullptr);
}

TEST_F(TwelveWaysTest, LeavingDuringTheFlyOutRunsNothingOfTheShowOnTheHomePage) {
  start();
  open();
  openShow();
  h.tapObject("btnexit");
  h.gal().discover = false;  // the instructions were seen
  // Sent in the middle of the fly-out, as no time has passed since the tap on the exit button. The
  // page therefore goes while the show is still closing.
  h.platform.runtime.events.dispatch({.name = "quit"});
  ASSERT_TRUE(waitFor(
      h, [this] { return h.gal().pageCur == PageId(std::string("cover")); }, 1000));
  ASSERT_TRUE(homeSettled());
  EXPECT_EQ(overlay(), "");
  const auto hide = h.gal().timer("hide");
  // Either no such timer exists or it has nothing left to run; both mean that no late step of the
  // show is waiting.
  EXPECT_TRUE(!hide || !hide->pending());
  EXPECT_EQ(current(), 1);
}

TEST_F(TwelveWaysTest, TheBackKeyWithTheShowOpenLeavesNoShowBehind) {
  start();
  open();
  openShow();
  h.key("back");
  h.alert("YES");
  h.wait(2000);
  EXPECT_NE(h.gal().pageCur, PageId(std::string("12ways")));
  EXPECT_EQ(overlay(), "");
  EXPECT_EQ(current(), 1);
}

// ---- The reader's walk --------------------------------------------------------------------

struct TwelveWaysWalkRow {
  std::string name;
  bool narration;
};

const TwelveWaysWalkRow kWalkRows[] = {
    {.name = "narration on", .narration = true},
    {.name = "narration off", .narration = false},
};

class TwelveWaysWalk : public TwelveWaysTest,
                       public testing::WithParamInterface<TwelveWaysWalkRow> {};

TEST_P(TwelveWaysWalk, FromTheDiscoverFaceThroughTwelveSlidesAndTheGateBackToItsSticker) {
  start();
  pages_test::switchNarration(h, GetParam().narration);
  pages_test::walkToDiscoverFace(h, [this] { return homeSettled(); });
  // A fatal failure in the helpers above returns from those helpers only, so the test has to stop
  // itself here.
  if (HasFatalFailure()) return;

  h.tap("btn_12ways");
  ASSERT_TRUE(waitFor(
      h, [this] { return page() && page()->scrollView(); }, 3000))
      << h.state();
  h.wait(1100);
  openShow();
  for (int n = 0; n < 11; ++n) swipe(-300);
  EXPECT_EQ(slideshow()->current(), 12);
  closeShow();
  // Compares the state line from " tasks=" to its end, so the task counts must remain its last
  // entry. The twelve slides count for the fourth task and leave the other three at 0.
  EXPECT_EQ(h.state().substr(h.state().find(" tasks=")), " tasks=0/3,0/7,0/3,12/12");

  h.tap("goVT");
  h.wait(600);
  ASSERT_EQ(overlay(), overlayPath("pgate"));
  h.tapObject("exit");  // the gate's own exit
  h.wait(1200);
  ASSERT_EQ(overlay(), "");

  // The face pops its boxes in; 500 ms later the complete task celebrates.
  const int popsBefore = plays("cover_popUp");
  h.tapObject("_bmBtn");
  ASSERT_TRUE(waitFor(
      h, [&] { return plays("cover_popUp") > popsBefore; }, 3000));
  const double faceAt = playTimes("cover_popUp").back();
  EXPECT_EQ(h.gal().pageCur, PageId(std::string("cover")));
  EXPECT_FALSE(h.gal().cover);
  // The sticker is there as soon as the face is, before the chimes have played.
  EXPECT_TRUE(object("zeko_4")->isVisible);
  EXPECT_EQ(plays("cover_chimes"), 0);
  // Waits for the rest of the time up to 520 ms after the face began, whatever the wait above used
  // up: 20 ms past the moment when the chimes are due.
  h.wait(faceAt + 520 - h.now());
  ASSERT_EQ(plays("cover_chimes"), 1);
  EXPECT_NEAR(playTimes("cover_chimes").front() - faceAt, 500, 20);
  EXPECT_EQ(plays("cover_zeko"), 1);
  EXPECT_GT(stars(), 0);
  EXPECT_TRUE(h.gal().zekoTasks[kTask].done);
}

INSTANTIATE_TEST_SUITE_P(Narration, TwelveWaysWalk, testing::ValuesIn(kWalkRows), harness::rowName);

}  // namespace
}  // namespace book
