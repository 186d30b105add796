/*
 * Tests the runtime's easing curves, fault handling, timers, tweens and events by stepping time by
 * hand instead of waiting for it. A typical test registers callbacks on a Runtime, moves it on
 * with advance() or frame(), then checks what the callbacks recorded in locals captured by
 * reference. Two table-driven suites feed rows to one shared body each: curve names with their
 * midpoints, and handler kinds with a function that installs a throwing handler and a following
 * one. The remaining tests each pin an ordering or cancellation rule within or across frames.
 */
#include "platform/runtime/runtime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/row_names.hpp"
#include "platform/display/shapes.hpp"
#include "platform/runtime/easing.hpp"

namespace platform {
namespace {

struct EasingCase {
  std::string name;  // the curve's name
  double mid;        // value at t = 0.5
};

class EasingTest : public testing::TestWithParam<EasingCase> {};

TEST_P(EasingTest, EndPointsAndMidpoint) {
  Easing curve = easingByName(GetParam().name);
  // The tight tolerance matters for the exponential curves: the plain formula 2^(10(t-1)) gives
  // about 0.00098 at t = 0, which would fail here, so the ends have to be exact.
  EXPECT_NEAR(curve(0), 0, 1e-9);
  EXPECT_NEAR(curve(1), 1, 1e-9);
  EXPECT_NEAR(curve(0.5), GetParam().mid, 1e-4);
}

// Midpoints follow from the formulas at t = 0.5: inQuint is 0.5^5 = 0.03125, and inCirc is 1 -
// sqrt(0.75) = 0.1339746. An out curve mirrors its in curve, so their midpoints add up to 1, as in
// -0.0876975 + 1.0876975 for the back pair. The last row is an unknown name, which must still
// yield a usable curve from 0 to 1 with midpoint 0.5.
const EasingCase kCurves[] = {
    {.name = "linear", .mid = 0.5},          {.name = "inQuad", .mid = 0.25},
    {.name = "outQuad", .mid = 0.75},        {.name = "inOutQuad", .mid = 0.5},
    {.name = "inCubic", .mid = 0.125},       {.name = "outCubic", .mid = 0.875},
    {.name = "inOutCubic", .mid = 0.5},      {.name = "inQuint", .mid = 0.03125},
    {.name = "outQuint", .mid = 0.96875},    {.name = "inExpo", .mid = 0.03125},
    {.name = "outExpo", .mid = 0.96875},     {.name = "inOutExpo", .mid = 0.5},
    {.name = "inBack", .mid = -0.0876975},   {.name = "outBack", .mid = 1.0876975},
    {.name = "inOutBack", .mid = 0.5},       {.name = "inElastic", .mid = -0.015625},
    {.name = "outElastic", .mid = 1.015625}, {.name = "outBounce", .mid = 0.765625},
    {.name = "inCirc", .mid = 0.1339746},    {.name = "outCirc", .mid = 0.8660254},
    {.name = "noSuchCurve", .mid = 0.5},
};
INSTANTIATE_TEST_SUITE_P(Curves, EasingTest, testing::ValuesIn(kCurves), harness::rowName);

// ---- Faults ----------------------------------------------------------------------------

// A handler of each kind throws once; the handler after it still runs.
struct FaultCase {
  std::string name;
  std::string handler;  // as the fault line names it
  // Called before any time passes; it registers `boom` ahead of `next`, and both must be reached
  // within the 200 ms the test advances.
  std::function<void(Runtime&, std::function<void()> boom, std::function<void()> next)> install;
};

class FaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, IsNamedOnceWithItsHandlerAndTheNextHandlerAndFrameRun) {
  // Declared before the runtime that receives its address, so it is destroyed after it.
  Log log;
  log.startCapture();
  log.setSilenced(true);
  Runtime runtime(ClockKind::Virtual, &log);
  int nextRan = 0;
  GetParam().install(
      runtime, [] { throw std::runtime_error("boom"); }, [&] { ++nextRan; });
  bool laterFrame = false;
  // Due well after the faults, which occur in the first few frames, so it shows that frames keep
  // running after a throw.
  runtime.timers.schedule(100, [&](TimerEvent&) { laterFrame = true; });
  runtime.advance(200);
  EXPECT_EQ(log.count("** FAULT IN " + GetParam().handler + ": boom"), 1);
  // The count above checks the handler's name; this one checks the total, so a fault reported a
  // second time under an enclosing handler's name would fail.
  EXPECT_EQ(log.count("** FAULT IN"), 1);
  EXPECT_EQ(nextRan, 1);
  EXPECT_TRUE(laterFrame);
}

// Runs `boom` on the first call only.
std::function<void()> once(std::function<void()> boom) {
  // The flag is on the heap because std::function may copy the lambda, and all copies must share
  // one flag. A plain captured bool would also be read-only in this non-mutable lambda.
  return [boom, thrown = std::make_shared<bool>(false)] {
    // The flag is set before `boom` runs, so a throw still counts as the one call.
    if (std::exchange(*thrown, true)) return;
    boom();
  };
}

const FaultCase kFaults[] = {
    {.name = "Timer",
     .handler = "timer",
     .install =
         [](Runtime& r, auto boom, auto next) {
           r.timers.schedule(1, [boom](TimerEvent&) { boom(); });
           r.timers.schedule(1, [next](TimerEvent&) { next(); });
         }},
    {.name = "TweenCompletion",
     .handler = "tween completion",
     .install =
         [](Runtime& r, auto boom, auto next) {
           auto rect = std::make_shared<Rect>(10, 10);
           // No target values are given: these tweens exist for their completions, which both fall
           // due after the same 10 ms.
           r.tweens.to(rect, {.time = 10, .onComplete = [boom](const ObjectPtr&) { boom(); }});
           r.tweens.to(rect, {.time = 10, .onComplete = [next](const ObjectPtr&) { next(); }});
         }},
    {.name = "FrameListener",
     .handler = "frame listener",
     .install =
         [](Runtime& r, auto boom, auto next) {
           // Frame listeners run again on later frames, so both callbacks are wrapped in once();
           // otherwise the 200 ms advance would log many faults and push nextRan past 1.
           r.addFrameListener([boom = once(boom)](double) { boom(); });
           r.addFrameListener([next = once(next)](double) { next(); });
         }},
    {.name = "EventListener",
     .handler = "listener of event \"ping\"",
     .install =
         [](Runtime& r, auto boom, auto next) {
           r.events.addListener("ping", [boom](const Event&) { boom(); });
           r.events.addListener("ping", [next](const Event&) { next(); });
           // Dispatching from a timer puts the throw inside a frame, nested in another handler.
           // The expected name is the listener's, so the fault must be caught in dispatch and not
           // reach the timer.
           r.timers.schedule(1, [&r](TimerEvent&) { r.events.dispatch({"ping"}); });
         }},
    {.name = "KeyListener",
     .handler = "key listener",
     .install =
         [](Runtime& r, auto boom, auto next) {
           r.keys.addListener([boom](const KeyEvent&) {
             boom();
             return true;
           });
           r.keys.addListener([next](const KeyEvent&) {
             next();
             return true;
           });
           // Nested in the same way: the fault must be reported as the key listener's, not as the
           // posted event's.
           r.post([&r] { r.keys.dispatch({"back"}); });
         }},
    {.name = "PostedWork",
     .handler = "posted event",
     .install =
         [](Runtime& r, auto boom, auto next) {
           r.post(boom);
           r.post(next);
         }},
};
INSTANTIATE_TEST_SUITE_P(Handlers, FaultTest, testing::ValuesIn(kFaults), harness::rowName);

// An interval shorter than a frame must not cause catch-up calls: the count rises by one per
// frame, not by one per elapsed millisecond.
TEST(Timers, OneMillisecondRepeatingTimerFiresOncePerFrame) {
  Runtime runtime;
  int fired = 0;
  runtime.timers.schedule(
      1, [&](TimerEvent&) { ++fired; }, 0);
  for (int frame = 1; frame <= 5; ++frame) {
    runtime.frame();
    EXPECT_EQ(fired, frame);
  }
}

TEST(Timers, PausedTimerKeepsItsRemainingTime) {
  Runtime runtime;
  // Stays negative until the timer fires, so the check after the pause can tell that nothing ran.
  double firedAt = -1;
  auto timer = runtime.timers.schedule(1000, [&](TimerEvent&) { firedAt = runtime.now(); });
  runtime.advance(300);
  runtime.timers.pause(timer);
  // Longer than the whole 1000 ms delay, so a pause that failed to hold the timer would show up as
  // an early call.
  runtime.advance(2000);
  EXPECT_LT(firedAt, 0);
  double resumedAt = runtime.now();
  runtime.timers.resume(timer);
  runtime.advance(800);
  // 300 of the 1000 ms were used before the pause, leaving 700 from the moment of resuming. The
  // upper bound adds one frame because the timer can only fire on a frame, plus a little for
  // rounding.
  EXPECT_GE(firedAt, resumedAt + 700);
  EXPECT_LT(firedAt, resumedAt + 700 + Runtime::kFrameMs + 1e-6);
}

TEST(Timers, CancelledTimerNeverCallsBack) {
  Runtime runtime;
  bool fired = false;
  auto timer = runtime.timers.schedule(100, [&](TimerEvent&) { fired = true; });
  Timers::cancel(timer);
  runtime.advance(500);
  EXPECT_FALSE(fired);
  EXPECT_FALSE(timer->pending());
}

TEST(Timers, CallbackMayCancelItselfAndOthers) {
  Runtime runtime;
  // Declared ahead of scheduling and captured by reference, so the first callback sees both
  // handles even though they are assigned later.
  TimerHandle self, other;
  int calls = 0;
  self = runtime.timers.schedule(
      10,
      [&](TimerEvent&) {
        ++calls;
        Timers::cancel(self);
        Timers::cancel(other);
      },
      0);
  // Due at the same time as the first timer, so it is cancelled while its own frame is being
  // processed. A count of 2 or more would mean that this timer still ran or that the first one
  // repeated.
  other = runtime.timers.schedule(10, [&](TimerEvent&) { ++calls; });
  runtime.advance(200);
  EXPECT_EQ(calls, 1);
}

TEST(Tweens, ValuesOfAFrameComeBeforeCompletionsWhichRunInStartOrder) {
  Runtime runtime;
  auto a = std::make_shared<Rect>(10, 10);
  auto b = std::make_shared<Rect>(10, 10);
  std::vector<std::string> trace;
  runtime.tweens.to(a, {.to = {{Prop::X, 100}}, .time = 100, .onComplete = [&](const ObjectPtr&) {
                          // Reads b from a's completion: 50 proves that b's final value was
                          // already written, although b started second. The cast keeps the trace
                          // text at "50" rather than "50.000000".
                          trace.push_back("a done, b.x=" + std::to_string(static_cast<int>(b->x)));
                        }});
  runtime.tweens.to(b, {.to = {{Prop::X, 50}}, .time = 100, .onComplete = [&](const ObjectPtr&) {
                          trace.push_back("b done");
                        }});
  runtime.advance(200);
  EXPECT_EQ(trace, (std::vector<std::string>{"a done, b.x=50", "b done"}));
}

TEST(Tweens, IterationsRestartFromStartValues) {
  Runtime runtime;
  auto rect = std::make_shared<Rect>(10, 10);
  int completions = 0;
  runtime.tweens.to(rect, {.to = {{Prop::Rotation, 360}},
                           .time = 100,
                           .iterations = 3,
                           .onComplete = [&](const ObjectPtr&) { ++completions; }});
  runtime.advance(150);
  // At 150 ms the second pass is about half done, near 180 degrees; the bounds leave room for
  // frame steps. Values carried over from the first pass would give about 540, and a tween that
  // stopped after one pass would give 360.
  EXPECT_GT(rect->rotation, 100);
  EXPECT_LT(rect->rotation, 260);
  runtime.advance(200);
  // By 350 ms all three passes are over: completion runs once for the whole tween, not once per
  // pass, and the rotation ends at 360, not 1080.
  EXPECT_EQ(completions, 1);
  EXPECT_DOUBLE_EQ(rect->rotation, 360);
}

TEST(Tweens, DelayCancelPauseAllResumeAll) {
  Runtime runtime;
  auto rect = std::make_shared<Rect>(10, 10);
  bool cancelledCalled = false;
  auto cancelled = runtime.tweens.to(
      rect, {.to = {{Prop::Y, 10}}, .time = 100, .onComplete = [&](const ObjectPtr&) {
               cancelledCalled = true;
             }});
  Tweens::cancel(cancelled);
  runtime.tweens.to(rect, {.to = {{Prop::Alpha, 0}}, .time = 1000, .delay = 500});
  runtime.advance(500);
  // The delay has only just elapsed, so alpha must still hold its starting value.
  EXPECT_DOUBLE_EQ(rect->alpha, 1);
  runtime.advance(500);
  double half = rect->alpha;
  // 500 of the 1000 ms have run, taking alpha from 1 to about 0.5; the tolerance equals 20 ms of
  // progress.
  EXPECT_NEAR(half, 0.5, 0.02);
  runtime.tweens.pauseAll();
  runtime.advance(3000);
  EXPECT_DOUBLE_EQ(rect->alpha, half);
  runtime.tweens.resumeAll();
  runtime.advance(250);
  // The paused 3000 ms do not count: 500 + 250 ms of running time leaves alpha near 0.25.
  EXPECT_NEAR(rect->alpha, 0.25, 0.02);
  runtime.advance(1000);
  EXPECT_DOUBLE_EQ(rect->alpha, 0);
  EXPECT_FALSE(cancelledCalled);
  EXPECT_DOUBLE_EQ(rect->y, 0);
}

// One completion tears the page down: a tween that ended in the same frame is cancelled with
// it and its completion never runs, whether it ended before or after the one that cancels.
TEST(Tweens, CompletionCancelledInTheFrameItEndsNeverRuns) {
  Runtime runtime;
  auto rect = std::make_shared<Rect>(10, 10);
  std::vector<std::string> ran;
  TweenHandle first, second;
  auto tearDown = [&](const char* who) {
    // `who` is captured by value because it is a parameter that is gone once tearDown returns. The
    // handles are captured by reference because they are assigned only after this lambda is built.
    return [&, who](const ObjectPtr&) {
      ran.push_back(who);
      Tweens::cancel(first);
      Tweens::cancel(second);
    };
  };
  first = runtime.tweens.to(rect,
                            {.to = {{Prop::X, 10}}, .time = 100, .onComplete = tearDown("first")});
  second = runtime.tweens.to(
      rect, {.to = {{Prop::Y, 10}}, .time = 100, .onComplete = tearDown("second")});
  runtime.advance(200);
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(second->cancelled);
}

TEST(Events, DispatchIsSynchronousAndSafeAgainstChangesDuringIt) {
  Runtime runtime;
  std::vector<std::string> heard;
  ListenerId second = 0;
  runtime.events.addListener("ping", [&](const Event& e) {
    heard.push_back("first:" + e.name);
    // `second` is read at call time, after its registration below has set it. On the second
    // dispatch this removes an id that is already gone, which must do no harm.
    runtime.events.removeListener(second);
    runtime.events.addListener("ping", [&](const Event&) { heard.push_back("late"); });
  });
  second = runtime.events.addListener("ping", [&](const Event&) { heard.push_back("second"); });
  runtime.events.dispatch({"ping"});
  // Checked with no advance in between, so dispatch must have called its listeners before
  // returning. The removed listener is skipped in the running dispatch, and the one added during
  // it has to wait for the next.
  EXPECT_EQ(heard, (std::vector<std::string>{"first:ping"}));
  runtime.events.dispatch({"ping"});
  EXPECT_EQ(heard.back(), "late");
}

}  // namespace
}  // namespace platform
