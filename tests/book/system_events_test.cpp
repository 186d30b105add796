/*
 * Sends the back key, a resume and touches to the booted book and checks its answers: an alert, a
 * page shown anew, or a call to the screen-sleep switch. Results are read from the harness's
 * record of system calls, from gal and from the journal. The fixture boots only when a test calls
 * start, and go may follow only after that. The default options give an Android device, and one
 * test builds an iPad harness of its own.
 */
#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "test_pages.hpp"

namespace book {
namespace {

using testing_pages::addWholeBook;
using testing_pages::Journal;

class SystemEventsTest : public testing_pages::WholeBookTest {
 protected:
  // The times of the screen-sleep switch calls with that value.
  std::vector<double> sleepCalls(const char* allowed) {
    std::vector<double> times;
    for (const auto& call : h.system().calls("screenSleep"))
      if (call.args == std::vector<std::string>{allowed}) times.push_back(call.time);
    return times;
  }
};

struct BackStep {
  const char* answer;
  const char* title;  // of the alert the back key shows
  PageId pageAfter;
  bool exitAfter = false;
};

struct BackCase {
  const char* name;
  std::vector<PageId> read;
  std::vector<BackStep> steps;
};

// SystemEventsTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BackKeyTest : public SystemEventsTest, public testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, AlertsAndAnswers) {
  start();
  for (const auto& page : GetParam().read) go(page);
  // The steps share one book, so each starts from the state the step before it left.
  for (const auto& step : GetParam().steps) {
    h.key("back");
    const platform::Alert* alert = h.system().openAlert();
    // Stops here when no alert is open, since the lines below read through the pointer.
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, step.title);
    EXPECT_EQ(alert->message, "ARE YOU SURE?");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"NO", "YES"}));
    EXPECT_FALSE(h.system().answerAlert(step.answer).has_value());
    h.wait(1000);
    EXPECT_EQ(h.gal().pageCur, step.pageAfter);
    EXPECT_EQ(h.system().exitRequested(), step.exitAfter);
  }
}

// From page 6 a YES returns to page 5, and the next press there offers EXIT instead of a way back
// to 6. A NO uses nothing up: the next press shows BACK again and can still go from 4 to 3.
const BackCase kBackKey[] = {
    {.name = "HomePageExits",
     .read = {},
     .steps = {{.answer = "YES",
                .title = "BACK",
                .pageAfter = PageId(std::string("cover")),
                .exitAfter = true}}},
    {.name = "PageSixGoesBackThenExits",
     .read = {1, 2, 3, 4, 5, 6},
     .steps = {{.answer = "YES", .title = "BACK", .pageAfter = 5},
               {.answer = "YES", .title = "EXIT", .pageAfter = 5, .exitAfter = true}}},
    {.name = "NoChangesNothing",
     .read = {3},
     .steps = {{.answer = "NO", .title = "BACK", .pageAfter = 3},
               {.answer = "NO", .title = "BACK", .pageAfter = 3}}},
    {.name = "NoThenYes",
     .read = {3, 4},
     .steps = {{.answer = "NO", .title = "BACK", .pageAfter = 4},
               {.answer = "YES", .title = "BACK", .pageAfter = 3}}},
};

INSTANTIATE_TEST_SUITE_P(Table, BackKeyTest, testing::ValuesIn(kBackKey), harness::rowName);

TEST_F(SystemEventsTest, BackKeyPressAndOtherKeysPassOn) {
  start();
  // Only the release of the back key is taken; the press returns false and opens nothing.
  EXPECT_FALSE(h.platform.runtime.keys.dispatch({"back", platform::KeyPhase::Down}));
  EXPECT_FALSE(h.platform.runtime.keys.dispatch({"a", platform::KeyPhase::Up}));
  EXPECT_FALSE(h.system().alertOpen());
  EXPECT_TRUE(h.platform.runtime.keys.dispatch({"back", platform::KeyPhase::Up}));
  EXPECT_TRUE(h.system().alertOpen());
}

TEST(AppleDeviceTest, NoBackKeyOrResumeHandler) {
  auto options = harness::headlessOptions();
  options.model = "iPad";
  harness::BookHarness h(options);
  h.book->pages.clear();
  auto journal = std::make_shared<Journal>();
  addWholeBook(*h.book, journal);
  h.start();
  EXPECT_FALSE(h.platform.runtime.keys.dispatch({"back", platform::KeyPhase::Up}));
  h.system().resume();
  h.wait(1000);
  EXPECT_EQ(journal->whats(), (std::vector<std::string>{"create cover", "setup cover"}));
}

TEST_F(SystemEventsTest, ResumeStartsTheCurrentPageAgain) {
  start();
  go(4);
  // Moves the part counter off 0, so the 0 checked below shows a real restart.
  h.control().partPlay();
  const auto before = sleepCalls("false").size();
  h.system().resume();
  h.wait(1000);
  EXPECT_EQ(h.gal().pageCur, PageId(4));
  EXPECT_EQ(h.gal().pageLast, PageId(4));
  EXPECT_EQ(h.book->pageMachine.partCounter(), 0);
  EXPECT_EQ(journal->whats().back(), "setup 4");
  EXPECT_EQ(sleepCalls("false").size(), before + 1);
}

TEST_F(SystemEventsTest, SleepAllowedAfterAMinuteWithoutTouch) {
  start();
  EXPECT_EQ(sleepCalls("false"), std::vector<double>{0});
  h.wait(59800);
  EXPECT_TRUE(sleepCalls("true").empty());
  h.wait(300);
  ASSERT_EQ(sleepCalls("true").size(), 1u);
  EXPECT_NEAR(sleepCalls("true")[0], 60000, platform::Runtime::kFrameMs);
}

TEST_F(SystemEventsTest, TouchRestartsTheWait) {
  start();
  // Counted from the clock's zero, so the tap falls at 59000 and the wait should end at 119000,
  // not 60000.
  h.wait(59000 - h.now());
  h.tap(10, 10);
  EXPECT_EQ(sleepCalls("false").size(), 2u);
  h.wait(118900 - h.now());
  EXPECT_TRUE(sleepCalls("true").empty());
  h.wait(300);
  ASSERT_EQ(sleepCalls("true").size(), 1u);
  // The tap reaches the book in the frame after it is made.
  EXPECT_NEAR(sleepCalls("true")[0], 119000, 2 * platform::Runtime::kFrameMs);
}

TEST_F(SystemEventsTest, KeepAwakeSurvivesPageChanges) {
  start();
  go(2);
  go(3);
  // Ends at 60100 on the clock. One call by then means the minute ran on from the start, neither
  // restarted nor cancelled by the two turns.
  h.wait(60000 - h.now() + 100);
  EXPECT_EQ(sleepCalls("true").size(), 1u);
}

}  // namespace
}  // namespace book
