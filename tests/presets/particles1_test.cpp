/*
 * Runs particle effects on a headless platform: rain, sun rays, twinkling stars, smoke, sparkles,
 * rings and beams. A test starts an effect, steps the simulated clock and compares positions,
 * sizes and names with formulas or bounds, because random placement leaves few exact values. The
 * effects also keep tweens and timers in Gal's stashes, so the keys there show whether calls
 * number, replace or remove their entries as expected. Parameterised tests cover the rain
 * directions and the refused smoke requests, and the last test compares whole runs by their random
 * seed.
 */
#include "presets/particles1.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "harness/headless_platform.hpp"
#include "harness/row_names.hpp"
#include "platform/system/system.hpp"

namespace book {
namespace {

// Members initialise in declaration order: h has to come first because the others draw on its
// platform, and particles has to follow gal, device, animpresets and anchorgroups.
class Particles1Test : public testing::Test {
 protected:
  harness::HeadlessPlatform h;
  platform::Runtime& runtime = h.platform.runtime;
  Gal gal{runtime};
  Device device = computeDevice(h.platform.system->deviceInfo(), h.platform.screen, h.platform.log);
  Animpresets animpresets{runtime, gal, h.platform.log};
  Anchorgroups anchorgroups;
  Particles1 particles{h.platform, gal, device, animpresets, anchorgroups};
  platform::GroupPtr group = h.platform.display.newGroup(h.platform.stage.scenes);

