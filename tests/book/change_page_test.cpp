#include <gtest/gtest.h>

#include <stdexcept>

#include "test_pages.hpp"

namespace book {
namespace {

using testing_pages::addPage;
using testing_pages::addWholeBook;
using testing_pages::Journal;

PageId word(const char* text) {
  return PageId(std::string(text));
}

class PageMachineTest : public testing_pages::WholeBookTest {
 protected:
  std::string scene() const { return h.platform.scenes->currentName(); }
};

struct ChangeCase {
  const char* label;
  std::vector<PageId> before;  // pages shown first, in order
  PageArg arg;
  PageId page;
  PageId last;
  bool moves = true;
};

class ChangePageTest : public PageMachineTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangePageTest, SetsPositionAndSwitchesScene) {
  const ChangeCase& c = GetParam();
  start();
  for (const auto& page : c.before) go(page);
  const std::string sceneBefore = scene();
  const auto entriesBefore = journal->entries.size();
  h.platform.log.clearCaptured();

  go(c.arg);

  EXPECT_EQ(h.gal().pageCur, c.page);
  EXPECT_EQ(h.gal().pageLast, c.last);
  if (c.moves) {
    EXPECT_NE(scene(), sceneBefore);
    EXPECT_EQ(h.book->pageMachine.partCounter(), 0);
    EXPECT_FALSE(h.gal().part.has_value());
    EXPECT_EQ(journal->timeOf("create " + pageIdText(c.page)) >= 0, true);
    EXPECT_TRUE(h.platform.scenes->find(sceneBefore) == nullptr);
  } else {
    EXPECT_EQ(scene(), sceneBefore);
    EXPECT_EQ(journal->entries.size(), entriesBefore);
    EXPECT_EQ(h.platform.log.count("changePage: "), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChangePageTest,
    testing::Values(
        ChangeCase{"Next", {3}, std::nullopt, 4, 3},
        ChangeCase{"BackFromOne", {1}, word("back"), word("cover"), 1},
        ChangeCase{"BackFromFive", {5}, word("back"), 4, 5},
        ChangeCase{"CoverToFive", {}, 5, 5, word("cover")},
        ChangeCase{"TwentyOneToCover", {21}, word("cover"), word("cover"), 21},
        ChangeCase{"SamePageAgain", {7}, 7, 7, 7},
        ChangeCase{
            "ActivityKeepsLastStoryPage", {4, word("fguide")}, word("cover"), word("cover"), 4},
        ChangeCase{"NextPastLastPageStays", {21}, std::nullopt, 21, word("cover"), false},
        ChangeCase{"NextOnWordPageStays",
                   {word("fguide")},
                   std::nullopt,
                   word("fguide"),
                   word("cover"),
                   false},
        ChangeCase{"BackOnWordPageStays",
                   {word("game")},
                   word("back"),
                   word("game"),
                   word("cover"),
                   false},
        ChangeCase{"PageWithoutModuleStays", {2}, word("nowhere"), 2, word("cover"), false}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.label; });

TEST_F(PageMachineTest, TimerAndTweenCompletionsTurnToTheNextPage) {
  start();
  go(2);
  h.gal().stashTimer("next", h.platform.runtime.timers.schedule(10, [this](platform::TimerEvent&) {
    h.gal().changePage(std::nullopt);
  }));
  h.wait(1000);
  EXPECT_EQ(h.gal().pageCur, PageId(3));
  h.gal().blackFade({.time = 0.1, .alpha = 0, .onComplete = [this](const platform::ObjectPtr&) {
                       h.gal().changePage(std::nullopt);
                     }});
  h.wait(1000);
  EXPECT_EQ(h.gal().pageCur, PageId(4));
}

TEST_F(PageMachineTest, PartPlayRunsPartsThenTurnsThePage) {
  std::vector<std::optional<PageId>> partDuringRun;
  auto seePart = [&partDuringRun](Book& b) { partDuringRun.push_back(b.gal.part); };
  addPage(*h.book, "2", journal, {.partBodies = {seePart, seePart}});
  start();
  go(2);

  h.gal().partPlay(std::nullopt);
  EXPECT_EQ(h.gal().part, PageId(1));
  h.gal().partPlay(std::nullopt);
  EXPECT_EQ(h.gal().part, PageId(2));
  ASSERT_EQ(partDuringRun.size(), 2u);
  EXPECT_FALSE(partDuringRun[0].has_value());
  EXPECT_EQ(partDuringRun[1], PageId(1));

  h.gal().partPlay(std::nullopt);
  h.wait(1000);
  EXPECT_EQ(h.gal().pageCur, PageId(3));
  EXPECT_EQ(journal->whats().back(), "setup 3");
}

TEST_F(PageMachineTest, PartPlayByNumberAndUnknownName) {
  start();
  go(2);
  h.gal().partPlay(PageId(2));
  EXPECT_EQ(journal->whats().back(), "part 2 2");
  EXPECT_EQ(h.gal().part, PageId(2));
  h.gal().partPlay(word("intro"));
  EXPECT_EQ(h.platform.log.count("partPlay: no part intro"), 1);
  EXPECT_EQ(h.gal().pageCur, PageId(2));
}

TEST_F(PageMachineTest, PartThatTurnsThePageLeavesPartUnset) {
  addPage(*h.book, "8", journal,
          {.partBodies = {nullptr, [](Book& b) { b.gal.changePage(std::nullopt); }}});
  start();
  go(8);
  h.gal().partPlay(std::nullopt);
  h.gal().partPlay(std::nullopt);
  EXPECT_EQ(h.gal().pageCur, PageId(9));
  EXPECT_FALSE(h.gal().part.has_value());
}

TEST_F(PageMachineTest, HudFromCreateUnlessShowBMFalse) {
  start();
  EXPECT_FALSE(h.book->bm.current().has_value());  // the cover sends its own
  go(3);
  ASSERT_TRUE(h.book->bm.current().has_value());
  const auto& request = *h.book->bm.current();
  EXPECT_EQ(request.sceneGroup, h.platform.scenes->find(scene())->view);
  EXPECT_EQ(request.pageGroup->name, "pageGroup");
  EXPECT_EQ(request.pageGroup->parent(), request.sceneGroup.get());
  EXPECT_FALSE(request.params.dispatch.has_value());
}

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

TEST_F(PageMachineTest, PageWhoseCreateThrowsStaysEmptyButLeavable) {
  addPage(*h.book, "4", journal, {.onCreate = [](Book& b, const CreateArgs& args) {
    b.platform.display.newRect(args.pageGroup, 0, 0, 10, 10);
    throw std::runtime_error("broken stage list");
  }});
  start();
  go(4);
  EXPECT_EQ(h.gal().pageCur, PageId(4));
  EXPECT_EQ(h.platform.log.count("page 4 failed to build: broken stage list"), 1);
  auto view = h.platform.scenes->find(scene())->view;
  auto pageGroup = std::static_pointer_cast<platform::Group>(view->findByName("pageGroup"));
  ASSERT_TRUE(pageGroup);
  EXPECT_EQ(pageGroup->numChildren(), 0u);
  EXPECT_TRUE(h.book->bm.current().has_value());
  EXPECT_EQ(journal->timeOf("setup 4"), -1);
  go(5);
  EXPECT_EQ(h.gal().pageCur, PageId(5));
  EXPECT_GE(journal->timeOf("setup 5"), 0);
}

TEST_F(PageMachineTest, TimersOfALeftPageActOnNothing) {
  addPage(*h.book, "3", journal, {.onSetup = [this](Book& b) {
    b.gal.stashTimer("late",
                     b.platform.runtime.timers.schedule(
                         3000, [this](platform::TimerEvent&) { journal->note(0, "late"); }));
    b.gal.voPlay({.complete = [this] { journal->note(0, "vo done"); }});
  }});
  start();
  go(3);
  go(4);
  h.wait(5000);
  EXPECT_EQ(journal->timeOf("late"), -1);
  EXPECT_EQ(journal->timeOf("vo done"), -1);
}

TEST_F(PageMachineTest, NothingRunsAfterTheBookIsGone) {
  start();
  go(3);
  h.gal().changePage(std::nullopt);
  h.book.reset();
  h.wait(70000);
  h.tap(100, 100);
  h.platform.runtime.keys.dispatch({"back", platform::KeyPhase::Up});
  h.wait(1000);
  SUCCEED();
}

TEST_F(PageMachineTest, CoverWithoutModuleStaysEmpty) {
  h.start();
  EXPECT_EQ(h.platform.log.count("no page module pages.page_cover"), 1);
  EXPECT_EQ(scene(), "scene_1");
}

}  // namespace
}  // namespace book
