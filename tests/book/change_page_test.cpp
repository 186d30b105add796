/*
 * Checks how the page machine moves a whole book from page to page: ordinary and refused turns,
 * parts, HUD requests, pages that fail to build and a book destroyed during a turn. A test may set
 * pages of its own with addPage before it starts the book, then goes to a page and compares the
 * page state, the scene name, the captured log and the journal. Pages write "create", "setup" and
 * "dispose" entries to the journal, so the entries gained during a turn show its steps in order.
 * Case tables feed the parameterized tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "harness/row_names.hpp"
#include "test_pages.hpp"

namespace book {
namespace {

using testing_pages::addPage;
using testing_pages::addWholeBook;
using testing_pages::Journal;

// Passes a page as text, digits included: word("5") hands over a string where a plain 5 hands over
// a number, and the DigitString rows depend on that difference.
PageId word(const char* text) {
  return PageId(std::string(text));
}

class PageMachineTest : public testing_pages::WholeBookTest {
 protected:
  // Tells a turn that was made from one that was refused. The name belongs to one showing, not to
  // the page: the SamePageAgain row expects a new name although page 7 follows page 7.
  std::string scene() const { return h.platform.scenes->currentName(); }
};

struct ChangeCase {
  const char* name;
  // An empty list leaves the book on the cover it starts with.
  std::vector<PageId> before;  // pages shown first, in order
  // Unset asks for the next page and "back" for the one before; anything else names the page
  // itself.
  PageArg arg;
  PageId page;
  // The expected pageLast. Word pages such as "fguide" do not enter it, but the cover does: 4,
  // then fguide, then cover leaves 4, while cover to 5 leaves the cover.
  PageId last;
  // False for a request that must be refused: the page, its scene and the journal stay as they are
  // and one line is logged.
  bool moves = true;
};

class ChangePageTest : public PageMachineTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangePageTest, SetsPositionAndSwitchesScene) {
  const ChangeCase& c = GetParam();
  start();
  for (const auto& page : c.before) go(page);
  const std::string sceneBefore = scene();
  const auto entriesBefore = journal->entries.size();
  // Cleared after the preparing turns, so that the single "changePage: " line expected below can
  // come only from the request under test.
  h.platform.log.clearCaptured();

  go(c.arg);

  EXPECT_EQ(h.gal().pageCur, c.page);
  EXPECT_EQ(h.gal().pageLast, c.last);
  if (c.moves) {
    EXPECT_NE(scene(), sceneBefore);
    EXPECT_EQ(h.book->pageMachine.partCounter(), 0);
    EXPECT_FALSE(h.gal().part.has_value());
    EXPECT_EQ(journal->timeOf("create " + pageIdText(c.page)) >= 0, true);
    // The scene left behind is removed, not just hidden.
    EXPECT_TRUE(h.platform.scenes->find(sceneBefore) == nullptr);
  } else {
    EXPECT_EQ(scene(), sceneBefore);
    // No new entry means that the page on show was neither disposed nor built again.
    EXPECT_EQ(journal->entries.size(), entriesBefore);
    EXPECT_EQ(h.platform.log.count("changePage: "), 1);
  }
}

// Row "Next", traced: the book starts on the cover, go(3) makes 3 current, and the unset argument
// then gives pageCur 4 and pageLast 3. The ends of the book differ: "back" from 1 reaches the
// cover, but the next page after 21 does not exist and the request is refused.
const ChangeCase kChanges[] = {
    {.name = "Next", .before = {3}, .arg = std::nullopt, .page = 4, .last = 3},
    {.name = "BackFromOne", .before = {1}, .arg = word("back"), .page = word("cover"), .last = 1},
    {.name = "BackFromFive", .before = {5}, .arg = word("back"), .page = 4, .last = 5},
    {.name = "CoverToFive", .before = {}, .arg = 5, .page = 5, .last = word("cover")},
    {.name = "TwentyOneToCover",
     .before = {21},
     .arg = word("cover"),
     .page = word("cover"),
     .last = 21},
    {.name = "SamePageAgain", .before = {7}, .arg = 7, .page = 7, .last = 7},
    {.name = "ActivityKeepsLastStoryPage",
     .before = {4, word("fguide")},
     .arg = word("cover"),
     .page = word("cover"),
     .last = 4},
    // The page grid hands over a touched target's tag.
    {.name = "DigitStringIsAPageNumber",
     .before = {},
     .arg = word("5"),
     .page = 5,
     .last = word("cover")},
    {.name = "NextAfterADigitString",
     .before = {word("5")},
     .arg = std::nullopt,
     .page = 6,
     .last = 5},
    {.name = "NextPastLastPageStays",
     .before = {21},
     .arg = std::nullopt,
     .page = 21,
     .last = word("cover"),
     .moves = false},
    {.name = "NextOnWordPageStays",
     .before = {word("fguide")},
     .arg = std::nullopt,
     .page = word("fguide"),
     .last = word("cover"),
     .moves = false},
    {.name = "BackOnWordPageStays",
     .before = {word("game")},
     .arg = word("back"),
     .page = word("game"),
     .last = word("cover"),
     .moves = false},
    {.name = "PageWithoutModuleStays",
     .before = {2},
     .arg = word("nowhere"),
     .page = 2,
     .last = word("cover"),
     .moves = false},
};

INSTANTIATE_TEST_SUITE_P(Table, ChangePageTest, testing::ValuesIn(kChanges), harness::rowName);

struct SameFrameCase {
  const char* name;
  std::vector<PageArg> asked;  // by callbacks of page 2 that fall in one frame, in this order
  PageId page;
};

class SameFrameTest : public PageMachineTest, public testing::WithParamInterface<SameFrameCase> {};

// Both timers are started in page 2's setup with the same delay, so they fire in one frame in the
// order of the list. With 3 and then 5 asked for, the journal must gain exactly "dispose 2",
// "create 5", "setup 5": page 3 is never built.
TEST_P(SameFrameTest, TheLastChangeOfAFrameIsTheOneMade) {
  const SameFrameCase& c = GetParam();
  // Timers of their own, not stashed: the first change's teardown would cancel stashed ones.
  addPage(*h.book, "2", journal, {.onSetup = [&c](Book& b) {
    // The argument is captured by value because the loop variable is gone when the timer fires.
    for (const auto& arg : c.asked)
      b.platform.runtime.timers.schedule(
          1500, [&b, arg](platform::TimerEvent&) { b.pageMachine.changePage(arg); });
  }});
  start();
  go(2);
  // Read once page 2 is on show, which keeps its own create and setup out of the comparison.
  const auto shownBefore = journal->entries.size();
  h.wait(2000);

  EXPECT_EQ(h.gal().pageCur, c.page);
  EXPECT_EQ(h.gal().pageLast, PageId(2));
  const auto whats = journal->whats();
  const std::vector<std::string> turn(whats.begin() + static_cast<long>(shownBefore), whats.end());
  const std::string shown = pageIdText(c.page);
  EXPECT_EQ(turn, (std::vector<std::string>{"dispose 2", "create " + shown, "setup " + shown}));
}

// In the second row both requests are made while page 2 is still current, so each means page 3 and
// the book does not run on to 4.
const SameFrameCase kSameFrame[] = {
    {.name = "LaterPageReplacesTheWaitingOne", .asked = {3, 5}, .page = 5},
    {.name = "NextTwiceTurnsOnce", .asked = {std::nullopt, std::nullopt}, .page = 3},
};

INSTANTIATE_TEST_SUITE_P(Requests, SameFrameTest, testing::ValuesIn(kSameFrame), harness::rowName);

// Asks for the change from inside a timer callback and then from inside a tween's completion, the
// two places from which a page turns by itself.
TEST_F(PageMachineTest, TimerAndTweenCompletionsTurnToTheNextPage) {
  start();
  go(2);
  h.gal().stashTimer("next", h.platform.runtime.timers.schedule(
                                 10, [this](platform::TimerEvent&) { h.control().changePage(); }));
  h.wait(1000);
  EXPECT_EQ(h.gal().pageCur, PageId(3));
  h.control().blackFade({.time = 0.1, .alpha = 0, .onComplete = [this](const platform::ObjectPtr&) {
                           h.control().changePage();
                         }});
  h.wait(1000);
  EXPECT_EQ(h.gal().pageCur, PageId(4));
}

// Page 2 has two parts. The first partPlay() runs part 1, the second runs part 2, and the third
// finds no part left and turns to page 3.
TEST_F(PageMachineTest, PartPlayRunsPartsThenTurnsThePage) {
  std::vector<std::optional<PageId>> partDuringRun;
  // Records the part as the body sees it. It still holds the previous value, unset and then 1,
  // because the new number is stored only after the body returns.
  auto seePart = [&partDuringRun](Book& b) { partDuringRun.push_back(b.gal.part); };
  addPage(*h.book, "2", journal, {.partBodies = {seePart, seePart}});
  start();
  go(2);

  h.control().partPlay();
  EXPECT_EQ(h.gal().part, PageId(1));
  h.control().partPlay();
  EXPECT_EQ(h.gal().part, PageId(2));
  // Must hold before the two elements are read by index.
  ASSERT_EQ(partDuringRun.size(), 2u);
  EXPECT_FALSE(partDuringRun[0].has_value());
  EXPECT_EQ(partDuringRun[1], PageId(1));

  h.control().partPlay();
  h.wait(1000);
  EXPECT_EQ(h.gal().pageCur, PageId(3));
  EXPECT_EQ(journal->whats().back(), "setup 3");
}

// A part asked for by number is run and becomes the current part. A name that no part has costs
// one log line and leaves the page where it is.
TEST_F(PageMachineTest, PartPlayByNumberAndUnknownName) {
  start();
  go(2);
  h.control().partPlay(PageId(2));
  EXPECT_EQ(journal->whats().back(), "part 2 2");
  EXPECT_EQ(h.gal().part, PageId(2));
  h.control().partPlay(word("intro"));
  EXPECT_EQ(h.platform.log.count("partPlay: no part intro"), 1);
  EXPECT_EQ(h.gal().pageCur, PageId(2));
}

// The second part of page 8 asks for a turn from its own body. The number of that part must not
// carry over to page 9, where partPlay() has to begin again from an unset part.
TEST_F(PageMachineTest, PartThatTurnsThePageLeavesPartUnset) {
  addPage(*h.book, "8", journal,
          {.partBodies = {nullptr, [](Book& b) { b.pageMachine.changePage(); }}});
  start();
  go(8);
  h.control().partPlay();
  h.control().partPlay();
  h.wait(1000);
  EXPECT_EQ(h.gal().pageCur, PageId(9));
  EXPECT_FALSE(h.gal().part.has_value());
}

TEST_F(PageMachineTest, HudFromCreateUnlessShowBMFalse) {
  start();
  EXPECT_FALSE(h.book->bm.current().has_value());  // the cover sends its own
  go(3);
  ASSERT_TRUE(h.book->bm.current().has_value());
  const auto& request = *h.book->bm.current();
  // The default request hangs the HUD on the view of the current scene, with the page's own group
  // as a child of that view, and carries no dispatch value.
  EXPECT_EQ(request.sceneGroup, h.platform.scenes->find(scene())->view);
  EXPECT_EQ(request.pageGroup->name, "pageGroup");
  EXPECT_EQ(request.pageGroup->parent(), request.sceneGroup.get());
  EXPECT_FALSE(request.params.dispatch.has_value());
}

// With showBM false the page sends no default request, so the one found here must come from the
// event. The zeros for tAlpha and showFrame are values that were set and must arrive as such,
// while showBM, which the event leaves out, must stay unset. The given group takes the place of
// the scene's view.
TEST_F(PageMachineTest, BookMarkEventForwardsItsKeys) {
  auto hudGroup = std::make_shared<platform::Group>();
  addPage(*h.book, "fguide", journal,
          {.showBM = false, .onSetup = [hudGroup](Book& b) {
             b.platform.runtime.events.dispatch({.name = "bookMark",
                                                 .payload = BookmarkParams{.dispatch = "quit",
                                                                           .tAlpha = 0,
                                                                           .showFrame = 0,
                                                                           .group = hudGroup,
                                                                           .enable = false}});
           }});
  start();
  go(word("fguide"));
  ASSERT_TRUE(h.book->bm.current().has_value());
  const auto& request = *h.book->bm.current();
  EXPECT_EQ(request.params.dispatch, "quit");
  EXPECT_EQ(request.params.tAlpha, 0);
  EXPECT_EQ(request.params.showFrame, 0);
  EXPECT_FALSE(request.params.showBM.has_value());
  EXPECT_EQ(request.sceneGroup, hudGroup);
}

struct BrokenCreateCase {
  const char* name;
  std::vector<PageId> before;  // pages shown first, in order
  // It replaces the page of the same name before the book starts, so a broken cover already fails
  // at the start.
  PageId broken;               // the page whose create throws
  PageId shown;                // the page the turn ends on
  // A failed turn leaves pageLast as it was: from the cover to 3 and then to a broken 4, it is
  // still the cover and not 3.
  PageId last;
  const char* line;  // the one line that names the failure
  bool hud = true;   // the page shown has a HUD (the test pages of words send none)
};

class BrokenCreateTest : public PageMachineTest,
                         public testing::WithParamInterface<BrokenCreateCase> {};

// The page being left is torn down before the new one is built: a new page that does not build
// gives way to the page left, built again from its start with its HUD and touch, so the reader
// is never left on an empty page.
TEST_P(BrokenCreateTest, ThePageLeftIsBuiltAgainInItsPlace) {
  const BrokenCreateCase& c = GetParam();
  // Leaves an object and a HUD request behind before it throws, so that the test can see whether
  // both are cleared away.
  addPage(*h.book, pageIdText(c.broken), journal, {.onCreate = [](Book& b, const CreateArgs& args) {
    b.platform.display.newRect(args.pageGroup, 0, 0, 10, 10)->name = "halfBuilt";
    b.platform.runtime.events.dispatch({.name = "bookMark"});
    throw std::runtime_error("broken stage list");
  }});
  start();
  for (const auto& page : c.before) go(page);
  const auto shownBefore = journal->entries.size();
  // For the broken cover this also drops the failure logged at the start, leaving only the one
  // caused by the turn below.
  h.platform.log.clearCaptured();

  go(c.broken);

  EXPECT_EQ(h.gal().pageCur, c.shown);
  EXPECT_EQ(h.gal().pageLast, c.last);
  // Together the two counts show that the failure is logged once and in the expected words.
  EXPECT_EQ(h.platform.log.count("failed to build"), 1);
  EXPECT_EQ(h.platform.log.count(c.line), 1);
  const auto whats = journal->whats();
  const std::vector<std::string> turn(whats.begin() + static_cast<long>(shownBefore), whats.end());
  const std::string broken = pageIdText(c.broken), shown = pageIdText(c.shown);
  // Going from 3 to a broken 4 gives "dispose 3", "create 4", "dispose 4", "create 3", "setup 3".
  // The broken page is disposed without a setup.
  std::vector<std::string> expected{"create " + broken, "dispose " + broken};
  // When the cover itself is broken there is no page to dispose first and none to build again. The
  // list of earlier pages is empty in that row, so back() may be called only inside this branch.
  if (c.shown != c.broken) {
    expected.insert(expected.begin(), "dispose " + pageIdText(c.before.back()));
    expected.insert(expected.end(), {"create " + shown, "setup " + shown});
  }
  EXPECT_EQ(turn, expected);
  // Nothing of the broken page stays: neither its objects nor a second HUD.
  auto view = h.platform.scenes->find(scene())->view;
  EXPECT_FALSE(view->findByName("halfBuilt"));
  // Counted rather than just looked up, because a HUD left over from the broken page would show as
  // a second child of the same name.
  int huds = 0;
  for (const auto& child : view->children()) huds += child->name == "gp._bm" ? 1 : 0;
  EXPECT_EQ(huds, c.hud ? 1 : 0);
  if (c.hud) {
    ASSERT_TRUE(h.book->bm.current().has_value());
    EXPECT_EQ(h.book->bm.current()->sceneGroup, view);
  }
  // The failure must not block later turns.
  go(6);
  EXPECT_GE(journal->timeOf("setup 6"), 0);
}

const BrokenCreateCase kBrokenCreates[] = {
    {.name = "StoryPageGivesWayToThePageBefore",
     .before = {3},
     .broken = 4,
     .shown = 3,
     .last = word("cover"),
     .line = "page 4 failed to build: broken stage list; page 3 is built again"},
    {.name = "ActivityGivesWayToTheHomePage",
     .before = {5, word("cover")},
     .broken = word("game"),
     .shown = word("cover"),
     .last = 5,
     .line = "page game failed to build: broken stage list; page cover is built again",
     .hud = false},
    // Nothing to go back to: the page stays empty, with the default HUD to leave it by.
    {.name = "HomePageShownAgainStaysEmpty",
     .before = {},
     .broken = word("cover"),
     .shown = word("cover"),
     .last = word("cover"),
     .line = "page cover failed to build: broken stage list"},
};

INSTANTIATE_TEST_SUITE_P(Table, BrokenCreateTest, testing::ValuesIn(kBrokenCreates),
                         harness::rowName);

// Page 3 leaves two things pending, a stashed timer and a narration with a completion callback.
// The wait on page 4 runs well past the timer's 3000 ms, so an entry would be there if either
// still acted; timeOf() gives -1 for an entry that was never written.
TEST_F(PageMachineTest, TimersOfALeftPageActOnNothing) {
  addPage(*h.book, "3", journal, {.onSetup = [this](Book& b) {
    b.gal.stashTimer("late",
                     b.platform.runtime.timers.schedule(
                         3000, [this](platform::TimerEvent&) { journal->note(0, "late"); }));
    b.pageMachine.voPlay({.complete = [this] { journal->note(0, "vo done"); }});
  }});
  start();
  go(3);
  go(4);
  h.wait(5000);
  EXPECT_EQ(journal->timeOf("late"), -1);
  EXPECT_EQ(journal->timeOf("vo done"), -1);
}

// One moment at which the book is destroyed, reached by asking for turns and letting time pass.
struct GoneCase {
  const char* name;
  // Brings the book on page 3 to the moment it is destroyed at.
  std::function<void(harness::BookHarness&)> moment;
};

class BookGoneTest : public PageMachineTest, public testing::WithParamInterface<GoneCase> {};

TEST_P(BookGoneTest, NothingRunsAfterTheBookIsGone) {
  addPage(*h.book, "3", journal, {.onSetup = [this](Book& b) {
    b.pageMachine.voPlay({.complete = [this] { journal->note(0, "narration ended"); }});
  }});
  start();
  go(3);
  h.key("back");  // an alert whose answer comes after the book is gone
  GetParam().moment(h);
  // These baselines are taken after the moment has been reached and just before the book goes, so
  // any later difference comes from something that outlived it.
  const auto entries = journal->entries.size();
  const auto scene = h.platform.scenes->currentName();
  const auto mixerRecords = h.mixer().size();

  // Only the book is destroyed. The platform lives on in the harness and keeps delivering the
  // alert's answer, frames, taps, keys and the resume.
  h.book.reset();
  h.alert("YES");
  // Long enough for pending timers and tweens to come due.
  h.wait(70000);
  h.tap(100, 100);
  h.key("back");
  h.system().resume();
  h.wait(1000);

  EXPECT_EQ(journal->entries.size(), entries);
  EXPECT_EQ(h.platform.scenes->currentName(), scene);
  EXPECT_EQ(h.mixer().size(), mixerRecords);
  // Neither the answered alert nor the second back key may reach a handler of the book, so there
  // is no exit and no new alert.
  EXPECT_FALSE(h.system().exitRequested());
  EXPECT_FALSE(h.system().alertOpen());
}

// The rows go from a turn that is only asked for, through one under way with another waiting
// behind it, to a fade cut off partway.
const GoneCase kGone[] = {
    {.name = "ChangeAskedFor", .moment = [](harness::BookHarness& h) { h.control().changePage(); }},
    {.name = "TurnRunningAndAnotherWaiting",
     .moment =
         [](harness::BookHarness& h) {
           h.control().changePage();
           h.wait(100);  // page 4 built, not yet shown
           h.control().tran(book::TurnFlag::SlowBlack);
           h.control().changePage();
         }},
    {.name = "SlowBlackFadeRunning",
     .moment =
         [](harness::BookHarness& h) {
           h.control().tran(book::TurnFlag::SlowBlack);
           h.control().changePage();
           h.wait(500);
         }},
};

INSTANTIATE_TEST_SUITE_P(Moments, BookGoneTest, testing::ValuesIn(kGone), harness::rowName);

TEST_F(PageMachineTest, TouchesReachAPageOnlyOnceItsSetupHasRun) {
  // Returns a create handler whose button covers the whole screen, so a tap that gets through to
  // the page is sure to be noted. The id is copied because the handler runs after this call has
  // returned.
  auto fullScreenButton = [this](const std::string& id) {
    return [this, id](Book& b, const CreateArgs& args) {
      const Device& d = b.device;
      auto button = b.platform.display.newRect(args.pageGroup, d.screenCenterX, d.screenCenterY,
                                               d.screenWidth, d.screenHeight);
      button->addTouchListener([this, id](platform::TouchEvent& event) {
        if (event.phase == platform::TouchPhase::Began) journal->note(h.now(), "tap " + id);
        return true;
      });
    };
  };
  addPage(*h.book, "2", journal, {.onCreate = fullScreenButton("2")});
  addPage(*h.book, "3", journal, {.onCreate = fullScreenButton("3")});
  start();
  go(2);
  h.control().changePage();
  h.wait(350);  // the incoming half: page 3 is drawn above page 2, its setup not yet run
  // Confirms the moment: had the setup already run, the tap below would prove nothing.
  ASSERT_EQ(journal->timeOf("setup 3"), -1);
  h.tap(1024, 768);  // clear of the HUD's controls
  EXPECT_EQ(journal->timeOf("tap 2"), -1);
  EXPECT_EQ(journal->timeOf("tap 3"), -1);
  h.wait(500);
  ASSERT_GE(journal->timeOf("setup 3"), 0);
  h.tap(1024, 768);  // clear of the HUD's controls
  EXPECT_GE(journal->timeOf("tap 3"), 0);
}

// Starts the harness directly instead of through the fixture's start(), so there is no cover
// module to find. The book logs that once and still opens a scene.
TEST_F(PageMachineTest, CoverWithoutModuleStaysEmpty) {
  h.start();
  EXPECT_EQ(h.platform.log.count("no page module pages.page_cover"), 1);
  EXPECT_EQ(scene(), "scene_1");
}

}  // namespace
}  // namespace book