  // Every drop of the group's rain layers (the first four children).
  std::vector<platform::ObjectPtr> drops() const {
    // Rain must have been started before this is called, since the first four children are taken
    // to be groups without a check. The list is built anew on each call, so it includes drops
    // added by rainAlter.
    std::vector<platform::ObjectPtr> all;
    for (std::size_t layer = 0; layer < 4; ++layer) {
      const auto& g = static_cast<const platform::Group&>(*group->children()[layer]);
      all.insert(all.end(), g.children().begin(), g.children().end());
    }
    return all;
  }
  RainParams rainOf(double rotation) const {
    return {.group = group,
            .file = "images/pg9/drop.png",
            .rotation = rotation,
            .count = 25,
            .width = 100,
            .height = 4};
  }
  // This tells only whether the key is present, not whether the timer is still running.
  bool stashedTimer(const std::string& key) const { return gal.timerStash().count(key) > 0; }
  // xEnd is left unset, so the smoke rises straight up from x 400 unless a test sets it.
  SmokeParams smokeOf(int number, double yStart, double yEnd) const {
    return {.imgFile = "puff.png",
            .imgW = 50,
            .imgH = 50,
            .group = group,
            .number = number,
            .xStart = 400,
            .yStart = yStart,
            .yEnd = yEnd};
  }
};

TEST_F(Particles1Test, RainAlteredFiveTimesHoldsFiftyNumberedDrops) {
  particles.rain(rainOf(30));
  // 25 drops from the first call and 5 from each of 5 changes make 50. The set below would be
  // smaller if the numbering started again with a change.
  for (int i = 0; i < 5; ++i) particles.rainAlter({.count = 5});
  const auto all = drops();
  EXPECT_EQ(all.size(), 50u);
  std::set<std::string> names;
  for (const auto& drop : all) names.insert(drop->name);
  EXPECT_EQ(names.size(), 50u);
  EXPECT_TRUE(names.count("rainDrop1") && names.count("rainDrop50"));
  // The four rain layers take indexes 0 to 3, so this group comes right after them.
  EXPECT_EQ(group->children()[4]->name, "gpTemp");
  for (const auto& drop : all) EXPECT_EQ(drop->blendMode, "add");
}

struct RainCase {
  const char* name;
  double rotation;
  int xSign, ySign;  // the direction of a step
  double slope;      // |dy / dx|
};

class RainDirectionTest : public Particles1Test, public testing::WithParamInterface<RainCase> {};

TEST_P(RainDirectionTest, AStepFollowsTheSlopeOfTheRotation) {
  const RainCase& c = GetParam();
  particles.rain(rainOf(c.rotation));
  const auto all = drops();
  // The drops are keyed by address, which stays valid because the list all holds them.
  std::map<const platform::DisplayObject*, platform::Point> before;
  for (const auto& drop : all) before[drop.get()] = {drop->x, drop->y};
  runtime.frame();
  int checked = 0;
  for (const auto& drop : all) {
    const double dx = drop->x - before[drop.get()].x, dy = drop->y - before[drop.get()].y;
    // A longer jump is a drop that left the screen and came back in, so it says nothing about
    // direction. The y limit grows with the slope because steep rain moves much further in y than
    // in x.
    if (std::abs(dx) > 50 || std::abs(dy) > 50 * std::max(1.0, c.slope)) continue;  // re-entered
    ++checked;
    EXPECT_EQ(dx > 0 ? 1 : -1, c.xSign);
    EXPECT_EQ(dy > 0 ? 1 : -1, c.ySign);
    EXPECT_NEAR(std::abs(dy / dx), c.slope, c.slope * 0.01);
  }
  // This guards against a pass in which nearly every drop was skipped: of the 25, more than 20
  // must have been compared.
  EXPECT_GT(checked, 20);
}

// With a the angle from the horizontal, the slope is (sin a + 0.001 cos a) / (cos a + 0.001 sin
// a). At 90 this is 1 / 0.001 = 1000, and at 30 it is 0.500866 / 0.866525, about 0.578; 202 counts
// as 22 past the horizontal. The order of the rows matters, because a test below reads the -30 row
// by its index 3.
const RainCase kRainCases[] = {
    {.name = "straight down at 90", .rotation = 90, .xSign = 1, .ySign = 1, .slope = 1000},
    {.name = "right and down at 30",
     .rotation = 30,
     .xSign = 1,
     .ySign = 1,
     .slope = (0.5 + 0.001 * std::cos(M_PI / 6)) / (std::cos(M_PI / 6) + 0.0005)},
    {.name = "left and up at 202",
     .rotation = 202,
     .xSign = -1,
     .ySign = -1,
     .slope = (std::sin(22 * M_PI / 180) + 0.001 * std::cos(22 * M_PI / 180)) /
              (std::cos(22 * M_PI / 180) + 0.001 * std::sin(22 * M_PI / 180))},
    {.name = "right and up at -30",
     .rotation = -30,
     .xSign = 1,
     .ySign = -1,
     .slope = (0.5 + 0.001 * std::cos(M_PI / 6)) / (std::cos(M_PI / 6) + 0.0005)},
};

INSTANTIATE_TEST_SUITE_P(Rotations, RainDirectionTest, testing::ValuesIn(kRainCases),
                         harness::rowName);

TEST_F(Particles1Test, RainAt202ComesBackFromTheRightOrTheBottomHalfAndHalf) {
  particles.rain(rainOf(202));
  // The higher speed makes drops leave the screen often enough to give a useful sample within 300
  // frames.
  particles.rainAlter({.speed = 5});
  int fromRight = 0, fromBottom = 0;
  for (int frame = 0; frame < 300; ++frame) {
    std::map<const platform::DisplayObject*, platform::Point> before;
    for (const auto& drop : drops()) before[drop.get()] = {drop->x, drop->y};
    runtime.frame();
    for (const auto& drop : drops()) {
      const platform::Bounds box = drop->contentBounds();
      // This rain moves left and up, so a plain step makes both x and y smaller. A drop that went
      // right or down must have come back in.
      if (drop->x <= before[drop.get()].x && drop->y <= before[drop.get()].y) continue;
      // A returning drop is placed one box width beyond the right edge or one box height below the
      // bottom edge. Any other place is a failure.
      if (std::abs(drop->x - (device.screenWidth + box.width())) < 1e-6)
        ++fromRight;
      else if (std::abs(drop->y - (device.screenHeight + box.height())) < 1e-6)
        ++fromBottom;
      else
        ADD_FAILURE() << "came back at " << drop->x << "," << drop->y;
    }
  }
  EXPECT_GT(fromRight + fromBottom, 100);
  // The tolerance is a fifth of the total, so with 100 returns a split of 60 to 40 still passes.
  // The minimum above keeps the sample from being too small for that.
  EXPECT_NEAR(fromRight, fromBottom, (fromRight + fromBottom) * 0.2);
}

TEST_F(Particles1Test, RainAtMinus30ComesBackOnTheLineThroughItsStart) {
  particles.rain(rainOf(-30));
  particles.rainAlter({.speed = 5});
  std::map<const platform::DisplayObject*, platform::Point> start;
  for (const auto& drop : drops()) start[drop.get()] = {drop->x, drop->y};
  // Row 3 is the -30 case, so the slope is about 0.578.
  const double slope = kRainCases[3].slope;
  for (int frame = 0; frame < 200; ++frame) {
    runtime.frame();
    for (const auto& drop : drops()) {
      const platform::Point s = start[drop.get()];
      // The rain goes right and up, hence the minus sign: a drop 57.8 higher than its start is
      // about 100 further right. Drops that came back in are not skipped, because they must land
      // on the same line.
      EXPECT_NEAR(drop->x - s.x, -(drop->y - s.y) / slope, 1e-6) << drop->name;
    }
  }
}

TEST_F(Particles1Test, RainStandsStillWhilePausedAndAlterSpeedIsTheStepItself) {
  particles.rain(rainOf(30));
  const auto all = drops();
  // Runs one frame and returns the x movement of each drop, in the order of all, so that entry i
  // of two calls belongs to the same drop.
  auto stepOf = [&] {
    std::vector<double> before, steps;
    for (const auto& drop : all) before.push_back(drop->x);
    runtime.frame();
    for (std::size_t i = 0; i < all.size(); ++i) steps.push_back(all[i]->x - before[i]);
    return steps;
  };
  gal.isPaused = true;
  for (double step : stepOf()) EXPECT_EQ(step, 0);
  gal.isPaused = false;
  const auto slow = stepOf();
  particles.rainAlter({.speed = 1});  // `rain` made with speed 1 steps by 0.1
  const auto fast = stepOf();
  int compared = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // A drop that came back in during either frame shows a backward move or a jump far above the
    // expected factor of 10, so it is left out.
    if (slow[i] <= 0 || fast[i] <= 0 || fast[i] > 20 * slow[i]) continue;  // came back in
    ++compared;
    EXPECT_NEAR(fast[i], 10 * slow[i], 1e-6);
  }
  // Without this minimum the comparison could pass with every drop skipped.
  EXPECT_GT(compared, 10);
}

TEST_F(Particles1Test, RainAndTheSunRaysBlinkShareOneCounterOfStashKeys) {
  particles.rain(rainOf(90));
  EXPECT_TRUE(stashedTimer("rain1"));
  auto rays = h.platform.display.newGroup(group);
  particles.sunRays({.obj = "images/shared/ray.png",
                     .objW = 300,
                     .objH = 100,
                     .number = 1,
                     .group = rays,
                     .animation = "rotation"});
  // After 4.1 s the single ray's blink has a timer in the stash, and it took number 2 after the
  // rain's number 1. It is gone 300 ms later, but its number is not used again: the next rain gets
  // 3.
  h.wait(4100);
  EXPECT_TRUE(stashedTimer("rain2"));
  h.wait(300);
  EXPECT_FALSE(stashedTimer("rain2"));
  particles.rain(rainOf(30));
  EXPECT_TRUE(stashedTimer("rain3"));
}

TEST_F(Particles1Test, SunRaysFanOutAndABlinkPlacesTheRayAgainFromItsOwnHeight) {
  particles.sunRays({.obj = "images/shared/ray.png",
                     .objW = 300,
                     .objH = 100,
                     .number = 30,
                     .group = group,
                     .seed = 10,
                     .animation = "rotation"});
  ASSERT_EQ(group->numChildren(), 30u);
  for (std::size_t i = 0; i < 30; ++i) {
    const auto& ray = *group->children()[i];
    // 30 rays share the circle, so they stand 360 / 30 = 12 degrees apart, with up to 10 degrees
    // of random offset each way.
    EXPECT_NEAR(ray.rotation, 12.0 * (i + 1), 10) << i;
    EXPECT_GE(ray.height(), 50);
    EXPECT_LE(ray.height(), 160);
    EXPECT_EQ(ray.anchorX, 1);
  }
  EXPECT_TRUE(gal.transition("rot"));
  // Many blinks are needed to show that size changes do not build up. A ray of height 100 may grow
  // to 160; growing by 1.6 again from there would give 256 and break the limit.
  for (int cycle = 0; cycle < 12; ++cycle) {
    h.wait(8250);
    for (const auto& ray : group->children()) {
      EXPECT_GE(ray->height(), 50);
      EXPECT_LE(ray->height(), 160);
    }
  }
  EXPECT_GT(group->rotation, 0);
}

TEST_F(Particles1Test, SunRaysWithoutAnimationStandStillAndWithoutBlinkOnlyTurn) {
  particles.sunRays({.obj = "ray.png", .objW = 30, .objH = 10, .number = 4, .group = group});
  // Without an animation no blink is started either, since a blink would leave a timer or tween
  // behind. The empty stashes also let the count below belong to the second call alone.
  EXPECT_TRUE(gal.transitionStash().empty());
  EXPECT_TRUE(gal.timerStash().empty());
  auto turning = h.platform.display.newGroup(group);
  particles.sunRays({.obj = "ray.png",
                     .objW = 30,
                     .objH = 10,
                     .number = 4,
                     .group = turning,
                     .blink = false,
                     .animation = "rotation"});
  // The one entry is the turn of the whole group; with blink switched off the rays add none of
  // their own.
  EXPECT_EQ(gal.transitionStash().size(), 1u);
  EXPECT_TRUE(gal.transition("rot"));
}

TEST_F(Particles1Test, StarTwinkleNamesItsImagesAfterTheCallAndTheCopy) {
  particles.starTwinkle(
      {.obj = std::vector<TwinkleImage>{{"a.png", 10, 10}, {"b.png", 20, 20}, {"c.png", 30, 30}},
       .count = 2,
       .group = group});
  ASSERT_EQ(group->numChildren(), 6u);
  const char* files[] = {"a.png", "a.png", "b.png", "b.png", "c.png", "c.png"};
  for (std::size_t i = 0; i < 6; ++i) {
    const auto& star = static_cast<const platform::Image&>(*group->children()[i]);
    // The first number is the call and the second runs on across the images. With 2 copies each,
    // the second b.png is star_1_4.
    EXPECT_EQ(star.name, "star_1_" + std::to_string(i + 1));
    EXPECT_EQ(star.path, files[i]);
    EXPECT_EQ(star.xScale, 0.1);
    EXPECT_TRUE(gal.transition(star.name));
  }
  auto second = h.platform.display.newGroup(group);
  particles.starTwinkle({.obj = "d.png", .w = 5, .h = 5, .count = 1, .group = second});
  EXPECT_EQ(second->children()[0]->name, "star_2_1");
}

TEST_F(Particles1Test, StarTwinkleWithScaleOffOnlyTwinklesAlphaAndRefusesAShortTime) {
  particles.starTwinkle(
      {.obj = "d.png", .w = 5, .h = 5, .count = 3, .group = group, .scale = "off"});
  // By now a scale tween would have moved xScale, so a value of exactly 1 shows that only alpha is
  // animated.
  h.wait(700);
  for (const auto& star : group->children()) {
    EXPECT_EQ(star->xScale, 1);
    EXPECT_GT(star->alpha, 0);
  }
  auto other = h.platform.display.newGroup(group);
  // Half a second is below the 1 s minimum, so the call makes no stars at all and writes one log
  // line.
  particles.starTwinkle({.obj = "d.png", .w = 5, .h = 5, .group = other, .time = 0.5});
  EXPECT_EQ(other->numChildren(), 0u);
  EXPECT_EQ(h.platform.log.count("starTwinkle: time must be at least 1 second"), 1);
}

TEST_F(Particles1Test, SmokeStartsAlongItsLineAndRisesAgainFromTheStart) {
  SmokeParams column = smokeOf(10, 1000, 200);
  column.xEnd = 600;
  column.speed = 0.5;
  particles.smoke(column);
  ASSERT_EQ(group->numChildren(), 10u);
  for (const auto& puff : group->children()) {
    EXPECT_GE(puff->y, 200);
    EXPECT_LE(puff->y, 1000);
    // The puffs lie on the line from 400,1000 to 600,200: at y 600 half the way is done and x is
    // 500.
    EXPECT_NEAR(puff->x, 400 + (1000 - puff->y) * 200 / 800, 1e-9);
    // A puff grows as it rises, from 0.1 at the start. At y 600 the scale is 0.1 + 0.4 = 0.5.
    EXPECT_NEAR(puff->xScale, 0.1 + std::abs(1 - puff->y / 1000), 1e-9);
  }
  // A whole rise takes 0.5 s per 100 units: 4 s. Every puff comes back to the start within it.
  std::map<const platform::DisplayObject*, double> lastY;
  for (const auto& puff : group->children()) lastY[puff.get()] = puff->y;
  int restarts = 0;
  for (int frame = 0; frame < 250; ++frame) {
    runtime.frame();
    for (const auto& puff : group->children()) {
      // Rising lowers y, so a larger y than in the previous frame can only be a restart. The
      // tolerances allow for the part of a frame the puff may already have risen.
      if (puff->y > lastY[puff.get()]) {
        ++restarts;
        EXPECT_NEAR(puff->y, 1000, 5);
        EXPECT_NEAR(puff->x, 400, 2);
        EXPECT_NEAR(puff->xScale, 0.1, 0.01);
      }
      lastY[puff.get()] = puff->y;
    }
  }
  EXPECT_GE(restarts, 10);
}

TEST_F(Particles1Test, SmokeWithoutEndRisesStraightAndSpreadsAtTheTop) {
  particles.smoke(smokeOf(20, 1000, 900));
  for (const auto& puff : group->children()) EXPECT_EQ(puff->x, 400);
  h.wait(1050);  // every puff has reached the top once: at most 1 s
  const auto& puff = group->children()[0];
  h.wait(995);
  // The first puff has started again by this time, and in the new rise it may drift sideways, but
  // by no more than 100 from x 400.
  EXPECT_LE(std::abs(puff->x - 400), 100);
}

struct SmokeRefusal {
  const char* name;
  double yStart, yEnd;
};

class SmokeRefusalTest : public Particles1Test, public testing::WithParamInterface<SmokeRefusal> {};

TEST_P(SmokeRefusalTest, RefusedWithADiagnosticLine) {
  particles.smoke(smokeOf(3, GetParam().yStart, GetParam().yEnd));
  EXPECT_EQ(group->numChildren(), 0u);
  EXPECT_EQ(h.platform.log.count("smoke: yStart must differ from yEnd and from 0"), 1);
}

// Equal ends leave no distance to rise. The puff size in the test above uses y divided by its
// start of 1000, a ratio that has no value when the start is 0.
const SmokeRefusal kSmokeRefusals[] = {
    {.name = "start equal to end", .yStart = 500, .yEnd = 500},
    {.name = "start at 0", .yStart = 0, .yEnd = -300},
};

INSTANTIATE_TEST_SUITE_P(Faults, SmokeRefusalTest, testing::ValuesIn(kSmokeRefusals),
                         harness::rowName);

TEST_F(Particles1Test, SparklesOfTwoCallsInOneFrameBothEmitAndGoAfterTheirLifetime) {
  particles.sparkles({.x = 500, .y = 500, .image = "spark.png"});
  particles.sparkles({.x = 800, .y = 500, .image = "spark.png"});
  // Each call has its own number in the key and 100 timers, so a second call in the same frame
  // does not replace timers of the first that are still waiting.
  EXPECT_TRUE(stashedTimer("spark1_1") && stashedTimer("spark1_100"));
  EXPECT_TRUE(stashedTimer("spark2_1") && stashedTimer("spark2_100"));
  EXPECT_EQ(gal.timer("spark1_100")->delay, 600);
  // The last timer is due at 600 ms, so after 620 ms both calls have emitted all 100 sparks and
  // none has died yet.
  h.wait(620);
  EXPECT_EQ(particles.sparkleParticles().live(), 200u);
  // The last child is the most recently added spark and has the most life left. This is a plain
  // reference that does not keep it alive, so it must not be read after the long wait below.
  const auto& spark = *h.platform.stage.scenes->children().back();
  EXPECT_EQ(spark.fill.color.r, 1);
  EXPECT_GE(spark.width(), 20);
  EXPECT_LE(spark.width(), 100);
  const double y = spark.y;
  h.wait(100);
  const double fall1 = spark.y - y;
  h.wait(100);
  EXPECT_GT(spark.y - y - fall1, fall1);  // gravity
  h.wait(5000);
  EXPECT_EQ(particles.sparkleParticles().live(), 0u);
  // The sparks are drawn straight into the scenes group, so their removal can be counted there.
  EXPECT_EQ(h.platform.stage.scenes->numChildren(), 1u);  // only the test's group is left
}

TEST_F(Particles1Test, TwoRingsBothGrowAndTheStashKeepsTheLater) {
  particles.rings({.group = group, .x = 100, .y = 100});
  // Holding the first tween keeps it alive, so the comparison below cannot be fooled by a new
  // tween at the same address.
  const auto first = gal.transition("ring1");
  particles.rings({.group = group, .x = 200, .y = 100});
  EXPECT_NE(gal.transition("ring1"), first);
  h.wait(600);
  // Losing its place in the stash does not stop the first ring: both reach scale 6 and alpha 0.
  // They stay in the group afterwards, invisible.
  ASSERT_EQ(group->numChildren(), 2u);
  for (const auto& ring : group->children()) {
    EXPECT_NEAR(ring->xScale, 6, 1e-9);
    EXPECT_NEAR(ring->alpha, 0, 1e-9);
    EXPECT_EQ(ring->fill.imagePath, "images/ui/ring2.png");
  }
}

TEST_F(Particles1Test, BeamsFlickerWithinTheirAnglesAndLengths) {
  particles.beams({.file = "beam.png",
                   .group = group,
                   .width = 400,
                   .height = 50,
                   .x = 300,
                   .y = 200,
                   .count = 5});
  ASSERT_EQ(group->numChildren(), 5u);
  // The flicker picks new values over time, so the limits are checked right after the start and
  // then once a second.
  for (int check = 0; check < 10; ++check) {
    for (std::size_t i = 0; i < 5; ++i) {
      const auto& beam = *group->children()[i];
      EXPECT_EQ(beam.name, "ray" + std::to_string(i + 1));
      EXPECT_EQ(beam.blendMode, "add");
      EXPECT_GE(beam.rotation, -44);
      EXPECT_LE(beam.rotation, 45);
      // The limits are 2 and 6 times the height of 50 given above.
      EXPECT_GE(beam.height(), 100);
      EXPECT_LE(beam.height(), 300);
      EXPECT_LE(beam.alpha, 0.2 + 1e-9);
    }
    h.wait(1000);
  }
}

// What a headless run draws after a beams effect: the numbers follow the run's seed.
std::vector<int> drawsAfterBeams(std::uint64_t seed) {
  auto options = harness::headlessOptions();
  options.seed = seed;
  harness::HeadlessPlatform h(options);
  Gal gal{h.platform.runtime};
  Device device = computeDevice(h.platform.system->deviceInfo(), h.platform.screen, h.platform.log);
  Animpresets animpresets{h.platform.runtime, gal, h.platform.log};
  Anchorgroups anchorgroups;
  Particles1 particles{h.platform, gal, device, animpresets, anchorgroups};
  h.wait(500);
  particles.beams({.file = "beam.png",
                   .group = h.platform.display.newGroup(h.platform.stage.scenes),
                   .count = 2});
  std::vector<int> drawn;
  for (int i = 0; i < 8; ++i) drawn.push_back(h.platform.runtime.random.between(0, 9999));
  return drawn;
}

// The two checks catch different mistakes. Seeding again from the real clock inside beams would
// make equal seeds differ, while seeding again from a constant or from the run's elapsed time, the
// same 500 ms in both runs, would make 11 and 12 draw alike.
TEST(Particles1Seed, AfterBeamsAHeadlessRunStillDrawsWhatItsSeedSays) {
  EXPECT_EQ(drawsAfterBeams(11), drawsAfterBeams(11));
  EXPECT_NE(drawsAfterBeams(11), drawsAfterBeams(12));
}

}  // namespace
}  // namespace book
