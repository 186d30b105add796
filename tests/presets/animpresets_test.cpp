/*
 * Drives the animation presets on a simulated clock: a test asks create for a tween, moves time on
 * with advance or frame, then reads the image's properties. Gal's stashes are watched as well,
 * because tweens and delay timers are kept there under a tag, and stop, pause and cancel find them
 * by it. The tag is the one given or else the object's name; return legs and pop legs put a prefix
 * before it, as in reflectbird and pop2bird. Requests give times in seconds, while the clock and
 * the stored tweens count in milliseconds.
 */
#include "presets/animpresets.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/gal.hpp"
#include "framework/object_fields.hpp"
#include "platform/display/image.hpp"

namespace book {
namespace {

using platform::Prop;

// Members initialise in declaration order, so log, runtime and gal have to stay above animpresets,
// which is built from them.
class AnimpresetsTest : public ::testing::Test {
 protected:
  platform::Log log;
  platform::Runtime runtime;
  Gal gal{runtime};
  Animpresets animpresets{runtime, gal, log};
  std::shared_ptr<platform::Image> image = named("bird");

  // Capture begins before the test body, so the log counts taken later cover the requests made
  // there.
  void SetUp() override { log.startCapture(); }

  // The name doubles as the default tag: a tween for "bird" is found with gal.transition("bird").
  // An empty name leaves the object without a tag.
  static std::shared_ptr<platform::Image> named(const std::string& name) {
    auto object = std::make_shared<platform::Image>("images/bird.png", 298, 122.8);
    object->name = name;
    return object;
  }
  // Left and right corner of the pair a pop moves.
  std::array<double, 4> topCorners() const {
    // The order is left x, left y, right x, right y, the same order in which targets() lists a pop
    // leg. These corners move with the default pivot; with pivot "top" corners 2 and 3 move
    // instead.
    return {image->get(Prop::Corner1X), image->get(Prop::Corner1Y), image->get(Prop::Corner4X),
            image->get(Prop::Corner4Y)};
  }
  // The values come out in the iteration order of params.to. Callers index them by position, so
  // they depend on that order being x and y of one corner, then x and y of the other.
  static std::vector<double> targets(const platform::TweenHandle& tween) {
    std::vector<double> values;
    for (const auto& [prop, value] : tween->params.to) values.push_back(value);
    return values;
  }
};

TEST_F(AnimpresetsTest, OnlyAlphaFadesInOverASecondUnderTheObjectsName) {
  image->alpha = 0;
  animpresets.create({.obj = image, .alpha = 1});
  auto tween = gal.transition("bird");
  ASSERT_TRUE(tween);
  EXPECT_DOUBLE_EQ(tween->params.time, 1000);
  // A request without a delay still gets 0.1 ms, which is why the alpha checks below leave some
  // room after 500 and 1000 ms.
  EXPECT_DOUBLE_EQ(tween->params.delay, 0.1);
  runtime.advance(500);
  EXPECT_NEAR(image->alpha, 0.5, 0.02);
  runtime.advance(520);
  EXPECT_DOUBLE_EQ(image->alpha, 1);
  // The finished tween is still stored here: this request has no onComplete, unlike the tests
  // below in which the entry is removed at the end.
  EXPECT_EQ(gal.transition("bird"), tween);
}

TEST_F(AnimpresetsTest, RecordsTheObjectsStateAtEveryRequest) {
  image->x = 3;
  image->rotation = 20;
  image->xScale = 2;
  // The position, rotation and scale are set before the request, because the record is taken when
  // create runs and must not show what the spin does afterwards.
  animpresets.create({.obj = image, .presetName = "spin", .reflect = true});
  const auto& own = fields(*image);
  EXPECT_DOUBLE_EQ(own.origX, 3);
  EXPECT_DOUBLE_EQ(own.origRot, 20);
  EXPECT_DOUBLE_EQ(own.origXscale, 2);
  EXPECT_TRUE(own.reflect);
}

TEST_F(AnimpresetsTest, CompletionRemovesTheEntryOnlyWhileItHoldsThisTween) {
  int done = 0;
  animpresets.create({.obj = image, .time = 0.1, .x = 10, .onComplete = [&](auto&) { ++done; }});
  // Both requests use the tag "bird", so this one replaces the first in the stash. When the 100 ms
  // tween ends, its callback still runs but the entry belongs to the 1 s tween and has to survive.
  animpresets.create({.obj = image, .time = 1, .y = 10});
  auto second = gal.transition("bird");
  runtime.advance(200);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(gal.transition("bird"), second);
  EXPECT_TRUE(second->running());
}

TEST_F(AnimpresetsTest, CompletionCancelsAndRemovesItsOwnEntry) {
  const platform::ObjectPtr* seen = nullptr;
  platform::ObjectPtr target;
  // The callback copies the object into target and then sets seen, so a null seen means it never
  // ran. Both locals outlive the advance that triggers it.
  animpresets.create({.obj = image, .time = 0.1, .x = 10, .onComplete = [&](const auto& obj) {
                        target = obj;
                        seen = &target;
                      }});
  runtime.advance(200);
  ASSERT_TRUE(seen);
  EXPECT_EQ(target, image);
  EXPECT_FALSE(gal.transitionStash().count("bird"));
}

TEST_F(AnimpresetsTest, AutoTagsTakeConsecutiveKeysAndCompletionsRemoveThem) {
  image->name.clear();
  // The empty callback matters: a tween that finished without an onComplete stays stored, as the
  // fade test above shows, and the stash would not be empty at the end.
  animpresets.create(
      {.obj = image, .autoTag = true, .time = 0.1, .x = 5, .onComplete = [](auto&) {}});
  animpresets.create(
      {.obj = image, .autoTag = true, .time = 0.1, .x = 5, .onComplete = [](auto&) {}});
  EXPECT_TRUE(gal.transition("auto0"));
  EXPECT_TRUE(gal.transition("auto1"));
  EXPECT_EQ(log.count("\"Tag\""), 0);
  runtime.advance(200);
  EXPECT_TRUE(gal.transitionStash().empty());
}

TEST_F(AnimpresetsTest, MissingTagIsLoggedAndTheTweenRunsUnstored) {
  image->name.clear();
  animpresets.create({.obj = image, .x = 50});
  EXPECT_EQ(log.count("\"Tag\" is not a string or \"obj\" does not have a string .name key"), 1);
  EXPECT_TRUE(gal.transitionStash().empty());
  // The default time is 1 s, so 1100 ms lets the untagged tween finish. It cannot be looked up,
  // only seen through x.
  runtime.advance(1100);
  EXPECT_DOUBLE_EQ(image->x, 50);
}

TEST_F(AnimpresetsTest, UnknownPresetStartsNothing) {
  animpresets.create({.obj = image, .presetName = "wobble", .x = 50});
  // Waiting past the default 1 s shows that nothing started late either: x would otherwise have
  // reached 50.
  runtime.advance(1100);
  EXPECT_DOUBLE_EQ(image->x, 0);
  EXPECT_TRUE(gal.transitionStash().empty());
}

// A swing (reflect, endless) stopped on either leg stands where it is and swings no more.
struct StopLegRow {
  std::string name;
  double stopAt;  // ms into the swing
};

class StopTest : public AnimpresetsTest, public ::testing::WithParamInterface<StopLegRow> {};

TEST_P(StopTest, StopEndsTheTweenAndItsReturnLeg) {
  // Each leg takes 200 ms, so a stop at 100 falls halfway along the way out and one at 300 halfway
  // along the way back. The return leg is stored as reflectbird, yet the plain tag "bird" has to
  // stop it too.
  animpresets.create({.obj = image, .time = 0.2, .x = 100, .loop = true, .reflect = true});
  runtime.advance(GetParam().stopAt);
  animpresets.stop({.tag = "bird"});
  const double stoodAt = image->x;
  // 1000 ms is five leg lengths, enough for a leg still running to show up as a change of x.
  runtime.advance(1000);
  EXPECT_DOUBLE_EQ(image->x, stoodAt);
}

// The row name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Legs, StopTest,
                         ::testing::Values(StopLegRow{"forward", 100}, StopLegRow{"back", 300}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AnimpresetsTest, ReflectWithLoopTwoGoesThereAndBackTwiceThenCompletesOnce) {
  int done = 0;
  animpresets.create(
      {.obj = image, .time = 0.2, .x = 100, .loop = 2, .reflect = true, .onComplete = [&](auto&) {
         ++done;
       }});
  // 220 ms is just past the first 200 ms leg: the return leg is already stored but has not yet
  // moved x away from 100.
  runtime.advance(220);
  EXPECT_NEAR(image->x, 100, 1e-9);
  EXPECT_TRUE(gal.transition("reflectbird"));
  runtime.advance(200);
  // At 420 ms the second round may have begun, hence the tolerance of 20. One round of two does
  // not count as completion, so done is still 0.
  EXPECT_NEAR(image->x, 0, 20);
  EXPECT_EQ(done, 0);
  // Two rounds of two 200 ms legs make 800 ms; 870 ms in total leaves room for the frames lost
  // between legs.
  runtime.advance(450);
  EXPECT_EQ(done, 1);
  EXPECT_DOUBLE_EQ(image->x, 0);
  EXPECT_FALSE(gal.transitionStash().count("reflectbird"));
  runtime.advance(1000);
  EXPECT_EQ(done, 1);
  EXPECT_DOUBLE_EQ(image->x, 0);
}

// Endless presets store a new tween at every cycle or turn; the finished ones are let go, and
// an auto-tagged pulse takes no more keys than its running legs.
TEST_F(AnimpresetsTest, EndlessPresetsKeepNoFinishedHandles) {
  animpresets.create({.obj = image, .time = 0.1, .scale = 1.1, .loop = true, .reflect = true});
  auto spinner = named("sun");
  animpresets.create({.obj = spinner, .presetName = "spin", .time = 0.1});
  auto pulse = named("");
  animpresets.create(
      {.obj = pulse, .autoTag = true, .time = 0.1, .alpha = 0, .loop = true, .reflect = true});
  // Weak pointers are needed here, since a shared handle held by the test would itself keep a
  // finished tween alive. They expire once the last owner lets go.
  std::weak_ptr<platform::Tween> forward = gal.transition("bird");
  std::weak_ptr<platform::Tween> turn = gal.transition("sun");
  std::weak_ptr<platform::Tween> autoForward = gal.transition("auto0");
  // At 150 ms the 100 ms forward leg is over and the return leg is running, so its handle can be
  // taken before it is replaced.
  runtime.advance(150);
  std::weak_ptr<platform::Tween> back = gal.transition("reflectbird");
  ASSERT_FALSE(back.expired());
  runtime.advance(1000);
  EXPECT_TRUE(forward.expired());
  EXPECT_TRUE(back.expired());
  EXPECT_TRUE(turn.expired());
  EXPECT_TRUE(autoForward.expired());
  // bird and its return leg, sun, one auto key and its return leg at most.
  EXPECT_LE(gal.transitionStash().size(), 5u);
}

// The page's teardown from one completion: a tween ending in the same frame does not complete.
TEST_F(AnimpresetsTest, CompletionThatCancelsTheStashesStopsAnotherEndingInTheSameFrame) {
  std::vector<std::string> done;
  animpresets.create({.obj = image, .time = 0.1, .x = 10, .onComplete = [&](auto&) {
                        done.push_back("turn");
                        gal.cancelAll();
                      }});
  // Started in the same frame with the same time, both tweens end together and the first one
  // created completes first. "chained" would show up in done if the cancelled tween still
  // completed.
  animpresets.create({.obj = named("sun"), .time = 0.1, .x = 10, .onComplete = [&](auto&) {
                        done.push_back("chained");
                      }});
  runtime.advance(300);
  EXPECT_EQ(done, (std::vector<std::string>{"turn"}));
}

TEST_F(AnimpresetsTest, LaterRequestWithoutReflectStopsAPulse) {
  animpresets.create({.obj = image, .scale = 1.1, .loop = true, .reflect = true});
  runtime.advance(500);
  // This request has another tag and changes only alpha, yet it ends the pulse on the same object.
  // The forward leg still runs on to 1.1, but no return leg is stored after it.
  animpresets.create({.obj = image, .tag = "fade", .alpha = 0.5});
  runtime.advance(600);
  EXPECT_DOUBLE_EQ(image->xScale, 1.1);
  EXPECT_FALSE(gal.transition("reflectbird"));
  runtime.advance(2000);
  EXPECT_DOUBLE_EQ(image->xScale, 1.1);
}

TEST_F(AnimpresetsTest, PauseStopsAPulseOnEitherLeg) {
  animpresets.create({.obj = image, .scale = 1.1, .loop = true, .reflect = true});
  // With the default 1 s per leg, 1500 ms is in the middle of the return leg, so the scale must
  // lie strictly between 1.0 and 1.1.
  runtime.advance(1500);
  animpresets.pause({.tag = "bird"});
  double reached = image->xScale;
  EXPECT_GT(reached, 1.0);
  EXPECT_LT(reached, 1.1);
  runtime.advance(1000);
  EXPECT_DOUBLE_EQ(image->xScale, reached);
}

TEST_F(AnimpresetsTest, LoopRunsEachTimeFromTheStart) {
  animpresets.create({.obj = image, .time = 0.1, .rotation = 360, .loop = 200});
  // 150 ms is halfway through the second run of 100 ms, so about 180 degrees. If the runs added
  // up, it would be near 540.
  runtime.advance(150);
  EXPECT_NEAR(image->rotation, 180, 30);
  // 200 runs of 0.1 s take 20 s. The end value is that of a single run, 360.
  runtime.advance(20000);
  EXPECT_DOUBLE_EQ(image->rotation, 360);
}

TEST_F(AnimpresetsTest, CancelStopsOnlyTheLatestTweenUnderATag) {
  animpresets.create({.obj = image, .x = 100});
  auto first = gal.transition("bird");
  animpresets.create({.obj = image, .y = 100});
  // No tag is given, so the object's name is used. The stash holds only the later tween under it:
  // the earlier one runs on, and the cancelled one stays stored.
  animpresets.cancel({.obj = image});
  EXPECT_TRUE(first->running());
  EXPECT_FALSE(gal.transition("bird")->running());
  EXPECT_TRUE(gal.transitionStash().count("bird"));
}

TEST_F(AnimpresetsTest, SpinTurnsMinus360EveryTurnWithoutEnd) {
  animpresets.create({.obj = image, .presetName = "spin", .time = 4, .delay = 3});
  // Half of a 4 s turn is done after 2000 ms, so the requested delay of 3 has not held back the
  // first turn.
  runtime.advance(2000);
  EXPECT_NEAR(image->rotation, -180, 5);
  // At 8010 ms two turns are complete and their angles add up to -720, with a third turn now
  // stored under the tag.
  runtime.advance(6010);
  EXPECT_NEAR(image->rotation, -720, 5);
  auto turn = gal.transition("bird");
  ASSERT_TRUE(turn);
  EXPECT_TRUE(turn->running());
  animpresets.cancel({.tag = "bird"});
  double stopped = image->rotation;
  runtime.advance(4000);
  EXPECT_DOUBLE_EQ(image->rotation, stopped);
}

TEST_F(AnimpresetsTest, JiggleStaysWithinFiveUnitsOfItsStart) {
  image->x = 100;
  image->y = 200;
  // A fixed seed makes the random steps the same in every run.
  runtime.random.seed(7);
  animpresets.create({.obj = image, .presetName = "jiggle", .time = 0.5});
  bool moved = false;
  for (int i = 0; i < 60; ++i) {
    runtime.advance(100);
    // The distance is measured from the start, not from the previous place, so a jiggle that
    // drifts a little with each step would fail within the 6 s.
    EXPECT_LE(std::abs(image->x - 100), 5);
    EXPECT_LE(std::abs(image->y - 200), 5);
    moved = moved || image->x != 100 || image->y != 200;
  }
  EXPECT_TRUE(moved);
  animpresets.cancel({.tag = "bird"});
  double x = image->x;
  runtime.advance(1000);
  EXPECT_DOUBLE_EQ(image->x, x);
}

TEST_F(AnimpresetsTest, PopUpLegsKeepTheirTimesAndKeyframes) {
  image->alpha = 0;
  double completedAt = -1;
  animpresets.create({.obj = image, .presetName = "popUp", .time = 0.5, .onComplete = [&](auto&) {
                        completedAt = runtime.now();
                      }});
  // The corners are collapsed as soon as create returns, before the timer starts any leg. The x
  // offsets have opposite signs, so the two corners move towards each other.
  auto a = topCorners();
  EXPECT_NEAR(a[0], 100, 1e-9);
  EXPECT_NEAR(a[1], 100, 1e-9);
  EXPECT_NEAR(a[2], -100, 1e-9);
  EXPECT_NEAR(a[3], 100, 1e-9);
  ASSERT_TRUE(gal.timer("bird"));
  runtime.frame();
  // The timer under "bird" fires in this frame, and the legs below are timed from that moment
  // rather than from the request.
  double fired = runtime.now();
  auto fade = gal.transition("pop1bird");
  ASSERT_TRUE(fade);
  EXPECT_DOUBLE_EQ(fade->params.time, 50);

  // The lengths are fixed shares of the 500 ms asked for, for example 0.25 for 125 and 0.5 for
  // 250. Together they make the 1075 ms used for the completion check.
  const std::vector<double> times{125, 150, 150, 125, 125, 150, 250};
  const std::vector<std::vector<double>> to{
      {0, 0, 0, 0}, {-50, 10, 50, 10},       {0, 0, 0, 0}, {50, 20, -50, 20},
      {0, 0, 0, 0}, {-12.5, 2.5, 12.5, 2.5}, {0, 0, 0, 0}};
  double start = fired;
  for (std::size_t leg = 0; leg < times.size(); ++leg) {
    // pop1 is the fade, so the first corner leg has number 2 and the seventh has number 8. Frames
    // are stepped until the leg is stored.
    auto tween = gal.transition("pop" + std::to_string(leg + 2) + "bird");
    while (!tween) {
      runtime.frame();
      tween = gal.transition("pop" + std::to_string(leg + 2) + "bird");
    }
    EXPECT_DOUBLE_EQ(tween->params.time, times[leg]) << "leg " << leg + 1;
    // The start is the exact sum of the earlier lengths, not the frame in which the leg was
    // created. Leg 3 begins at fired + 275, for example, so frame rounding does not add up from
    // leg to leg.
    EXPECT_NEAR(tween->startTime + tween->params.delay, start, 1e-9) << "leg " << leg + 1;
    auto values = targets(tween);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(values[i], to[leg][i], 1e-9);
    start += times[leg];
  }
  runtime.advance(1200);
  EXPECT_GE(completedAt, fired + 1075);
  // Completion is due in the first frame at or after the exact end, so it may be late by less than
  // one frame.
  EXPECT_LT(completedAt, fired + 1075 + platform::Runtime::kFrameMs);
  EXPECT_DOUBLE_EQ(image->alpha, 1);
  for (double corner : topCorners()) EXPECT_DOUBLE_EQ(corner, 0);
}

TEST_F(AnimpresetsTest, PopDownEndsTransparentWithTheCornersCollapsed) {
  int done = 0;
  animpresets.create(
      {.obj = image, .presetName = "popDown", .time = 0.5, .onComplete = [&](auto&) { ++done; }});
  // The pop takes 0.95 of its time, 475 ms here, and the other 60 ms cover the starting timer and
  // frame rounding.
  runtime.advance(0.95 * 500 + 60);
  EXPECT_EQ(done, 1);
  EXPECT_DOUBLE_EQ(image->alpha, 0);
  auto corners = topCorners();
  EXPECT_NEAR(corners[0], 100, 1e-9);
  EXPECT_NEAR(corners[1], 100, 1e-9);
  EXPECT_NEAR(corners[2], -100, 1e-9);
  EXPECT_NEAR(corners[3], 100, 1e-9);
  auto fade = gal.transition("pop11bird");
  // The fade is still stored after the pop has completed; its 40 ms are 0.08 of the 500 asked for.
  ASSERT_TRUE(fade);
  EXPECT_DOUBLE_EQ(fade->params.time, 40);
}

TEST_F(AnimpresetsTest, PopTapSqueezesAndSpringsBack) {
  animpresets.create({.obj = image, .presetName = "popTap", .time = 1});
  runtime.frame();
  auto squeeze = gal.transition("pop13bird");
  ASSERT_TRUE(squeeze);
  auto values = targets(squeeze);
  EXPECT_NEAR(values[0], 33.333, 1e-3);
  EXPECT_NEAR(values[1], 13.333, 1e-3);
  EXPECT_NEAR(values[2], -33.333, 1e-3);
  // A popTap of 1 s lasts 1050 ms in all, so both legs have ended and the corners are back at
  // exactly 0.
  runtime.advance(1100);
  ASSERT_TRUE(gal.transition("pop14bird"));
  for (double corner : topCorners()) EXPECT_DOUBLE_EQ(corner, 0);
}

TEST_F(AnimpresetsTest, PivotTopMovesTheBottomCorners) {
  animpresets.create({.obj = image, .presetName = "popUp", .time = 0.5, .pivot = "top"});
  EXPECT_NEAR(image->get(Prop::Corner2X), 100, 1e-9);
  // The y offset is mirrored, -100 instead of 100, because the lower corners now move up. The
  // upper corners stay at 0.
  EXPECT_NEAR(image->get(Prop::Corner2Y), -100, 1e-9);
  EXPECT_NEAR(image->get(Prop::Corner3X), -100, 1e-9);
  EXPECT_DOUBLE_EQ(image->get(Prop::Corner1Y), 0);
  // The first five corner legs take 125 + 150 + 150 + 125 + 125 = 675 ms, so 700 ms is just inside
  // the sixth, stored as pop7bird.
  runtime.advance(700);
  auto slightlyWide = gal.transition("pop7bird");
  ASSERT_TRUE(slightlyWide);
  EXPECT_NEAR(targets(slightlyWide)[1], 2.5, 1e-9);
}

// Paused during its first leg, a pop keeps the length of every later leg.
TEST_F(AnimpresetsTest, PausedPopKeepsTheLengthOfItsRemainingLegs) {
  double completedAt = -1;
  animpresets.create({.obj = image, .presetName = "popTap", .time = 1, .onComplete = [&](auto&) {
                        completedAt = runtime.now();
                      }});
  runtime.frame();
  double fired = runtime.now();
  runtime.advance(100);
  gal.pauseAll();
  runtime.advance(2000);
  gal.resumeAll();
  runtime.advance(1500);
  // The end moves back by exactly the 2000 ms of the pause, with 1050 ms being the pop's own
  // length. Two frames of slack are allowed here.
  EXPECT_GE(completedAt, fired + 2000 + 1050 - 1e-6);
  EXPECT_LT(completedAt, fired + 2000 + 1050 + 2 * platform::Runtime::kFrameMs);
}

TEST_F(AnimpresetsTest, PopWaitsForItsDelayTimerWhileTimersArePaused) {
  animpresets.create({.obj = image, .presetName = "popTap", .delay = 0.5});
  // pauseAll has to hold timers as well as tweens: the pop starts from a 500 ms timer, which must
  // not fire during the 1000 ms pause.
  gal.pauseAll();
  runtime.advance(1000);
  EXPECT_FALSE(gal.transition("pop13bird"));
  gal.resumeAll();
  runtime.advance(600);
  EXPECT_TRUE(gal.transition("pop13bird"));
}

}  // namespace
}  // namespace book
