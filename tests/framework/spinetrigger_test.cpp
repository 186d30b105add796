/*
 * Drives skeleton objects on the virtual clock and checks the pose, the animation state, the
 * callbacks heard and the log lines that result. A test places an instant by summing its waits,
 * then reads the body's rotation or the track's queue. Callbacks made by note() write into one
 * shared list, so their order is checked too. Objects with no skeleton file take the same calls,
 * since their holder and completion callbacks must still work.
 */
#include "framework/spinetrigger.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "framework/spinetrigger_fixture.hpp"
#include "harness/row_names.hpp"

namespace book {
namespace {

using testing_support::SpinetriggerFixture;

// One step of the virtual clock in seconds: runtime.frame() moves a playing object's lastTime on
// by this much.
constexpr double kFrame = 1.0 / 60;

class SpinetriggerTest : public SpinetriggerFixture {
 protected:
  std::shared_ptr<SkeletonObject> walker = make({.name = "walker", .x = 40, .y = 50});
  std::vector<std::string> heard;

  double body() const { return walker->skeleton->bones[1].rotation; }
  // Notes a callback as kind, track, object name and, if present, event name, such as "event 0
  // walker step". The name is the object's, not the animation's.
  AnimationCallback note(const std::string& what) {
    return [this, what](const AnimationPayload& p) {
      heard.push_back(what + " " + std::to_string(p.track) + " " + p.name +
                      (p.eventName ? " " + *p.eventName : ""));
    };
  }
};

TEST_F(SpinetriggerTest, ListWithMixTimesSetsTheFirstAndQueuesTheRest) {
  wait(0.5);  // the first call comes some time after the start
  walker->animation(std::vector<AnimationRequest>{{.seq = "walk", .loop = true, .mixTime = 0.2},
                                                  {.seq = "stop", .delay = 1.5},
                                                  {.seq = "hold1", .loop = true}});
  const auto& mixes = *walker->stateData;
  EXPECT_DOUBLE_EQ(mixes.mix("walk", "stop"), 0.2);
  EXPECT_DOUBLE_EQ(mixes.mix("stop", "hold1"), 0.2);
  auto& state = *walker->state;
  EXPECT_EQ(state.current(0)->name(), "walk");
  auto queue = state.queue(0);
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_DOUBLE_EQ(queue[0]->delay, 1.5);
  EXPECT_EQ(queue[1]->name(), "hold1");

  wait(1.25);
  EXPECT_NEAR(body(), 22.5, 2);  // walk, a quarter into its second loop
  wait(0.5);
  EXPECT_NEAR(body(), 100, 1e-6);  // stop, mixed in from 1.5 s to 1.7 s
  wait(0.75);
  EXPECT_NEAR(body(), 200, 1e-6);  // hold1, mixed in from 1.8 s as stop ends at 2 s
}

// walk has run for 5 s when stop is queued. Counted from the start of walk, the delay of 1 would
// be long over and stop would begin at once; counted from the call, it begins between the readings
// at 0.9 s and 1.1 s.
TEST_F(SpinetriggerTest, DelayOfALaterCallCountsFromThatCall) {
  walker->animation({.seq = "walk", .loop = true});
  wait(5);
  walker->animation({.seq = "stop", .setAni = "add", .delay = 1});
  double call = walker->lastTime;
  wait(0.9);
  EXPECT_EQ(walker->state->current(0)->name(), "walk");
  wait(0.2);
  EXPECT_EQ(walker->state->current(0)->name(), "stop");
  EXPECT_NEAR(walker->state->current(0)->startTime, call + 1, 1e-6);
}

TEST_F(SpinetriggerTest, SingleRequestWithMixTimeSetsNoMix) {
  walker->animation({.seq = "walk", .loop = true});
  walker->animation({.seq = "stop", .mixTime = 0.5});
  EXPECT_DOUBLE_EQ(walker->stateData->mix("walk", "stop"), 0);
  EXPECT_EQ(walker->state->current(0)->name(), "stop");
  EXPECT_TRUE(walker->state->queue(0).empty());
}

// The first call finds an empty track, so its entry has nothing to mix from. The second finds
// stop, stores 0.5 for stop to walk and keeps stop as the previous entry.
TEST_F(SpinetriggerTest, MixThisMixesFromTheCurrentAnimationAndSkipsWhenThereIsNone) {
  walker->animation({.seq = "stop", .mixThis = 0.5});
  EXPECT_FALSE(walker->state->current(0)->previous);
  walker->animation({.seq = "walk", .mixThis = 0.5});
  EXPECT_DOUBLE_EQ(walker->stateData->mix("stop", "walk"), 0.5);
  EXPECT_EQ(walker->state->current(0)->previous->name(), "stop");
}

// walk plays once and completes, yet no end is heard, because nothing has taken its place on the
// track.
TEST_F(SpinetriggerTest, CallbacksCarryTrackNameAndEventName) {
  walker->animation({.seq = "walk",
                     .onStart = note("start"),
                     .onEnd = note("end"),
                     .onComplete = note("complete"),
                     .onEvent = note("event")});
  wait(1.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"start 0 walker", "event 0 walker step",
                                             "complete 0 walker"}));
}

