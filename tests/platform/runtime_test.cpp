#include "platform/runtime/runtime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/runtime/easing.hpp"

namespace platform {
namespace {

struct EasingCase {
  const char* name;
  double mid;  // value at t = 0.5
};

class EasingTest : public testing::TestWithParam<EasingCase> {};

TEST_P(EasingTest, EndPointsAndMidpoint) {
  Easing curve = easingByName(GetParam().name);
  EXPECT_NEAR(curve(0), 0, 1e-9);
  EXPECT_NEAR(curve(1), 1, 1e-9);
  EXPECT_NEAR(curve(0.5), GetParam().mid, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EasingTest,
    testing::Values(EasingCase{"linear", 0.5}, EasingCase{"inQuad", 0.25},
                    EasingCase{"outQuad", 0.75}, EasingCase{"inOutQuad", 0.5},
                    EasingCase{"inCubic", 0.125}, EasingCase{"outCubic", 0.875},
                    EasingCase{"inOutCubic", 0.5}, EasingCase{"inQuint", 0.03125},
                    EasingCase{"outQuint", 0.96875}, EasingCase{"inExpo", 0.03125},
                    EasingCase{"outExpo", 0.96875}, EasingCase{"inOutExpo", 0.5},
                    EasingCase{"inBack", -0.0876975}, EasingCase{"outBack", 1.0876975},
                    EasingCase{"inOutBack", 0.5}, EasingCase{"inElastic", -0.015625},
                    EasingCase{"outElastic", 1.015625}, EasingCase{"outBounce", 0.765625},
                    EasingCase{"inCirc", 0.1339746}, EasingCase{"outCirc", 0.8660254},
                    EasingCase{"noSuchCurve", 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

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
  double firedAt = -1;
  auto timer = runtime.timers.schedule(1000, [&](TimerEvent&) { firedAt = runtime.now(); });
  runtime.advance(300);
  runtime.timers.pause(timer);
  runtime.advance(2000);
  EXPECT_LT(firedAt, 0);
  double resumedAt = runtime.now();
  runtime.timers.resume(timer);
  runtime.advance(800);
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
  EXPECT_GT(rect->rotation, 100);
  EXPECT_LT(rect->rotation, 260);
  runtime.advance(200);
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
  EXPECT_DOUBLE_EQ(rect->alpha, 1);
  runtime.advance(500);
  double half = rect->alpha;
  EXPECT_NEAR(half, 0.5, 0.02);
  runtime.tweens.pauseAll();
  runtime.advance(3000);
  EXPECT_DOUBLE_EQ(rect->alpha, half);
  runtime.tweens.resumeAll();
  runtime.advance(250);
  EXPECT_NEAR(rect->alpha, 0.25, 0.02);
  runtime.advance(1000);
  EXPECT_DOUBLE_EQ(rect->alpha, 0);
  EXPECT_FALSE(cancelledCalled);
  EXPECT_DOUBLE_EQ(rect->y, 0);
}

TEST(Events, DispatchIsSynchronousAndSafeAgainstChangesDuringIt) {
  Runtime runtime;
  std::vector<std::string> heard;
  ListenerId second = 0;
  runtime.events.addListener("ping", [&](const Event& e) {
    heard.push_back("first:" + e.name);
    runtime.events.removeListener(second);
    runtime.events.addListener("ping", [&](const Event&) { heard.push_back("late"); });
  });
  second = runtime.events.addListener("ping", [&](const Event&) { heard.push_back("second"); });
  runtime.events.dispatch({"ping"});
  EXPECT_EQ(heard, (std::vector<std::string>{"first:ping"}));
  runtime.events.dispatch({"ping"});
  EXPECT_EQ(heard.back(), "late");
}

}  // namespace
}  // namespace platform
