#include "framework/visit_scope.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/book_harness.hpp"
#include "platform/display/shapes.hpp"

namespace book {
namespace {

constexpr double kFrame = platform::Runtime::kFrameMs;

// A visit of its own over a started book, with a target to touch at the screen's centre.
class VisitScopeTest : public ::testing::Test {
 protected:
  harness::BookHarness h;
  VisitScope visit{h.book->services, nullptr};
  std::vector<std::string> ran;
  std::shared_ptr<platform::Rect> target;

  void SetUp() override {
    h.start();
    const Device& d = h.book->device;
    target = h.platform.display.newRect(h.platform.stage.top, d.screenCenterX, d.screenCenterY, 200,
                                        200);
    target->name = "target";
  }
  void touch(platform::TouchPhase phase, double dx = 0) {
    const Device& d = h.book->device;
    h.platform.touches.touch(phase, d.screenCenterX + dx, d.screenCenterY);
  }
};

TEST_F(VisitScopeTest, VisitEndedInsideItsOwnCallbackRunsNothingMore) {
  visit.after("first", 100, [this] {
    ran.push_back("first");
    visit.endVisit();
  });
  visit.after("second", 100, [this] { ran.push_back("second"); });
  visit.every("tick", 50, 0, [this](int) { ran.push_back("tick"); });
  h.wait(1000);
  EXPECT_EQ(ran, (std::vector<std::string>{"tick", "first"}));
  EXPECT_FALSE(h.gal().timer("tick")->pending());
}

TEST_F(VisitScopeTest, CountedTimerFiresItsCountAndTellsEachFiring) {
  std::vector<int> counts;
  visit.every("count", 100, 3, [&counts](int n) { counts.push_back(n); });
  h.wait(1000);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
}

// A repeat falls due a whole interval after the last one fell due, not after it ran: with
// 70 ms between frames of 16.7 ms, each firing lies in the first frame at or after n x 70 ms.
TEST_F(VisitScopeTest, CountedTimerKeepsItsBeatOverFrames) {
  const double start = h.now();
  std::vector<double> firedAfter;
  visit.every("beat", 70, 6, [&](int) { firedAfter.push_back(h.now() - start); });
  h.wait(1000);
  ASSERT_EQ(firedAfter.size(), 6u);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_GE(firedAfter[n - 1], n * 70 - 1e-6) << "firing " << n;
    EXPECT_LT(firedAfter[n - 1], n * 70 + kFrame) << "firing " << n;
  }
}

TEST_F(VisitScopeTest, ListenersByMemberGoAtTheEnd) {
  struct Owner {
    int heard = 0;
    void hear(const platform::Event&) { ++heard; }
  } owner;
  visit.listen("ping", &owner, &Owner::hear);
  h.platform.runtime.events.dispatch({.name = "ping"});
  visit.endVisit();
  h.platform.runtime.events.dispatch({.name = "ping"});
  EXPECT_EQ(owner.heard, 1);
  EXPECT_FALSE(h.platform.runtime.events.hasListener("ping"));
}

// A drag that takes no focus: the finger leaves the target and its later phases go elsewhere.
TEST_F(VisitScopeTest, TouchTakesTheFocusOnlyWhenAsked) {
  for (TouchFocus focus : {TouchFocus::Take, TouchFocus::None}) {
    std::vector<platform::TouchPhase> phases;
    const int id = visit.onTouch(
        target,
        [&phases](platform::TouchEvent& e) {
          phases.push_back(e.phase);
          return true;
        },
        focus);
    touch(platform::TouchPhase::Began);
    touch(platform::TouchPhase::Moved, 600);
    touch(platform::TouchPhase::Ended, 600);
    EXPECT_EQ(phases.size(), focus == TouchFocus::Take ? 3u : 1u);
    visit.removeTouch(id);
  }
}

TEST_F(VisitScopeTest, TouchListenerRemovedInsideItsOwnCallIsGone) {
  int calls = 0;
  int id = 0;
  id = visit.onTouch(target, [this, &calls, &id](platform::TouchEvent&) {
    ++calls;
    visit.removeTouch(id);
    return true;
  });
  touch(platform::TouchPhase::Began);
  touch(platform::TouchPhase::Ended);
  touch(platform::TouchPhase::Began);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(target->hasTouchListener());
  visit.onTouch(target, [](platform::TouchEvent&) { return true; });
  visit.endVisit();
  EXPECT_FALSE(target->hasTouchListener());
}

// The frame listener's registration goes, not only its call: what it holds is let go.
TEST_F(VisitScopeTest, FrameListenerRegistrationIsRemovedAtTheEnd) {
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  visit.onFrame([held](double) { ++*held; });
  const int kept = visit.onFrame([](double) {});
  h.wait(3 * kFrame);
  EXPECT_EQ(*held, 3);
  held.reset();
  visit.removeFrame(kept);
  visit.endVisit();
  EXPECT_TRUE(watch.expired());
}

// A page's cancel ends the page's timers and tweens and leaves those of a visit with a holder.
TEST_F(VisitScopeTest, PageCancelSparesAHeldVisit) {
  const int hudHolder = 0;
  VisitScope hud{h.book->services, &hudHolder};
  auto moved = h.platform.display.newRect(h.platform.stage.top, 0, 0, 10, 10);
  moved->name = "moved";
  visit.after("page", 100, [this] { ran.push_back("page"); });
  hud.after("hud", 100, [this] { ran.push_back("hud"); });
  hud.tween({.obj = moved, .time = 0.2, .x = 100});
  visit.cancelMotion();
  h.wait(300);
  EXPECT_EQ(ran, (std::vector<std::string>{"hud"}));
  EXPECT_DOUBLE_EQ(moved->x, 100);
}

// The panel's pause holds the page's tweens, a tween the page starts while it is open too;
// the panel's own slide (a tween of the HUD) runs on.
TEST_F(VisitScopeTest, ATweenStartedWhileTheBookIsPausedStandsStillUntilTheResume) {
  h.gal().isPaused = true;
  h.gal().pauseAll();
  const double from = target->x;
  visit.tween({.obj = target, .time = 0.5, .x = from + 100});
  h.wait(1000);
  EXPECT_DOUBLE_EQ(target->x, from);
  h.gal().isPaused = false;
  h.gal().resumeAll();
  h.wait(600);
  EXPECT_DOUBLE_EQ(target->x, from + 100);
}

}  // namespace
}  // namespace book