// stop lasts half a second, so both entries finish inside 1.1 s, and the second reports to the
// callback stored by the first.
TEST_F(SpinetriggerTest, EntryWithoutCallbacksKeepsWhatAnEarlierEntryOfTheCallStored) {
  walker->animation(std::vector<AnimationRequest>{{.seq = "stop", .onComplete = note("done")},
                                                  {.seq = "stop", .setAni = "add"}});
  wait(1.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"done 0 walker", "done 0 walker"}));
}

// Callbacks belong to the object, not to a track: the call for track 1 carries none, so the loop
// on track 0 has nobody to tell in the 2 s that follow.
TEST_F(SpinetriggerTest, ALaterCallReplacesTheCallbacksOfEveryTrack) {
  walker->animation({.seq = "walk", .loop = true, .onComplete = note("loop")});
  wait(1.05);
  EXPECT_EQ(heard.size(), 1u);
  walker->animation({.seq = "stop", .track = 1});
  wait(2);
  EXPECT_EQ(heard.size(), 1u);
}

// The completion comes at 0.5 s, in the middle of an update, and starts walk from there. The event
// of walk falls in the remaining 0.6 s, so the callbacks set by the nested call must survive it.
TEST_F(SpinetriggerTest, CallbackMayCallAnimationOnTheSameObject) {
  walker->animation({.seq = "stop", .onComplete = [this](const AnimationPayload&) {
                       walker->animation({.seq = "walk", .loop = true, .onEvent = note("event")});
                     }});
  wait(1.1);
  EXPECT_EQ(walker->state->current(0)->name(), "walk");
  EXPECT_EQ(heard, (std::vector<std::string>{"event 0 walker step"}));
}

TEST_F(SpinetriggerTest, PauseHoldsThePoseAndTheFirstUpdateAfterItCatchesUp) {
  int completions = 0;
  walker->animation({.seq = "fly3", .onComplete = [&](const AnimationPayload&) { ++completions; }});
  wait(1);
  double posed = body();
  gal.isPaused = true;
  wait(10);
  EXPECT_DOUBLE_EQ(body(), posed);
  EXPECT_NEAR(walker->lastTime, 1, kFrame);
  gal.isPaused = false;
  // This one frame covers the 10 paused seconds and its own step: lastTime goes from about 1 to 11
  // + kFrame, which carries fly3 to its end.
  runtime.frame();
  EXPECT_EQ(completions, 1);  // in that one update
  EXPECT_NEAR(walker->lastTime, 11 + kFrame, 1e-6);
  EXPECT_NEAR(body(), 30, 1e-9);
}

// Disposing stops the updates but keeps lastTime, so the second spent frozen is made up: the first
// frame of the new request brings the state to 0.25 + 1 s plus one step.
TEST_F(SpinetriggerTest, RemoveFreezesAndAnimationAgainCatchesUp) {
  walker->animation({.seq = "walk", .loop = true});
  wait(0.25);
  spinetrigger.dispose(registry);
  EXPECT_FALSE(walker->animationIsPlaying);
  EXPECT_FALSE(walker->removeEL);
  double frozen = body();
  wait(1);
  EXPECT_DOUBLE_EQ(body(), frozen);
  walker->animation({.seq = "walk", .loop = true});
  runtime.frame();
  EXPECT_NEAR(walker->state->time(), 1.25 + kFrame, 1e-6);
  spinetrigger.dispose(registry.at("walker"));
  EXPECT_FALSE(walker->removeEL);
}

