/*
 * Plays animations on tracks and checks when listeners are called and how the skeleton is posed.
 * update moves the state's time and calls the listeners on the way; apply then writes the pose
 * into the bones, and updateWorldTransform is needed besides when a test reads world matrices. The
 * main fixture notes its calls in one list, stamped with the state time at the moment of the call,
 * so order and time can be compared together. Other skeleton files are played through a small
 * helper that does the three steps frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "harness/row_names.hpp"
#include "platform/skeleton/animation_state.hpp"
#include "skeleton_fixture.hpp"

namespace platform {
namespace {

// A moment a listener was called at: what, on which track, at what state time.
struct Heard {
  std::string what;
  int track;
  double time;
  // Compares the times exactly, which works because they are rounded when noted.
  bool operator==(const Heard&) const = default;
};

// gtest prints a failed comparison through this operator; it has to be in the namespace of Heard
// to be found.
std::ostream& operator<<(std::ostream& out, const Heard& heard) {
  return out << heard.what << "@" << heard.track << "/" << heard.time;
}

class SkeletonStateTest : public ::testing::Test {
 protected:
  // The order of these members matters: the data is read with the log, the skeleton and the mixes
  // are built from the data, and the state from the mixes.
  Log log;
  std::shared_ptr<SkeletonData> data = testing::readWalker(log);
  Skeleton skeleton{data};
  std::shared_ptr<AnimationStateData> mixes = std::make_shared<AnimationStateData>(data);
  AnimationState state{mixes};
  std::vector<Heard> heard;

  void SetUp() override {
    ASSERT_TRUE(data);
    auto note = [this](const std::string& what, int track) {
      // Times are sums of frame steps: round them to the microsecond for comparing.
      heard.push_back({what, track, std::round(state.time() * 1e6) / 1e6});
    };
    // The start listener looks up the current entry for its name, which relies on the new entry
    // being in place before start is called. Tests that replace one of these listeners lose its
    // notes but keep the others.
    state.listeners = {
        .start = [this, note](int track) { note("start " + state.current(track)->name(), track); },
        .end = [note](int track) { note("end", track); },
        .complete = [note](int track,
                           int loops) { note("complete " + std::to_string(loops), track); },
        .event = [note](int track, const SkeletonEvent& e) { note("event " + e.name, track); },
    };
  }

  // Advances in frames of 1/60 s.
  void play(double seconds) {
    // The small margin keeps rounding in the summed t from adding a frame: 3.05 s should give 183
    // frames, not 184.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) state.update(1.0 / 60);
  }

  double bodyRotation() {
    // The rotation read is the bone's local one, so no world transform is needed after apply.
    state.apply(skeleton);
    return skeleton.bones[1].rotation;
  }

  std::vector<Heard> only(const std::string& prefix) const {
    std::vector<Heard> picked;
    for (const auto& h : heard)
      if (h.what.rfind(prefix, 0) == 0) picked.push_back(h);
    return picked;
  }
};

TEST_F(SkeletonStateTest, LoopCompletesOncePerPlayThroughAndFiresItsEventAtTheKeyTime) {
  ASSERT_TRUE(state.setAnimation(0, "walk", true));
  // The extra 0.05 s carries the play safely past the third loop end at 3 s, even if the summed
  // steps fall a hair short, and stays clear of the next event at 3.5 s.
  play(3.05);
  EXPECT_EQ(only("complete"),
            (std::vector<Heard>{{"complete 1", 0, 1}, {"complete 2", 0, 2}, {"complete 3", 0, 3}}));
  EXPECT_EQ(
      only("event"),
      (std::vector<Heard>{{"event step", 0, 0.5}, {"event step", 0, 1.5}, {"event step", 0, 2.5}}));
}

TEST_F(SkeletonStateTest, OneLargeUpdateWalksTheQueueInTimeOrder) {
  state.setAnimation(0, "stop", false);
  state.addAnimation(0, "hold1", false);
  state.addAnimation(0, "walk", false);
  // One step of 10 s must give the times that small steps would: stop lasts 0.5 s, hold1 2 s and
  // walk 1 s, so the boundaries are 0.5, 2.5 and 3.5, and walk's event falls at 2.5 + 0.5 = 3.
  // Walk gets no end call, since nothing follows it.
  state.update(10);
  EXPECT_EQ(heard, (std::vector<Heard>{{"start stop", 0, 0},
                                       {"complete 1", 0, 0.5},
                                       {"end", 0, 0.5},
                                       {"start hold1", 0, 0.5},
                                       {"complete 1", 0, 2.5},
                                       {"end", 0, 2.5},
                                       {"start walk", 0, 2.5},
                                       {"event step", 0, 3},
                                       {"complete 1", 0, 3.5}}));
  // The last entry holds its last pose.
  EXPECT_DOUBLE_EQ(bodyRotation(), 90);
}

TEST_F(SkeletonStateTest, HalfWayThroughAMixThePoseIsHalfOfEach) {
  ASSERT_TRUE(mixes->setMix("walk", "stop", 0.2));
  state.setAnimation(0, "walk", true);
  state.update(0.5);
  EXPECT_NEAR(bodyRotation(), 45, 1e-9);
  state.setAnimation(0, "stop", false);
  // Half of the 0.2 s mix has passed, so both weigh 0.5: (54 + 100) / 2 = 77. The outgoing walk
  // keeps advancing during the mix; frozen at 45 degrees it would give 72.5.
  state.update(0.1);
  // walk at 0.6 s stands at 54 degrees, stop at 100.
  EXPECT_NEAR(bodyRotation(), 77, 1e-9);
  state.update(0.1);
  EXPECT_NEAR(bodyRotation(), 100, 1e-9);
  // An unknown animation name is refused with false.
  EXPECT_FALSE(mixes->setMix("walk", "nothing", 1));
}

struct QueueRow {
  std::string name;
  double addAt;  // state time of the add
  double delay;
  double mix;  // walk to stop
  // Counted from the moment of the add, not from time 0; the test adds addAt to get the state
  // time.
  double startsAt;
};

// Joining the fixture with the parameter interface lets a TEST_P use the fixture's state and
// listeners.
class SkeletonQueueTest : public SkeletonStateTest,
                          public ::testing::WithParamInterface<QueueRow> {};

TEST_P(SkeletonQueueTest, QueuedEntryStartsWhenItsDelayOrItsTurnSays) {
  const QueueRow& row = GetParam();
  mixes->setMix("walk", "stop", row.mix);
  state.setAnimation(0, "walk", true);
  state.update(row.addAt);
  state.addAnimation(0, "stop", false, row.delay);
  play(5);
  auto starts = only("start stop");
  ASSERT_EQ(starts.size(), 1u);
  // The tolerance matches the microsecond to which the noted times are rounded.
  EXPECT_NEAR(starts[0].time, row.startsAt + row.addAt, 1e-6);
  EXPECT_NEAR(state.current(0)->startTime, row.startsAt + row.addAt, 1e-6);
}

// A delay of 0 means the end of the loop in progress, less the mix time: 1 - 0.2 = 0.8, or for an
// add at 2.25 the loop end at 3, which is 0.75 later. Another delay is taken as a state time and
// the mix is not subtracted: 2.5 stays 2.5, and 2 with an add at 1.25 leaves 0.75. If that time
// has passed, the start is immediate.
const QueueRow kQueueRows[] = {
    {.name = "after the first loop", .addAt = 0, .delay = 0, .mix = 0, .startsAt = 1},
    {.name = "mix time before the loop's end", .addAt = 0, .delay = 0, .mix = 0.2, .startsAt = 0.8},
    {.name = "at the end of the loop in progress",
     .addAt = 2.25,
     .delay = 0,
     .mix = 0,
     .startsAt = 0.75},
    {.name = "delay is a state time", .addAt = 0, .delay = 2.5, .mix = 0.2, .startsAt = 2.5},
    {.name = "delay counts from the state's start",
     .addAt = 1.25,
     .delay = 2,
     .mix = 0,
     .startsAt = 0.75},
    {.name = "delay already past starts at once", .addAt = 2, .delay = 1, .mix = 0, .startsAt = 0},
};
INSTANTIATE_TEST_SUITE_P(Starts, SkeletonQueueTest, ::testing::ValuesIn(kQueueRows),
                         harness::rowName);

TEST_F(SkeletonStateTest, SetWithADelayWaitsAndLetsTheCurrentEntryPlayOn) {
  state.setAnimation(0, "walk", true);
  // Without the delay this call would replace walk at once; with it, stop waits for state time
  // 1.5.
  state.setAnimation(0, "stop", false, 1.5);
  play(1.4);
  EXPECT_EQ(state.current(0)->name(), "walk");
  play(0.2);
  EXPECT_EQ(state.current(0)->name(), "stop");
  EXPECT_NEAR(state.current(0)->startTime, 1.5, 1e-9);
}

TEST_F(SkeletonStateTest, ListenerThatSetsAnotherAnimationTakesTheRestOfTheUpdate) {
  state.setAnimation(0, "stop", false);
  state.listeners.complete = [this](int track, int) {
    // The check of the name limits the switch to stop. Without it, walk's own completion would
    // start walk again.
    if (state.current(track)->name() == "stop") state.setAnimation(track, "walk", false);
  };
  state.update(1);
  // walk started at 0.5 and stands at 0.5 s: 45 degrees, its event called in the same update.
  EXPECT_EQ(state.current(0)->name(), "walk");
  EXPECT_NEAR(bodyRotation(), 45, 1e-9);
  // The event's key lies exactly where the update ends, at 0.5 + 0.5 = 1, and still counts as
  // reached.
  EXPECT_EQ(only("event"), (std::vector<Heard>{{"event step", 0, 1}}));
}

TEST_F(SkeletonStateTest, ListenerThatQueuesFromAnEventIsHeardInOrder) {
  state.setAnimation(0, "walk", false);
  state.listeners.event = [this](int track, const SkeletonEvent&) {
    // Changes the queue while update is walking it. The entry added at 0.5 has to be picked up in
    // the same call: it starts when walk ends at 1 and completes at 1.5, with a loop count of its
    // own.
    state.addAnimation(track, "stop", false);
  };
  state.update(2);
  EXPECT_EQ(only("start"), (std::vector<Heard>{{"start walk", 0, 0}, {"start stop", 0, 1}}));
  EXPECT_EQ(only("complete"), (std::vector<Heard>{{"complete 1", 0, 1}, {"complete 1", 0, 1.5}}));
}

TEST_F(SkeletonStateTest, TracksPlayTogetherAndTheHigherOneWins) {
  state.setAnimation(0, "walk", true);
  state.setAnimation(1, "stop", false);
  state.update(0.25);
  // Walk alone would stand at 22.5 degrees here; track 1 is applied over it and its 100 replaces
  // that.
  EXPECT_DOUBLE_EQ(bodyRotation(), 100);
  // Clearing calls end right away, at 0.25, and leaves track 0 running, so walk shows again at 45
  // degrees.
  state.clearTrack(1);
  state.update(0.25);
  EXPECT_NEAR(bodyRotation(), 45, 1e-9);
  EXPECT_EQ(only("end"), (std::vector<Heard>{{"end", 1, 0.25}}));
  EXPECT_FALSE(state.setAnimation(0, "nothing", true));
  EXPECT_EQ(state.current(0)->name(), "walk");
}

// A skeleton of the fixture folder with an animation state over it.
struct FixtureState {
  Log log;
  std::shared_ptr<SkeletonData> data;
  std::unique_ptr<Skeleton> skeleton;
  std::shared_ptr<AnimationStateData> mixes;
  std::unique_ptr<AnimationState> state;

  // If the file cannot be read, the three pointers built from the data stay null, so a test has to
  // assert data before it touches them.
  explicit FixtureState(const std::string& file)
      : data(SkeletonJson(log).readFile(testing::kSkeletonFixtures + "/" + file, file)) {
    if (!data) return;
    skeleton = std::make_unique<Skeleton>(data);
    mixes = std::make_shared<AnimationStateData>(data);
    state = std::make_unique<AnimationState>(mixes);
  }
  // Advances one frame of 1/60 s and poses the skeleton.
  Bone& frame(const char* bone) {
    // The order is fixed: update chooses the time, apply writes local values, and the world
    // matrices are computed from those. The bone returned is the live one, so its values change
    // with the next frame.
    state->update(1.0 / 60);
    state->apply(*skeleton);
    skeleton->updateWorldTransform();
    return *skeleton->findBone(bone);
  }
};

// The direction of the bone's x axis in degrees, within -180 to 180: a turn of 260 reads as -100,
// so callers compare modulo 360.
double worldAngle(const Bone& bone) {
  return std::atan2(bone.world.b, bone.world.a) * 180 / std::numbers::pi;
}

TEST(SkeletonStateFaults, ALoopOfAlmostNoDurationEndsEveryUpdateWithFewCompletions) {
  FixtureState f("tiny_loop.json");
  ASSERT_TRUE(f.data);
  int completions = 0, lastCount = 0;
  f.state->listeners.complete = [&](int, int count) {
    ++completions;
    lastCount = count;
  };
  ASSERT_TRUE(f.state->setAnimation(0, "blink", true));
  f.frame("eye");
  f.frame("eye");
  EXPECT_GT(completions, 0);
  // Bounds the work of a loop far shorter than a frame: two updates may each report at most
  // kLoopsPerUpdate + 1 completions.
  EXPECT_LE(completions, 2 * (AnimationState::kLoopsPerUpdate + 1));
  EXPECT_GT(lastCount, 1);
  // A duration near zero must not turn the loop position, and with it the pose, into NaN or
  // infinity.
  EXPECT_TRUE(std::isfinite(f.skeleton->findBone("eye")->rotation));
}

TEST(SkeletonStateFaults, AMixKeepsItsDirectionWhenThePosesPassHalfATurnApart) {
  FixtureState f("arm_swing.json");
  ASSERT_TRUE(f.data);
  ASSERT_TRUE(f.mixes->setMix("rest", "reach", 1));
  f.state->setAnimation(0, "rest", true);
  f.frame("arm");
  f.state->setAnimation(0, "reach", false);
  // From 0 towards a target running from 100 to 260 degrees: the blend turns one way only.
  double last = worldAngle(f.frame("arm")), largestStep = 0;
  // With the frame before the loop this makes 71 frames, enough to finish the 1 s mix. A blend
  // that took the shorter way anew each frame would flip as the target passes 180: at half weight
  // from +90 to -90.
  for (int i = 0; i < 70; ++i) {
    double angle = worldAngle(f.frame("arm"));
    // remainder wraps the difference, so going from 179 to -179 counts as a step of 2 and not of
    // 358.
    double step = std::abs(std::remainder(angle - last, 360.0));
    largestStep = std::max(largestStep, step);
    last = angle;
  }
  EXPECT_LT(largestStep, 10);
  EXPECT_NEAR(std::remainder(last - 260, 360.0), 0, 1e-6);
}

TEST(SkeletonStateFaults, AMixStartedDuringAMixBlendsOutBothOlderEntries) {
  FixtureState f("gaits.json");
  ASSERT_TRUE(f.data);
  f.mixes->setMix("walk", "run", 0.5);
  f.mixes->setMix("run", "jump", 0.5);
  f.state->setAnimation(0, "walk", true);
  f.frame("hip");
  f.state->setAnimation(0, "run", true);
  std::vector<double> xs;
  // Fifteen frames are 0.25 s, half of the walk to run mix, so jump begins while walk still has
  // weight. Both stretches go into one list so that the step across the change is measured too.
  for (int i = 0; i < 15; ++i) xs.push_back(f.frame("hip").x);
  f.state->setAnimation(0, "jump", false);
  for (int i = 0; i < 60; ++i) xs.push_back(f.frame("hip").x);
  double largestStep = 0;
  for (std::size_t i = 1; i < xs.size(); ++i)
    largestStep = std::max(largestStep, std::abs(xs[i] - xs[i - 1]));
  // The fastest the blends here move together: about 500 units a second, 8.3 a frame; the
  // older mix dropped, the hip would jump by 50.
  EXPECT_LT(largestStep, 10);
  EXPECT_NEAR(xs.back(), 200, 1e-9);
}

TEST(SkeletonStateFaults, EveryPlayThroughPosesAsTheFirstOne) {
  FixtureState f("late_keys.json");
  ASSERT_TRUE(f.data);
  f.state->setAnimation(0, "flap", true);
  // Per play-through, the wing at 0.25 s (before its first key), 0.75 s and 1 s (the key at
  // the very end): its rotation and its attachment.
  std::vector<std::pair<double, std::string>> poses;
  // Steps of 0.25 are exact in binary, so each fourth sample falls right on the end of a
  // play-through, where the last key must show and not the start of the next loop.
  for (int step = 1; step <= 12; ++step) {
    f.state->update(0.25);
    f.state->apply(*f.skeleton);
    const Slot& slot = *f.skeleton->findSlot("wing");
    poses.emplace_back(f.skeleton->findBone("wing")->rotation,
                       slot.attachment ? slot.attachment->name : "");
  }
  for (std::size_t loop = 1; loop < 3; ++loop)
    for (std::size_t i = 0; i < 4; ++i) {
      // The skeleton is not reset between samples, so a bone left untouched before its first key
      // would keep the 50 degrees of the previous ending instead of going back to 5.
      EXPECT_NEAR(poses[loop * 4 + i].first, poses[i].first, 1e-9) << loop << " " << i;
      EXPECT_EQ(poses[loop * 4 + i].second, poses[i].second) << loop << " " << i;
    }
  EXPECT_NEAR(poses[0].first, 5, 1e-9);  // the setup rotation before the first key
  EXPECT_EQ(poses[0].second, "up");
  EXPECT_NEAR(poses[3].first, 50, 1e-9);  // the last key, at the end of the play-through
  EXPECT_EQ(poses[3].second, "down");
}

}  // namespace
}  // namespace platform
