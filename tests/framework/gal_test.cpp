/*
 * Checks how Gal looks after a page's timers and tweens, which are stashed under keys and then
 * looked up, cancelled, paused or resumed. The fixture's helpers make handles that add their label
 * to fired when they finish, so advancing the runtime and reading fired shows which were still
 * alive. Several tests concern a handle whose key a newer one has taken: a lookup no longer finds
 * it, yet it still belongs to the page.
 */
#include "framework/gal.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace book {
namespace {

class GalTest : public testing::Test {
 protected:
  // Declared before gal, which is built on it and must be destroyed first.
  platform::Runtime runtime;
  Gal gal{runtime};
  std::vector<std::string> fired;

  platform::TimerHandle timer(const std::string& label, double ms) {
    return runtime.timers.schedule(
        ms, [this, label](platform::TimerEvent&) { fired.push_back(label); });
  }
  platform::TweenHandle tween(const std::string& label, double ms) {
    auto object = std::make_shared<platform::Rect>(10, 10);
    platform::TweenParams params;
    params.to = {{platform::Prop::X, 100}};
    params.time = ms;
    params.onComplete = [this, label](const platform::ObjectPtr&) { fired.push_back(label); };
    return runtime.tweens.to(object, params);
  }
};

TEST_F(GalTest, TaskRecordsStartEmpty) {
  ASSERT_EQ(gal.zekoTasks.size(), 4u);
  const char* names[] = {"interact", "fguide", "game", "12ways"};
  const int totals[] = {3, 7, 3, 12};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(gal.zekoTasks[i].name, names[i]);
    EXPECT_EQ(gal.zekoTasks[i].total, totals[i]);
    EXPECT_EQ(gal.zekoTasks[i].current, 0);
    EXPECT_FALSE(gal.zekoTasks[i].done);
  }
  // Progress in the tasks and flags outlives cancelAll, which otherwise clears what the page has
  // stashed.
  gal.zekoTasks[1].current = 2;
  gal.taskFlags.insert("part21");
  gal.cancelAll();
  EXPECT_EQ(gal.zekoTasks[1].current, 2);
  EXPECT_TRUE(gal.taskFlags.count("part21"));
}

TEST_F(GalTest, ReplacedTimerStillDiesWithThePage) {
  auto first = timer("first", 100);
  auto second = timer("second", 200);
  gal.stashTimer("step", first);
  gal.stashTimer("step", second);
  EXPECT_EQ(gal.timerStash().size(), 1u);
  EXPECT_EQ(gal.timer("step"), second);
  // Only the second timer is still under the key, so this shows that cancelAll also reaches the
  // first. The 300 ms go past both due times.
  gal.cancelAll();
  runtime.advance(300);
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(gal.timerStash().empty());
}

TEST_F(GalTest, ReplacedTimerRunsWhileThePageLives) {
  gal.stashTimer("step", timer("first", 100));
  gal.stashTimer("step", timer("second", 200));
  // Cancelling by key reaches only the present holder of the key, and the replaced timer fires at
  // 100 ms as planned.
  gal.cancelTimer("step");
  runtime.advance(300);
  EXPECT_EQ(fired, std::vector<std::string>{"first"});
}

TEST_F(GalTest, PauseHoldsATimerReplacedUnderItsKey) {
  gal.stashTimer("cd1", timer("first", 500));
  runtime.advance(100);
  gal.stashTimer("cd1", timer("second", 500));
  // At 100 ms the first timer has 400 ms left and the second, just made, 500. The 1000 ms of the
  // pause use up none of that, so 450 ms after the resume only the first has fired, and the next
  // 100 ms bring the second.
  gal.pauseAll();
  runtime.advance(1000);
  EXPECT_TRUE(fired.empty());
  gal.resumeAll();
  runtime.advance(450);
  EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
  runtime.advance(100);
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
}

// The page's own cancel ends the page's and the engine's handles; the HUD's, an overlay's and
// the black fade, each stashed with its holder, go on.
TEST_F(GalTest, CancelHeldEndsOnlyThatHoldersHandles) {
  // Holders are told apart by address alone, so two plain locals will do, and their equal values
  // don't matter.
  const int hud = 0, overlay = 0;
  gal.stashTimer("page", timer("page", 100));
  gal.stashTimer("page", timer("page again", 100));
  gal.stashTimer("goto", timer("hud", 100), &hud);
  gal.stashTimer("close", timer("overlay", 100), &overlay);
  auto pageTween = tween("page tween", 100);
  auto hudTween = tween("hud tween", 100);
  gal.stashTransition("sun", pageTween);
  gal.stashTransition("bmIn", hudTween);
  // A tween stashed without a holder counts as the page's until this call gives it to another, and
  // only then does it survive cancelHeld(nullptr).
  gal.holdTransition(hudTween, &hud);
  gal.cancelHeld(nullptr);
  runtime.advance(200);
  EXPECT_EQ(fired, (std::vector<std::string>{"hud", "overlay", "hud tween"}));
  EXPECT_FALSE(gal.timer("page"));
  // The timer fired at 100 ms and is still found: firing does not take an entry out of the stash.
  EXPECT_TRUE(gal.timer("goto"));
  EXPECT_FALSE(gal.transition("sun"));
}

