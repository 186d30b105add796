/*
 * Runs the real home page among journalling test pages and checks its intro, its cover and
 * discover faces, its task display and the ways out of it. The flag gal().cover chooses the face,
 * zekoTasks feeds the discover face, and gal().discover decides whether the instructions open over
 * it. Moments are measured in book time, mostly from sounds in the mixer's log or from entries in
 * the journal. A test boots with start() and calls settle() before it expects touches or flips to
 * work, since the page ignores them while a face is being built.
 */
#include "pages/home/page_cover.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "book/test_pages.hpp"
#include "framework/overlays.hpp"
#include "harness/row_names.hpp"
#include "platform/display/image.hpp"
#include "platform/render/linear_wipe.hpp"

namespace book {
namespace {

using testing_pages::addWholeBook;
using testing_pages::Journal;

// The book with its own home page; every other page is a test page.
class PageCoverTest : public testing::Test {
 protected:
  harness::BookHarness h;
  // Shared with the test pages, which note their creation in it. timeOf() gives -1 for an entry
  // that was not made, and that is how a test shows that no page turn happened.
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();

  void start() {
    // Only the home page is the book's own.
    h.book->pages.clear();
    // Replaces the page list before h.start(), so the boot already runs with this mix of real and
    // test pages.
    h.book->pages.add(pageModulePath("cover"), [](const EngineServices& services) {
      return std::make_unique<PageCover>(services);
    });
    addWholeBook(*h.book, journal);
    h.start();
  }
  // Null while a test page is current, so callers that may have left the home page must check it
  // first.
  PageCover* page() const { return dynamic_cast<PageCover*>(h.book->pageMachine.currentModule()); }
  // Null once a name has left the registry; several tests use this to tell a removed object from a
  // hidden one.
  platform::ObjectPtr object(const std::string& name) const {
    auto& registry = h.book->plist.registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
  }
  platform::ObjectPtr layer(const std::string& key) const { return h.find("gp." + key); }
  // The plays of the sound list's sound (its file's name is "cover_" + name, or the name).
  std::vector<platform::MixerRecord> plays(const std::string& file) const {
    // The slash and the dot around the name keep "fall1" from matching a file such as "fall10".
    std::vector<platform::MixerRecord> out;
    for (const auto& r : h.mixer())
      if (r.what == "play" && r.sound.find("/" + file + ".") != std::string::npos) out.push_back(r);
    return out;
  }
  // Gives -1 when the sound has not played, so a check for at least 0 proves that it has.
  double firstPlay(const std::string& file) const {
    auto all = plays(file);
    return all.empty() ? -1 : all.front().time;
  }
  // Sends an event without a target object. The overlay tests need a target, whose name says what
  // to open, and dispatch their own.
  void send(const std::string& event) { h.platform.runtime.events.dispatch({event, nullptr, {}}); }
  // Waits until the face has popped in and the page takes touches, at most `ms`.
  void settle(double ms = 6000) {
    // Looks every 50 ms, so a test learns the moment of settling up to 50 ms late; tolerances on
    // that moment must allow for it. On a timeout the loop just ends and the assertion below
    // fails.
    for (double waited = 0; waited < ms && !(page() && page()->settled()); waited += 50) h.wait(50);
    ASSERT_TRUE(page() && page()->settled());
  }
  // Turns to another page and comes back to the home page on the face `cover` names.
  void revisit(const PageId& via, bool cover) {
    // The flag is set while the other page is up, because the home page picks its face from it
    // when it is built. The last 700 ms cover the turn and the setup but not the whole pop-in, so
    // callers that need touches call settle() afterwards.
    h.control().changePage(via);
    h.wait(1000);
    h.gal().cover = cover;
    h.control().changePage(std::string("cover"));
    h.wait(700);
  }
};

TEST_F(PageCoverTest, FirstBootIntroThenCoverFace) {
  start();
  // The intro's sound marks time zero for the timings that follow.
  const double setupAt = firstPlay("cover_in");
  ASSERT_GE(setupAt, 0);
  EXPECT_EQ(object("revealScreen")->parent()->alpha, 1);  // the vt layer

  // The burst: one frame shown at a time, pop_1 to pop_9 in turn, each from its tick.
  std::vector<int> shownInTurn;
  // Samples about once per frame for the first 1300 ms and notes a picture only when it differs
  // from the last one, so a picture that stays up for several frames is listed once.
  for (double t = h.now(); t < setupAt + 1300; t = h.now()) {
    int shown = 0, count = 0;
    for (int n = 1; n <= 9; ++n)
      if (object("pop_" + std::to_string(n))->alpha == 1) shown = n, ++count;
    ASSERT_LE(count, 1) << "at " << t - setupAt;
    if (shown && (shownInTurn.empty() || shownInTurn.back() != shown)) {
      shownInTurn.push_back(shown);
      // Picture n is due at 700 + 50 * n ms: pop_1 at 750, pop_9 at 1150.
      EXPECT_NEAR(t - setupAt, 700 + 50 * shown, 20) << "pop_" << shown;
    }
    h.wait(1000.0 / 60);
  }
  EXPECT_EQ(shownInTurn, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_NEAR(firstPlay("cover_bubpop") - setupAt, 750, 20);
  EXPECT_FALSE(object("logo")->isVisible);

  h.wait(600);
  const double coverAt = firstPlay("cover_harp");
  EXPECT_NEAR(coverAt - setupAt, 1650, 40);
  // The fall starts 400 ms after the last burst picture, which came at 1150, so at 1550 ms.
  EXPECT_NEAR(firstPlay("fall1") - setupAt, 1150 + 400, 40);  // "away"
  // Before the wait the logo was merely invisible; by now it has been removed altogether.
  EXPECT_EQ(object("logo"), nullptr);
  EXPECT_TRUE(h.gal().cover);
  EXPECT_FALSE(h.gal().firstRun);
  EXPECT_EQ(plays("cover_tui").size(), 1u);
  EXPECT_EQ(plays("cover_tui").front().channel, 4);
  EXPECT_EQ(plays("cover_harp").front().channel, 3);

  // The start button is dead until the title has popped up (2.65 s into the face).
  ASSERT_LT(h.now(), coverAt + 2000);
  h.tap("start");
  h.wait(1000);
  EXPECT_EQ(journal->timeOf("create 1"), -1);
  EXPECT_FALSE(page()->settled());
  settle();
  // The 60 ms allow for the 50 ms steps of settle().
  EXPECT_NEAR(h.now() - coverAt, 2650, 60);
  EXPECT_EQ(layer("ruvo")->alpha, 0);

  // Live after: the title's tap pop (0.525 s), then page 1.
  const double tapAt = h.now();
  h.tap("start");
  // Exactly one play also shows that the earlier tap on the dead button made no sound.
  EXPECT_EQ(plays("btn_box").size(), 1u);
  h.wait(1000);
  EXPECT_NEAR(journal->timeOf("create 1") - tapAt, 525, 60);
  EXPECT_EQ(h.gal().pageCur, PageId(1));
}

TEST_F(PageCoverTest, TitleMusicOncePerVisitAndNoSecondIntro) {
  start();
  settle();
  send("togglePg");
  EXPECT_FALSE(h.gal().cover);
  settle();
  send("togglePg");
  EXPECT_TRUE(h.gal().cover);
  settle();
  // The cover face has now been shown twice within one visit, yet its music has played once. The
  // return from page 1 below is a new visit and brings the second play, while the intro's sound
  // stays at one.
  EXPECT_EQ(plays("cover_harp").size(), 1u);
  EXPECT_EQ(plays("cover_title1").size(), 1u);
  EXPECT_GE(plays("cover_popDown").size(), 2u);

  revisit(1, true);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(layer("orb")->alpha, 1);
  EXPECT_EQ(layer("book")->alpha, 1);
  EXPECT_EQ(plays("cover_in").size(), 1u);
  EXPECT_EQ(plays("cover_harp").size(), 2u);
}

// The tasks as they stand when the discover face is shown.
struct TaskCase {
  const char* name;
  std::vector<std::pair<int, bool>> tasks;  // current and done of interact, fguide, game, 12ways
  std::vector<double> progress;             // of the fills; -1: no wipe (complete)
  std::vector<bool> sticker;
  std::vector<int> celebrated;  // the boxes (1 to 4) that celebrate
};

class TaskDisplayTest : public PageCoverTest, public testing::WithParamInterface<TaskCase> {};

TEST_P(TaskDisplayTest, FillsStickersAndCelebrations) {
  const TaskCase& c = GetParam();
  start();
  h.wait(200);
  // The counts are written straight into the shared state, then the home page is turned to again
  // so that its discover face is built from them.
  for (std::size_t i = 0; i < 4; ++i) {
    h.gal().zekoTasks[i].current = c.tasks[i].first;
    h.gal().zekoTasks[i].done = c.tasks[i].second;
  }
  h.gal().cover = false;
  h.control().changePage(std::string("cover"));
  h.wait(700);  // the turn and the setup
  const auto facePlays = plays("cover_popUp");
  ASSERT_FALSE(facePlays.empty());
  // The latest pop-up sound marks the start of this face; the celebration is timed from it.
  const double faceAt = facePlays.back().time;

  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    auto fill = object("inner" + n + "_2");
    ASSERT_TRUE(fill);
    const double want = c.progress[static_cast<std::size_t>(i - 1)];
    // A complete task shows its whole fill with no wipe effect on it, which the table writes as
    // -1.
    if (want < 0) {
      EXPECT_TRUE(fill->effect.empty()) << "box " << i;
    } else {
      EXPECT_EQ(fill->effect, platform::kLinearWipeEffect) << "box " << i;
      EXPECT_NEAR(fill->effectParams["progress"], want, 1e-6) << "box " << i;
      EXPECT_EQ(fill->effectParams["directionY"], -1);
      EXPECT_EQ(fill->effectParams["smoothness"], 0.001);
    }
    EXPECT_EQ(object("zeko_" + n)->isVisible, c.sticker[static_cast<std::size_t>(i - 1)])
        << "box " << i;
    // By the time the sticker shows, the task is already marked done, still ahead of the chimes.
    EXPECT_EQ(h.gal().zekoTasks[static_cast<std::size_t>(i - 1)].done,
              c.sticker[static_cast<std::size_t>(i - 1)]);
  }
  EXPECT_TRUE(plays("cover_chimes").empty());
  // Stops 20 ms after the chimes are due, early enough to find the sparks close to where they
  // start.
  h.wait(faceAt + 520 - h.now());
  const auto chimes = plays("cover_chimes");
  // Two tasks completed together chime twice, both at the same moment.
  ASSERT_EQ(chimes.size(), c.celebrated.size());
  for (const auto& chime : chimes) EXPECT_NEAR(chime.time - faceAt, 500, 20);
  EXPECT_EQ(plays("cover_zeko").size(), c.celebrated.size());

  // The sparks set out from the centre of each celebrating box.
  std::vector<platform::Point> sparks;
  for (const auto& child : h.platform.stage.scenes->children()) {
    auto* view = dynamic_cast<platform::Group*>(child.get());
    if (!view) continue;
    for (const auto& object : view->children())
      if (auto* image = dynamic_cast<platform::Image*>(object.get());
          image && image->path == "images/shared/star.png")
        sparks.push_back({image->x, image->y});
  }
  for (int box : c.celebrated) {
    auto snap = object(h.gal().zekoTasks[static_cast<std::size_t>(box - 1)].name);
    // Turns the box's position inside its parent into content coordinates, to compare it with the
    // sparks.
    const platform::Point centre = snap->parent()->localToContent({snap->x, snap->y});
    bool near = false;
    // The sparks are already moving, so one within 40 units of the centre is enough.
    for (const auto& spark : sparks)
      near = near || std::hypot(spark.x - centre.x, spark.y - centre.y) < 40;
    EXPECT_TRUE(near) << "box " << box;
  }
  if (c.celebrated.empty()) {
    EXPECT_TRUE(sparks.empty());
  }
}

// Progress is the count divided by the task's total, and the totals are 3, 7, 3 and 12: 3 of 7
// gives 0.428571, and 3 of 3 gives the full fill. A finished task whose done flag was already set
// keeps its sticker but does not celebrate again.
const TaskCase kTaskCases[] = {
    {.name = "none begun",
     .tasks = {{0, false}, {0, false}, {0, false}, {0, false}},
     .progress = {0, 0, 0, 0},
     .sticker = {false, false, false, false},
     .celebrated = {}},
    {.name = "field guide at 3 of 7",
     .tasks = {{0, false}, {3, false}, {0, false}, {0, false}},
     .progress = {0, 0.428571, 0, 0},
     .sticker = {false, false, false, false},
     .celebrated = {}},
    {.name = "game newly complete",
     .tasks = {{0, false}, {0, false}, {3, false}, {0, false}},
     .progress = {0, 0, -1, 0},
     .sticker = {false, false, true, false},
     .celebrated = {3}},
    {.name = "game complete and celebrated before",
     .tasks = {{0, false}, {0, false}, {3, true}, {0, false}},
     .progress = {0, 0, -1, 0},
     .sticker = {false, false, true, false},
     .celebrated = {}},
    {.name = "two tasks newly complete together",
     .tasks = {{3, false}, {2, false}, {0, false}, {12, false}},
     .progress = {-1, 2.0 / 7, 0, -1},
     .sticker = {true, false, false, true},
     .celebrated = {1, 4}},
};

INSTANTIATE_TEST_SUITE_P(Tasks, TaskDisplayTest, testing::ValuesIn(kTaskCases), harness::rowName);

// Where the discover face's ribbon leads, by the last story page left.
struct ToggleCase {
  const char* name;
  std::optional<int> storyPage;  // visited before the home page; none: no story page yet
  const char* label;
  bool backToStory;
};

class TogglePgTest : public PageCoverTest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(TogglePgTest, DiscoverFaceLeadsBackOrFlips) {
  const ToggleCase& c = GetParam();
  start();
  h.wait(200);
  // Keeps the instructions from opening over the face, where they would get in the way of the
  // ribbon.
  h.gal().discover = false;  // the instructions were seen
  // Without a story page in the row the way leads through the field guide, which does not count as
  // one, so the book still has no page to turn back to.
  if (c.storyPage)
    revisit(*c.storyPage, false);
  else
    revisit(std::string("fguide"), false);
  settle();
  EXPECT_FALSE(h.gal().cover);
  EXPECT_EQ(object(std::string("_") + c.label)->alpha, 1);
  EXPECT_EQ(h.book->bm.ribbonEvent(), "togglePg");
  h.tapObject("_bmBtn");
  h.wait(1000);
  // Going back to the story is a real page turn. The checks after this branch concern a flip,
  // which keeps the home page current and swaps its faces.
  if (c.backToStory) {
    EXPECT_EQ(h.gal().pageCur, PageId(*c.storyPage));
    EXPECT_EQ(h.book->pageMachine.lastEffect().time, 300);  // the black turn
    return;
  }
  EXPECT_EQ(h.gal().pageCur, PageId(std::string("cover")));
  EXPECT_TRUE(h.gal().cover);
  settle();
  EXPECT_TRUE(object("title"));
  EXPECT_EQ(object("interact"), nullptr);
  EXPECT_EQ(layer("discover"), nullptr);
  // The ribbon opens the navigation panel again.
  EXPECT_FALSE(h.book->bm.ribbonEvent().has_value());
  EXPECT_EQ(object("_more")->alpha, 1);
  h.tapObject("_bmBtn");
  h.wait(800);
  EXPECT_EQ(h.book->bm.panel(), Bm::Panel::Open);
}

// The label depends on whether a story page was visited, the route on which one it was: pages 5
// and 21 both show "back", but 21 flips to the cover. Label and route are therefore separate
// columns.
const ToggleCase kToggleCases[] = {
    {.name = "no story page yet flips to the cover",
     .storyPage = {},
     .label = "cover",
     .backToStory = false},
    {.name = "page 5 turns back to page 5", .storyPage = 5, .label = "back", .backToStory = true},
    {.name = "page 21 flips to the cover", .storyPage = 21, .label = "back", .backToStory = false},
};

INSTANTIATE_TEST_SUITE_P(Routes, TogglePgTest, testing::ValuesIn(kToggleCases), harness::rowName);

TEST_F(PageCoverTest, ABoxLeadsToItsActivityAfterItsTapPop) {
  start();
  h.wait(200);
  h.gal().discover = false;
  revisit(1, false);
  settle();
  // A flip asked for before the face settles is not taken.
  const double tapAt = h.now();
  h.tap("btn_fguide");
  EXPECT_FALSE(page()->settled());
  // The tap on the box has already made the page unsettled, so this flip is dropped and the turn
  // to the field guide goes ahead.
  send("togglePg");
  EXPECT_FALSE(h.gal().cover);
  h.wait(1000);
  // The tap pop takes 525 ms and the page is created 250 ms later, 775 ms after the tap in total.
  EXPECT_NEAR(journal->timeOf("create fguide") - tapAt, 525 + 250, 60);
  EXPECT_EQ(h.gal().pageCur, PageId(std::string("fguide")));
}

TEST_F(PageCoverTest, AFlipDuringABuildWaitsForTheFaceToSettle) {
  start();
  settle();
  send("togglePg");
  ASSERT_FALSE(h.gal().cover);
  send("togglePg");  // mid-build: ignored
  h.wait(300);
  // An ignored flip is not kept for later: once the face has settled, it is still the discover
  // face.
  send("togglePg");
  EXPECT_FALSE(h.gal().cover);
  settle();
  EXPECT_EQ(layer("cover"), nullptr);
  EXPECT_TRUE(object("12ways"));
}

TEST_F(PageCoverTest, TheInstructionsOpenAtTheEndOfTheFirstDiscoverFaceOnly) {
  start();
  settle();
  send("togglePg");
  h.wait(1000);
  // One second into the face the overlay is still missing; it opens when the face settles, and by
  // then the flag is cleared so that later visits skip it.
  EXPECT_EQ(h.platform.scenes->overlayName(), "");
  settle();
  EXPECT_EQ(h.platform.scenes->overlayName(), overlayPath("discover"));
  EXPECT_FALSE(h.gal().discover);
  h.tap(h.book->device.screenCenterX, h.book->device.screenCenterY);
  h.wait(1000);
  EXPECT_EQ(h.platform.scenes->overlayName(), "");
  revisit(1, false);
  settle();
  h.wait(1000);
  EXPECT_EQ(h.platform.scenes->overlayName(), "");
}

// A cover-menu item, as the navigation panel's items are named.
TEST_F(PageCoverTest, AnOverlayItemLocksThePageFor400MsAndShowsItAfter200Ms) {
  start();
  settle();
  // A bare rectangle stands for the menu item, since its name is what selects the overlay.
  auto item = h.platform.display.newRect(nullptr, 0, 0, 1, 1);
  item->name = "credits";
  h.platform.runtime.events.dispatch({"overlays", item, {}});
  const double sentAt = h.now();
  EXPECT_FALSE(fields(*object("start")).event == true);
  while (h.platform.scenes->overlayName().empty() && h.now() < sentAt + 1000) h.wait(1);
  EXPECT_NEAR(h.now() - sentAt, 200, 20);
  EXPECT_EQ(h.platform.scenes->overlayName(), overlayPath("credits"));
  // Brackets the 400 ms lock: at 390 the start button is still dead, at 410 it takes touches
  // again.
  h.wait(sentAt + 390 - h.now());
  EXPECT_FALSE(fields(*object("start")).event == true);
  h.wait(20);
  EXPECT_TRUE(fields(*object("start")).event == true);
}

TEST_F(PageCoverTest, TheMakersButtonLeadsThroughTheGate) {
  start();
  settle();
  auto button = h.platform.display.newRect(nullptr, 0, 0, 1, 1);
  button->name = "ruvo";
  h.platform.runtime.events.dispatch({"overlays", button, {}});
  EXPECT_EQ(plays("btn_select").size(), 1u);
  // Past the 200 ms delay. The button's own name is "ruvo", but the overlay that opens is the
  // parental gate.
  h.wait(250);
  EXPECT_EQ(h.platform.scenes->overlayName(), overlayPath("pgate"));
}

// Random taps over the home page and its faces never leave a face half built.
TEST_F(PageCoverTest, RandomTapsLeaveAWholeFace) {
  start();
  // The fixed seed repeats the same run with the same standard library, so a failing tap number
  // can be reached again.
  std::mt19937 random(14);
  const auto& d = h.book->device;
  std::uniform_real_distribution<double> x(d.screenLeft, d.screenRight),
      y(d.screenTop, d.screenBottom), pause(1, 400);
  // A flip goes out after about 2 taps in 100, so roughly 40 times in the 2000 rounds.
  std::bernoulli_distribution coin(0.5), rarely(0.02);
  for (int n = 0; n < 2000; ++n) {
    const double tx = x(random), ty = y(random);
    h.tap(tx, ty);
    if (rarely(random)) send("togglePg");
    h.wait(pause(random));
    // The ribbon's bounce pauses the book before the panel slides in.
    auto pausedWithoutPanel = [&] {
      // Paused with a closed panel is allowed for a short while only. If it is seen, 1500 ms are
      // given for the panel to arrive, and then the state must be gone.
      return h.gal().isPaused && h.book->bm.panel() == Bm::Panel::Closed;
    };
    if (pausedWithoutPanel()) h.wait(1500);
    ASSERT_FALSE(pausedWithoutPanel()) << "tap " << n;
    // pageCur may hold a number, and std::get would throw on it, so the kind is checked first. A
    // tap that led away is followed by a return to a face drawn at random.
    if (!std::holds_alternative<std::string>(h.gal().pageCur) ||
        std::get<std::string>(h.gal().pageCur) != "cover") {
      h.wait(1000);
      h.gal().cover = coin(random);
      h.control().changePage(std::string("cover"));
      h.wait(700);
    }
  }
  // Lets whatever the last taps started run to its end before the final state is judged.
  h.wait(6000);
  if (h.gal().pageCur != PageId(std::string("cover"))) {
    h.control().changePage(std::string("cover"));
    h.wait(1000);
  }
  settle();
  EXPECT_FALSE(h.gal().isPaused);
  const bool cover = h.gal().cover;
  // Exactly one face must exist, the one the flag names; both layers or neither would mean a
  // half-built page.
  EXPECT_EQ(layer("cover") != nullptr, cover);
  EXPECT_EQ(layer("discover") != nullptr, !cover);
  for (const char* art : {"tree1", "title"})
    if (cover) {
      EXPECT_EQ(object(art)->alpha, 1);
    }
}

}  // namespace
}  // namespace book