TEST_F(SpinetriggerTest, HolderIsNamedPlacedAndHoldsTheSkeletonGroup) {
  auto holder = std::static_pointer_cast<platform::Group>(registry.at("walker"));
  EXPECT_EQ(holder->name, "walker");
  EXPECT_EQ(holder->parent(), layer.get());
  EXPECT_DOUBLE_EQ(holder->x, 40);
  EXPECT_EQ(holder->children().front(), walker->skeleton->group());
  EXPECT_FALSE(walker->animationIsPlaying);
  EXPECT_EQ(log.count("SKELETON"), 0);
}

TEST_F(SpinetriggerTest, PoseStandsStillBeforeAnyRequest) {
  auto posed = make({.name = "posed", .data = "walker", .pose = "stop"});
  EXPECT_DOUBLE_EQ(posed->skeleton->bones[1].rotation, 100);
  EXPECT_NEAR(images(*posed).at("spineData/body@2.png")->rotation, -100, 1e-9);
  wait(2);
  EXPECT_DOUBLE_EQ(posed->skeleton->bones[1].rotation, 100);
  EXPECT_FALSE(posed->removeEL);
  // The first request's callbacks hear of its own entry, not of the pose.
  posed->animation({.seq = "walk", .onStart = note("start"), .onEnd = note("end")});
  wait(0.1);
  // walk takes the place of the posed entry, so an end is reported before the start of walk, and
  // both reach the new request's callbacks.
  EXPECT_EQ(heard, (std::vector<std::string>{"end 0 posed", "start 0 posed"}));
}

TEST_F(SpinetriggerTest, RecordKeysAttachTintRotationAndFlip) {
  auto dressed = make({.name = "dressed",
                       .data = "walker",
                       .attach = {{"arm", ""}, {"hat", "no such"}},
                       .tint = {0.5, 0.5, 0.5},
                       .setRotation = BoneRotation{"body", 10},
                       .pose = "stop",
                       .flipX = true});
  auto shown = images(*dressed);
  EXPECT_FALSE(shown.count("spineData/arm@2.png"));
  EXPECT_FALSE(shown.count("spineData/hat@2.png"));
  auto body = shown.at("spineData/body@2.png");
  EXPECT_DOUBLE_EQ(body->fill.color.r, 0.5);
  // The pose gives 100 and setRotation adds 10. Unflipped, an offset of 10 along a body at 110
  // degrees has x = -3.42; flipX makes it +3.42.
  EXPECT_DOUBLE_EQ(dressed->skeleton->bones[1].rotation, 110);
  // Mirrored: the body, turned 110 degrees, leans right.
  EXPECT_NEAR(body->x, -10 * std::cos(110 * std::numbers::pi / 180), 1e-9);
}

struct ImagePathRow {
  std::string name;
  std::optional<std::string> suffix;
  std::optional<std::string> dir;
  std::optional<std::string> chosenSet;
  std::string path;
};

class SpinetriggerImagePathTest : public SpinetriggerFixture,
                                  public ::testing::WithParamInterface<ImagePathRow> {};

TEST_P(SpinetriggerImagePathTest, AttachmentImagesAreNamedByFolderNameAndSuffix) {
  const ImagePathRow& row = GetParam();
  device.imageSuffix = row.chosenSet;
  auto object = make({.name = "walker", .dir = row.dir, .suffix = row.suffix});
  EXPECT_TRUE(images(*object).count(row.path));
}

// The @half suffix is kept when no set is chosen and dropped with the @2 set. A record without a
// suffix gets @2, and dir adds a folder below spineData.
const ImagePathRow kImagePaths[] = {
    {.name = "half without the @2 set", .suffix = "@half", .path = "spineData/body@half.png"},
    {.name = "half with the @2 set",
     .suffix = "@half",
     .chosenSet = "@2",
     .path = "spineData/body.png"},
    {.name = "default suffix", .chosenSet = "", .path = "spineData/body@2.png"},
    {.name = "image folder", .dir = "birds", .path = "spineData/birds/body@2.png"},
};
INSTANTIATE_TEST_SUITE_P(Names, SpinetriggerImagePathTest, ::testing::ValuesIn(kImagePaths),
                         harness::rowName);