TEST_F(GalTest, ReplacedTweenDiesWithThePage) {
  gal.stashTransition("sun", tween("first", 100));
  gal.stashTransition("sun", tween("second", 100));
  gal.cancelAllTransitions();
  runtime.advance(200);
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(gal.transitionStash().empty());
}

TEST_F(GalTest, FinishedHandlesReplacedUnderTheirKeyAreLetGo) {
  // The test keeps only weak pointers, since a shared one of its own would stop them from ever
  // expiring. Once the handles have finished, the stash is the last owner, and replacing them must
  // free them instead of adding them to the replaced handles that Gal still tracks.
  std::weak_ptr<platform::Tween> finishedTween = tween("first", 100);
  std::weak_ptr<platform::Timer> firedTimer = timer("first", 100);
  gal.stashTransition("sun", finishedTween.lock());
  gal.stashTimer("step", firedTimer.lock());
  runtime.advance(200);
  gal.stashTransition("sun", tween("second", 100));
  gal.stashTimer("step", timer("second", 100));
  EXPECT_TRUE(finishedTween.expired());
  EXPECT_TRUE(firedTimer.expired());
}

TEST_F(GalTest, CancelTransitionKeepsItsEntryCancelTimerRemovesIt) {
  auto moving = tween("tween", 100);
  gal.stashTransition("sun", moving);
  gal.stashTimer("step", timer("timer", 100));
  gal.cancelTransition("sun");
  gal.cancelTimer("step");
  gal.cancelTimer("nothing");
  gal.cancelTransition("nothing");
  runtime.advance(200);
  EXPECT_TRUE(fired.empty());
  // A cancelled tween can still be looked up under its key, while a cancelled timer cannot. Code
  // that asks whether a key is taken gets different answers for the two.
  EXPECT_EQ(gal.transition("sun"), moving);
  EXPECT_TRUE(moving->cancelled);
  EXPECT_EQ(gal.timer("step"), nullptr);
}

TEST_F(GalTest, PauseMarksAndResumeMarks) {
  auto stashed = timer("stashed", 100);
  auto pausedByPage = timer("pausedByPage", 100);
  auto unstashed = timer("unstashed", 100);
  gal.stashTimer("a", stashed);
  gal.stashTimer("b", pausedByPage);
  // A timer the page has paused itself is passed over by pauseAll and gets no mark, so resumeAll
  // leaves it paused. The mark "paused" is what tells the two apart.
  runtime.timers.pause(pausedByPage);

  gal.pauseAll();
  EXPECT_EQ(stashed->status, "paused");
  EXPECT_EQ(pausedByPage->status, "");
  runtime.advance(200);
  EXPECT_EQ(fired, std::vector<std::string>{"unstashed"});

  gal.resumeAll();
  EXPECT_EQ(stashed->status, "resumed");
  EXPECT_TRUE(pausedByPage->paused);
  runtime.advance(200);
  EXPECT_EQ(fired, (std::vector<std::string>{"unstashed", "stashed"}));

  // A later pause treats a resumed timer like any running one.
  auto again = timer("again", 100);
  gal.stashTimer("a", again);
  // Sets the mark by hand to show that "resumed" does not shield a timer from the next pause.
  again->status = "resumed";
  gal.pauseAll();
  EXPECT_EQ(again->status, "paused");
}

TEST_F(GalTest, TweensPauseWholeSystemAndResumeAll) {
  auto stashed = tween("stashed", 100);
  auto unstashed = tween("unstashed", 100);
  auto pausedByPage = tween("pausedByPage", 100);
  gal.stashTransition("s", stashed);
  runtime.tweens.pause(pausedByPage);
  // Unlike timers, tweens are paused and resumed across the whole runtime, stashed or not. So
  // resumeAll also starts pausedByPage, which the page had paused itself, and four labels arrive
  // in the end. Only a tween started after the pause runs during it.
  gal.pauseAll();
  auto slide = tween("slide", 50);  // started while the panel is open
  runtime.advance(200);
  EXPECT_EQ(fired, std::vector<std::string>{"slide"});
  gal.resumeAll();
  runtime.advance(200);
  EXPECT_EQ(fired.size(), 4u);
}

TEST_F(GalTest, CancelAllWhilePausedCancelsPausedHandles) {
  gal.stashTimer("a", timer("timer", 100));
  gal.stashTransition("t", tween("tween", 100));
  gal.spriteSeq["bird"] = {};
  gal.pauseAll();
  gal.cancelAll();
  // Resuming after the cancel must not bring the paused handles back to life.
  gal.resumeAll();
  runtime.advance(300);
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(gal.spriteSeq.empty());
}

TEST_F(GalTest, FinishedHandlesAreLeftAlone) {
  auto done = timer("done", 10);
  gal.stashTimer("a", done);
  runtime.advance(50);
  // The timer fired at 10 ms but still sits in the stash, so these calls do meet it and must leave
  // its status as it was.
  gal.pauseAll();
  gal.resumeAll();
  gal.cancelTimer("a");
  EXPECT_EQ(done->status, "");
  EXPECT_EQ(fired, std::vector<std::string>{"done"});
}

}  // namespace
}  // namespace book