TEST_F(SpinetriggerTest, WithoutItsFileAnObjectIsAnEmptyHolderThatStillCompletes) {
  auto ghost = make({.name = "ghost", .x = 7, .attach = {{"arm", "fist"}}, .scheme = "albino"});
  EXPECT_EQ(log.count("** SKELETON NOT FOUND = spineData/ghost.json"), 1);
  EXPECT_FALSE(ghost->skeleton);
  EXPECT_DOUBLE_EQ(registry.at("ghost")->x, 7);
  ghost->setTint({1, 0, 0});
  ghost->clrScheme("page1");
  ghost->animation(std::vector<AnimationRequest>{{.seq = "fly", .onComplete = note("done")},
                                                 {.seq = "idle", .loop = true, .setAni = "add"}});
  wait(0.9);
  EXPECT_TRUE(heard.empty());
  wait(0.2);
  EXPECT_EQ(heard, (std::vector<std::string>{"done 0 ghost"}));
  wait(3);
  EXPECT_EQ(heard.size(), 1u);
}

// 1e400 is beyond the largest double, about 1.8e308. The failure costs one log line with file,
// position and number, and stays with this object: its holder is still placed.
TEST_F(SpinetriggerTest, AFileWithANumberPastADoubleIsNamedAndTheNextObjectStillBuilds) {
  log.clearCaptured();
  auto bird = make({.name = "overflow", .x = 3});
  EXPECT_FALSE(bird->skeleton);
  EXPECT_DOUBLE_EQ(registry.at("overflow")->x, 3);
  ASSERT_EQ(log.captured().size(), 1u);
  EXPECT_NE(log.captured()[0].find("overflow.json: line 3, column"), std::string::npos)
      << log.captured()[0];
  EXPECT_NE(log.captured()[0].find("the number 1e400 is out of range"), std::string::npos);
  EXPECT_TRUE(make({.name = "walker"})->skeleton);
}

// The first completion is due at 1 s, but the request at 0.5 s takes its place and falls due at
// 1.5 s. Without the drop both would be heard within the wait.
TEST_F(SpinetriggerTest, ASetOnTheTrackDropsTheStandInCompletionWaitingThere) {
  auto ghost = make({.name = "ghost"});
  ghost->animation({.seq = "fly", .onComplete = note("first")});
  wait(0.5);
  ghost->animation({.seq = "land", .onComplete = note("second")});
  wait(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"second 0 ghost"}));
}

// The log lines follow the order of the calls; wing appears twice because setAttachment and
// colorSlot both look up the slot. The unknown animation still completes, so code waiting on it is
// not left hanging.
TEST_F(SpinetriggerTest, MissingNamesAreReportedAndChangeNothing) {
  log.clearCaptured();
  walker->animation({.seq = "dance", .onComplete = note("done")});
  walker->setAttachment(AttachPair{"wing", "arm"});
  walker->colorSlot({"wing", {1, 0, 0}});
  walker->setRotation({"tail", 5});
  walker->clrScheme("page99");
  EXPECT_EQ(
      log.captured(),
      (std::vector<std::string>{
          "** SKELETON ANIMATION NOT FOUND = walker: dance",
          "** SKELETON SLOT NOT FOUND = walker: wing", "** SKELETON SLOT NOT FOUND = walker: wing",
          "** SKELETON BONE NOT FOUND = walker: tail", "** COLOUR SCHEME NOT FOUND = page99"}));
  wait(1.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"done 0 walker"}));
}

// The holder owns the object and is itself held by the registry and the layer, so those must go as
// well as the local pointer. The weak pointer expires only if the frame handler holds no owning
// reference.
TEST_F(SpinetriggerTest, ObjectDroppedWhilePlayingTakesItsFrameHandlerWithIt) {
  auto fleeting = make({.name = "fleeting", .data = "walker"});
  fleeting->animation({.seq = "walk", .loop = true});
  registry.clear();
  layer = nullptr;
  std::weak_ptr<SkeletonObject> watch = fleeting;
  fleeting = nullptr;
  walker = nullptr;
  EXPECT_TRUE(watch.expired());
  // Frames go on after the object is gone; a handler left behind would be called here.
  wait(0.5);
}

}  // namespace
}  // namespace book
