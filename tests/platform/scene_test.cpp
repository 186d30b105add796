/*
 * Drives a scene manager frame by frame and checks which handlers run, in what order and at which
 * frame, for scene switches and for overlays. Scenes built by the fixture write their events into
 * a shared trace, stamped with frames since a mark, so a test usually starts on a first scene,
 * resets the trace, acts, steps frames and compares the whole list. The expected numbers rest on
 * 60 frames a second, which makes 100 ms six frames. Table-driven cases cover timing, effect
 * values, refusals, touches and fades, while single tests cover requests made during other
 * requests or from inside handlers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/row_names.hpp"
#include "platform/display/touch.hpp"
#include "platform/runtime/content_root.hpp"
#include "platform/scene/scene_manager.hpp"

namespace platform {
namespace {

using Trace = std::vector<std::string>;

// A bare platform with a scene manager; every scene event lands in `trace` as
// "<scene> <event>@<frames since the mark>".
class SceneTest : public testing::Test {
 protected:
  // The log is silenced but still captured, so tests can count its lines. The "custom" effect uses
  // a different easing for each half, which lets the value tests tell the two apart.
  SceneTest() {
    log.setSilenced(true);
    log.startCapture();
    scenes.registerEffect("custom", {.outFrom = 0,
                                     .outTo = 1,
                                     .outEasing = easeInQuad,
                                     .inFrom = 1,
                                     .inTo = 0,
                                     .inEasing = easeOutQuad});
  }

  // The stamp is relative to `mark`, so expected traces don't depend on how many frames the setup
  // took.
  void note(const std::string& what) {
    trace.push_back(what + "@" + std::to_string(runtime.frameCount() - mark));
  }

  // The handlers copy the name but use the fixture through `this`. A test that replaces one of
  // them loses its trace line unless the new handler calls `note` itself.
  ScenePtr traced(const std::string& name) {
    auto scene = std::make_shared<Scene>();
    scene->name = name;
    scene->onCreate = [this, name] { note(name + " create"); };
    scene->onShow = [this, name](ScenePhase phase) {
      note(name + (phase == ScenePhase::Will ? " show will" : " show did"));
    };
    scene->onHide = [this, name](ScenePhase phase) {
      note(name + (phase == ScenePhase::Will ? " hide will" : " hide did"));
    };
    scene->onDestroy = [this, name] { note(name + " destroy"); };
    return scene;
  }

  // The returned pointer keeps the scene reachable for checks after the manager has dropped it.
  ScenePtr addScene(const std::string& name) {
    auto scene = traced(name);
    scenes.add(scene);
    return scene;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) runtime.frame();
  }

  // Steps only as far as the switch needs, with a limit of 1000 frames so that a stuck switch
  // fails instead of hanging. The ASSERT leaves this helper only; the calling test goes on.
  void settle() {
    for (int guard = 0; guard < 1000 && scenes.switching(); ++guard) runtime.frame();
    ASSERT_FALSE(scenes.switching());
  }

  // Shows a first scene and starts the trace afresh.
  void startOn(const std::string& name) {
    // Even a switch with no effect and no time takes frames, so it is run to its end before the
    // trace is cleared.
    addScene(name);
    scenes.goTo(name, "", 0);
    settle();
    restartTrace();
  }

  // Trace and mark are reset together; clearing only one would leave the next stamps counting from
  // an old frame.
  void restartTrace() {
    trace.clear();
    mark = runtime.frameCount();
  }

  // Both phases arrive with no frame between them, so a tap tests the state exactly as the
  // previous call left it.
  void tap(double x, double y) {
    touches.touch(TouchPhase::Began, x, y);
    touches.touch(TouchPhase::Ended, x, y);
  }

  // Declaration order is construction order: the display and the manager take references to
  // members above them, and the dispatcher needs the root of an already built stage.
  Log log;
  ContentRoot content{"assets"};
  Runtime runtime;
  Display display{log, content};
  Stage stage{2048, 1536};
  SceneManager scenes{runtime, display, stage, log};
  TouchDispatcher touches{stage.root};
  Trace trace;
  long long mark = 0;
};

// ---- Switches --------------------------------------------------------------------------

struct OrderCase {
  const char* name;
  const char* effect;
  double time;
  Trace expected;
};

// Each row gives an effect, a duration and the full trace expected from A to B.
class SwitchOrderTest : public SceneTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(SwitchOrderTest, EventsComeInTheirOrderAtTheirFrames) {
  startOn("A");
  auto b = addScene("B");
  scenes.goTo("B", GetParam().effect, GetParam().time);
  // Hide(will) and create are stamped @0 because they run inside `goTo` itself, before this steps
  // the first frame.
  settle();
  EXPECT_EQ(trace, GetParam().expected);
  EXPECT_EQ(scenes.currentName(), "B");
  EXPECT_TRUE(b->view->isVisible);
  EXPECT_FALSE(scenes.find("A")->view->isVisible);
}

// A switch has two equal halves, and show(will) falls between them. 300 ms is 18 frames, so the
// middle is frame 9 and the end frame 18; 500 ms gives 15 and 30. A half never takes less than one
// frame, so 1 ms still ends at frame 2. An empty effect name keeps the timing and only drops the
// animation.
const OrderCase kOrders[] = {
    {.name = "Custom300ms",
     .effect = "custom",
     .time = 300,
     .expected = {"A hide will@0", "B create@0", "B show will@9", "A hide did@18",
                  "B show did@18"}},
    {.name = "CrossFade500ms",
     .effect = "crossFade",
     .time = 500,
     .expected = {"A hide will@0", "B create@0", "B show will@15", "A hide did@30",
                  "B show did@30"}},
    {.name = "Custom1msTakesTwoFrames",
     .effect = "custom",
     .time = 1,
     .expected = {"A hide will@0", "B create@0", "B show will@1", "A hide did@2", "B show did@2"}},
    {.name = "CrossFade1msTakesTwoFrames",
     .effect = "crossFade",
     .time = 1,
     .expected = {"A hide will@0", "B create@0", "B show will@1", "A hide did@2", "B show did@2"}},
    {.name = "NoEffectStillCutsAtTheMiddle",
     .effect = "",
     .time = 100,
     .expected = {"A hide will@0", "B create@0", "B show will@3", "A hide did@6", "B show did@6"}},
};

INSTANTIATE_TEST_SUITE_P(Effects, SwitchOrderTest, testing::ValuesIn(kOrders), harness::rowName);

struct InsideAFrameCase {
  const char* name;
  // In milliseconds; zero is included to show that it behaves like the shortest positive time.
  double time;
};

class SwitchInsideAFrameTest : public SceneTest,
                               public testing::WithParamInterface<InsideAFrameCase> {};

// A switch asked for from a timer starts in that frame; each half still takes a frame.
TEST_P(SwitchInsideAFrameTest, EndsWithinTwoFramesOfTheRequest) {
  startOn("A");
  addScene("B");
  // The 1 ms timer fires during the first frame, so the request is made at frame 1 and the halves
  // end at frames 2 and 3.
  runtime.timers.schedule(1, [&](TimerEvent&) { scenes.goTo("B", "custom", GetParam().time); });
  // Exactly three frames rather than `settle`, so a switch that took one frame longer would fail
  // here.
  frames(3);
  EXPECT_EQ(trace, (Trace{"A hide will@1", "B create@1", "B show will@2", "A hide did@3",
                          "B show did@3"}));
  EXPECT_FALSE(scenes.switching());
}

const InsideAFrameCase kInsideAFrame[] = {
    {.name = "OneMs", .time = 1},
    {.name = "NoTime", .time = 0},
};

INSTANTIATE_TEST_SUITE_P(Durations, SwitchInsideAFrameTest, testing::ValuesIn(kInsideAFrame),
                         harness::rowName);

struct EffectFrame {
  const char* name;
  const char* effect;
  int frame;  // frames after the request of a 300 ms switch (halves of 9 frames)
  // Position and opacity expected of the outgoing view at that frame.
  double outX, outAlpha;
  bool outVisible;
  std::optional<double> inX, inAlpha;  // none while the incoming view is hidden
};

class EffectValuesTest : public SceneTest, public testing::WithParamInterface<EffectFrame> {};

// Worked values: at frame 3 of a 9-frame half the progress is 1/3, so the quadratic ease-in gives
// x = 1/9, and at frame 6 it gives 4/9. At frame 12 the incoming half is also 1/3 through;
// ease-out has covered 1 - (2/3)² = 5/9 of the way from 1 to 0, which leaves 4/9. The cross-fade
// is linear, hence 2/3 and 1/3.
TEST_P(EffectValuesTest, ViewsFollowTheEffect) {
  const auto& row = GetParam();
  startOn("A");
  auto out = scenes.find("A");
  auto in = addScene("B");
  scenes.goTo("B", row.effect, 300);
  frames(row.frame);
  EXPECT_NEAR(out->view->x, row.outX, 1e-6);
  EXPECT_NEAR(out->view->alpha, row.outAlpha, 1e-6);
  EXPECT_EQ(out->view->isVisible, row.outVisible);
  // An absent `inX` doubles as the expectation that the incoming view is still hidden, which holds
  // for rows before frame 9.
  EXPECT_EQ(in->view->isVisible, row.inX.has_value());
  if (row.inX) {
    EXPECT_NEAR(in->view->x, *row.inX, 1e-6);
  }
  if (row.inAlpha) {
    EXPECT_NEAR(in->view->alpha, *row.inAlpha, 1e-6);
  }
  // The incoming view has the higher index in its group from the start, even while hidden, so it
  // draws in front once shown.
  EXPECT_GT(stage.scenes->indexOf(in->view.get()), stage.scenes->indexOf(out->view.get()));
}

// The custom effect: outgoing x 0 -> 1 with a quadratic ease-in, incoming x 1 -> 0 with a
// quadratic ease-out. The cross-fade: outgoing alpha 1 -> 0, then incoming alpha 0 -> 1.
const EffectFrame kEffectFrames[] = {
    {.name = "CustomAtStart",
     .effect = "custom",
     .frame = 0,
     .outX = 0,
     .outAlpha = 1,
     .outVisible = true},
    {.name = "CustomThirdOfOutgoing",
     .effect = "custom",
     .frame = 3,
     .outX = 1.0 / 9,
     .outAlpha = 1,
     .outVisible = true},
    {.name = "CustomTwoThirdsOfOutgoing",
     .effect = "custom",
     .frame = 6,
     .outX = 4.0 / 9,
     .outAlpha = 1,
     .outVisible = true},
    {.name = "CustomIncomingStarts",
     .effect = "custom",
     .frame = 9,
     .outX = 1,
     .outAlpha = 1,
     .outVisible = true,
     .inX = 1,
     .inAlpha = 1},
    {.name = "CustomThirdOfIncoming",
     .effect = "custom",
     .frame = 12,
     .outX = 1,
     .outAlpha = 1,
     .outVisible = true,
     .inX = 4.0 / 9,
     .inAlpha = 1},
    {.name = "CustomDone",
     .effect = "custom",
     .frame = 18,
     .outX = 1,
     .outAlpha = 1,
     .outVisible = false,
     .inX = 0,
     .inAlpha = 1},
    {.name = "CrossFadeThirdOfOutgoing",
     .effect = "crossFade",
     .frame = 3,
     .outX = 0,
     .outAlpha = 2.0 / 3,
     .outVisible = true},
    {.name = "CrossFadeIncomingStarts",
     .effect = "crossFade",
     .frame = 9,
     .outX = 0,
     .outAlpha = 0,
     .outVisible = true,
     .inX = 0,
     .inAlpha = 0},
    {.name = "CrossFadeThirdOfIncoming",
     .effect = "crossFade",
     .frame = 12,
     .outX = 0,
     .outAlpha = 0,
     .outVisible = true,
     .inX = 0,
     .inAlpha = 1.0 / 3},
    // Once hidden, the outgoing view gets its alpha back for a later show.
    {.name = "CrossFadeDone",
     .effect = "crossFade",
     .frame = 18,
     .outX = 0,
     .outAlpha = 1,
     .outVisible = false,
     .inX = 0,
     .inAlpha = 1},
};

INSTANTIATE_TEST_SUITE_P(Frames, EffectValuesTest, testing::ValuesIn(kEffectFrames),
                         harness::rowName);

// The switch to C waits behind the one to B, which leaves a gap between the request and its start
// in which the effect can be edited.
TEST_F(SceneTest, CustomEffectValuesAreTakenWhenTheSwitchIsAskedFor) {
  startOn("A");
  auto b = addScene("B");
  auto c = addScene("C");
  scenes.goTo("B", "custom", 300);
  scenes.goTo("C", "custom", 300);
  // This changes the registered effect itself. Both requests were made earlier and must keep the
  // old start value of 1.
  scenes.effect("custom")->inFrom = 0.5;
  frames(9);
  EXPECT_NEAR(b->view->x, 1, 1e-6);
  // Frame 27 in total: the first switch ends at 18, the second starts there and reaches its middle
  // nine frames later. An x of 0.5 here would mean the effect was read late.
  frames(18);
  EXPECT_TRUE(c->view->isVisible);
  EXPECT_NEAR(c->view->x, 1, 1e-6);
}

// Create is tied to being added, not to being shown: a second visit doesn't repeat it, but
// removing B and adding a new scene under that name does.
TEST_F(SceneTest, CreateRunsOnlyTheFirstTimeAfterAdding) {
  startOn("A");
  addScene("B");
  for (const char* name : {"B", "A", "B"}) {
    scenes.goTo(name, "", 0);
    settle();
  }
  auto creates = std::count_if(trace.begin(), trace.end(), [](const std::string& line) {
    return line.starts_with("B create");
  });
  EXPECT_EQ(creates, 1);
  // B must stop being the current scene first, because the manager refuses to remove the current
  // one.
  scenes.goTo("A", "", 0);
  settle();
  scenes.remove("B");
  addScene("B");
  restartTrace();
  scenes.goTo("B", "", 0);
  settle();
  // Entry 0 is A's hide(will), so create comes right after it.
  EXPECT_EQ(trace[1], "B create@0");
}

// Each 1 ms switch takes two frames. The waiting one starts in the very frame where the first
// ends, so B gets show(did) and hide(will) both at frame 2.
TEST_F(SceneTest, SwitchAskedForDuringASwitchWaitsForItsEnd) {
  startOn("A");
  addScene("B");
  addScene("C");
  scenes.goTo("B", "crossFade", 1);
  scenes.goTo("C", "custom", 1);
  EXPECT_TRUE(scenes.switching());
  settle();
  EXPECT_EQ(trace, (Trace{"A hide will@0", "B create@0", "B show will@1", "A hide did@2",
                          "B show did@2", "B hide will@2", "C create@2", "C show will@3",
                          "B hide did@4", "C show did@4"}));
  EXPECT_EQ(scenes.currentName(), "C");
}

// The page machine's pattern: the incoming scene removes the outgoing one in its show(did),
// and a page may turn on again from there.
TEST_F(SceneTest, ShowDidMayRemoveTheOutgoingSceneAndAskForTheNextSwitch) {
  startOn("A");
  auto b = addScene("B");
  addScene("C");
  // The view is kept here because `find("A")` returns null once the scene is removed.
  auto aView = scenes.find("A")->view;
  // Replaces the traced handler, so it writes its own trace line first. The Will phase returns
  // early: only at Did has A finished its hide events and can be dropped.
  b->onShow = [&](ScenePhase phase) {
    note(std::string("B show ") + (phase == ScenePhase::Will ? "will" : "did"));
    if (phase != ScenePhase::Did) return;
    scenes.remove("A");
    scenes.goTo("C", "", 0);
  };
  scenes.goTo("B", "", 0);
  settle();
  // A is destroyed inside the handler, and the switch to C starts in the same frame, 2, after the
  // events of the first switch.
  EXPECT_EQ(trace, (Trace{"A hide will@0", "B create@0", "B show will@1", "A hide did@2",
                          "B show did@2", "A destroy@2", "B hide will@2", "C create@2",
                          "C show will@3", "B hide did@4", "C show did@4"}));
  EXPECT_EQ(scenes.find("A"), nullptr);
  EXPECT_TRUE(aView->removed());
}

// 100 ms is six frames, so A is removed before the middle. Its destroy runs at once, its hide(did)
// never comes, and B still gets its events at frames 3 and 6.
TEST_F(SceneTest, RemovingASceneDuringItsOutgoingSwitchDropsItsLaterEvents) {
  startOn("A");
  addScene("B");
  scenes.goTo("B", "", 100);
  scenes.remove("A");
  settle();
  EXPECT_EQ(trace,
            (Trace{"A hide will@0", "B create@0", "A destroy@0", "B show will@3", "B show did@6"}));
}

TEST_F(SceneTest, RemoveRunsDestroyThenTakesTheViewAway) {
  startOn("A");
  auto b = addScene("B");
  bool viewInTreeAtDestroy = false;
  // The handler looks at the tree while it runs, which shows that destroy code can still use the
  // attached view. B has never been shown here, yet its destroy handler runs.
  b->onDestroy = [&] { viewInTreeAtDestroy = b->view->parent() == stage.scenes.get(); };
  scenes.remove("B");
  EXPECT_TRUE(viewInTreeAtDestroy);
  EXPECT_TRUE(b->view->removed());
  EXPECT_EQ(scenes.find("B"), nullptr);
  // Removing an unknown name is silent, unlike the refusals below, so the captured log stays
  // empty.
  scenes.remove("B");
  EXPECT_TRUE(log.captured().empty());
}

struct RefusalCase {
  const char* name;
  std::function<void(SceneManager&)> act;
  // The log line that must appear exactly once.
  const char* line;
  // Not always A: an unknown effect is reported, but the switch goes ahead without it and ends on
  // B.
  const char* currentAfter;
};

class RefusalTest : public SceneTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, IsReportedAndLeavesTheScenesAlone) {
  startOn("A");
  addScene("B");
  GetParam().act(scenes);
  // Matters for the row that does switch; for the others nothing is in progress and it returns at
  // once.
  settle();
  EXPECT_EQ(log.count(GetParam().line), 1) << testing::PrintToString(log.captured());
  EXPECT_EQ(scenes.currentName(), GetParam().currentAfter);
  EXPECT_NE(scenes.find("A"), nullptr);
}

const RefusalCase kRefusals[] = {
    {.name = "RemoveCurrent",
     .act = [](SceneManager& s) { s.remove("A"); },
     .line = "** CURRENT SCENE NOT REMOVED = A",
     .currentAfter = "A"},
    {.name = "UnknownScene",
     .act = [](SceneManager& s) { s.goTo("Z", "", 0); },
     .line = "** SCENE NOT FOUND = Z",
     .currentAfter = "A"},
    {.name = "AlreadyShown",
     .act = [](SceneManager& s) { s.goTo("A", "crossFade", 1); },
     .line = "** SCENE ALREADY SHOWN = A",
     .currentAfter = "A"},
    {.name = "UnknownEffectSwitchesWithout",
     .act = [](SceneManager& s) { s.goTo("B", "swirl", 1); },
     .line = "** SCENE EFFECT NOT FOUND = swirl",
     .currentAfter = "B"},
    {.name = "NameInUse",
     .act =
         [](SceneManager& s) {
           // A different scene object with a name already taken; `add` must report it and leave
           // the first A current.
           auto again = std::make_shared<Scene>();
           again->name = "A";
           s.add(again);
         },
     .line = "** SCENE NAME IN USE = A",
     .currentAfter = "A"},
    {.name = "NoName",
     .act = [](SceneManager& s) { s.add(std::make_shared<Scene>()); },
     .line = "** SCENE WITHOUT A NAME",
     .currentAfter = "A"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusalTest, testing::ValuesIn(kRefusals), harness::rowName);

// One object starts inside a scene view and the other is made without a parent; both must end up
// in the stage's top group.
TEST_F(SceneTest, BringToTopPutsTheObjectInFrontOfEverything) {
  startOn("A");
  auto view = scenes.find("A")->view;
  auto first = display.newRect(view, 0, 0, 10, 10);
  auto second = display.newRect(nullptr, 0, 0, 10, 10);
  scenes.bringToTop(first);
  scenes.bringToTop(second);
  EXPECT_EQ(first->parent(), stage.top.get());
  // Moving takes the object out of its old parent, so the scene no longer holds it.
  EXPECT_EQ(view->numChildren(), 0u);
  EXPECT_EQ(stage.top->children().back(), second);
  // A repeated call only reorders: `first` goes behind no one, and the group still has two
  // children, not three.
  scenes.bringToTop(first);
  EXPECT_EQ(stage.top->children().back(), first);
  EXPECT_EQ(stage.top->numChildren(), 2u);
}

// ---- Overlays --------------------------------------------------------------------------

struct TapCase {
  const char* name;
  bool isModal;
  double x, y;
  // How many Began touches reach the page rectangle and the overlay's button.
  int pageTaps, buttonTaps;
};

class OverlayTapTest : public SceneTest, public testing::WithParamInterface<TapCase> {};

TEST_P(OverlayTapTest, ModalOverlayBlocksWhatANonModalOneLetsThrough) {
  startOn("A");
  int pageTaps = 0, buttonTaps = 0;
  // Centred on the stage and as large as it, so a tap anywhere on the stage would reach the page
  // if no overlay took it.
  auto page = display.newRect(scenes.find("A")->view, 1024, 768, 2048, 1536);
  page->addTouchListener([&](TouchEvent& e) {
    // Adds 1 for Began and 0 for other phases, so one tap counts once.
    pageTaps += e.phase == TouchPhase::Began;
    return true;
  });
  auto overlay = traced("X");
  // Replaces the traced create handler. The button spans 150 to 250 on both axes, so a tap at
  // (200, 200) hits it and one at (1500, 1000) misses.
  overlay->onCreate = [&] {
    auto button = display.newRect(overlay->view, 200, 200, 100, 100);
    button->addTouchListener([&](TouchEvent& e) {
      buttonTaps += e.phase == TouchPhase::Began;
      return true;
    });
  };
  // Without an effect the overlay is created and shown inside this call, so the tap can follow
  // with no frame between.
  scenes.showOverlay(overlay, {.isModal = GetParam().isModal});
  tap(GetParam().x, GetParam().y);
  EXPECT_EQ(pageTaps, GetParam().pageTaps);
  EXPECT_EQ(buttonTaps, GetParam().buttonTaps);
}

// On the button, the page gets nothing even under a non-modal overlay, because the button's
// listener returns true. The corner row checks that modal blocking reaches the stage's edge.
const TapCase kTaps[] = {
    {.name = "ModalAwayFromButton",
     .isModal = true,
     .x = 1500,
     .y = 1000,
     .pageTaps = 0,
     .buttonTaps = 0},
    {.name = "NonModalAwayFromButton",
     .isModal = false,
     .x = 1500,
     .y = 1000,
     .pageTaps = 1,
     .buttonTaps = 0},
    {.name = "ModalOnButton", .isModal = true, .x = 200, .y = 200, .pageTaps = 0, .buttonTaps = 1},
    {.name = "NonModalOnButton",
     .isModal = false,
     .x = 200,
     .y = 200,
     .pageTaps = 0,
     .buttonTaps = 1},
    {.name = "ModalAtTheCorner",
     .isModal = true,
     .x = 1,
     .y = 1535,
     .pageTaps = 0,
     .buttonTaps = 0},
};

INSTANTIATE_TEST_SUITE_P(Taps, OverlayTapTest, testing::ValuesIn(kTaps), harness::rowName);

TEST_F(SceneTest, ModalOverlayBlocksFromTheFirstMomentOfItsFadeIn) {
  startOn("A");
  int pageTaps = 0;
  auto page = display.newRect(scenes.find("A")->view, 1024, 768, 2048, 1536);
  page->addTouchListener([&](TouchEvent& e) {
    pageTaps += e.phase == TouchPhase::Began;
    return true;
  });
  scenes.showOverlay(traced("X"), {.isModal = true, .effect = "fade", .time = 400});
  // No frame has passed, so the overlay is still fully transparent and must block all the same.
  tap(100, 100);
  EXPECT_EQ(pageTaps, 0);
  // Hiding without an effect lifts the block within the call, so the next tap reaches the page
  // without a frame.
  scenes.hideOverlay();
  tap(100, 100);
  EXPECT_EQ(pageTaps, 1);
}

struct FadeInCase {
  const char* name;
  const char* effect;
  double time;
  int sampleFrame;
  double sampleAlpha;
  // The frame at which show(did) is due; 0 means inside the `showOverlay` call.
  int showDidFrame;
};

class OverlayFadeInTest : public SceneTest, public testing::WithParamInterface<FadeInCase> {};

TEST_P(OverlayFadeInTest, FadesInOverItsTimeThenShowDid) {
  const auto& row = GetParam();
  startOn("A");
  auto overlay = traced("X");
  scenes.showOverlay(overlay, {.effect = row.effect, .time = row.time});
  // The overlay's view sits in a holder of its own, one level below the stage's overlay group.
  EXPECT_EQ(overlay->view->parent()->parent(), stage.overlay.get());
  frames(row.sampleFrame);
  EXPECT_NEAR(overlay->view->alpha, row.sampleAlpha, 1e-6);
  // Runs one frame beyond show(did), so that an event repeated or added just after it would spoil
  // the trace.
  frames(row.showDidFrame + 1 - row.sampleFrame);
  EXPECT_EQ(trace, (Trace{"X create@0", "X show will@0",
                          "X show did@" + std::to_string(row.showDidFrame)}));
  EXPECT_DOUBLE_EQ(overlay->view->alpha, 1);
  EXPECT_EQ(scenes.overlayName(), "X");
}

// 400 ms is 24 frames, so frame 12 is halfway and alpha is 0.5. With no effect, or a fade of zero
// time, the overlay is opaque at once and show(did) comes at frame 0.
const FadeInCase kFadeIns[] = {
    {.name = "Fade400",
     .effect = "fade",
     .time = 400,
     .sampleFrame = 12,
     .sampleAlpha = 0.5,
     .showDidFrame = 24},
    {.name = "Fade100",
     .effect = "fade",
     .time = 100,
     .sampleFrame = 3,
     .sampleAlpha = 0.5,
     .showDidFrame = 6},
    {.name = "FadeStartsTransparent",
     .effect = "fade",
     .time = 100,
     .sampleFrame = 0,
     .sampleAlpha = 0,
     .showDidFrame = 6},
    {.name = "NoEffect",
     .effect = "",
     .time = 400,
     .sampleFrame = 0,
     .sampleAlpha = 1,
     .showDidFrame = 0},
    {.name = "FadeOfNoTime",
     .effect = "fade",
     .time = 0,
     .sampleFrame = 0,
     .sampleAlpha = 1,
     .showDidFrame = 0},
};

INSTANTIATE_TEST_SUITE_P(Fades, OverlayFadeInTest, testing::ValuesIn(kFadeIns), harness::rowName);

struct FadeOutCase {
  const char* name;
  const char* effect;
  double time;
  int hideDidFrame;
};

class OverlayHideTest : public SceneTest, public testing::WithParamInterface<FadeOutCase> {};

TEST_P(OverlayHideTest, FadesOutThenDestroysAfterTheCallerReturns) {
  const auto& row = GetParam();
  startOn("A");
  auto overlay = traced("X");
  scenes.showOverlay(overlay, {});
  restartTrace();
  scenes.hideOverlay(row.effect, row.time);
  // Only a fade has a midpoint to sample: 200 ms is 12 frames, so alpha is 0.5 at frame 6. The
  // overlay still counts as shown until the fade ends.
  if (row.hideDidFrame > 1) {
    frames(row.hideDidFrame / 2);
    EXPECT_NEAR(overlay->view->alpha, 0.5, 1e-6);
    EXPECT_EQ(scenes.overlay(), overlay);
  }
  // The rest of the fade, 12 - 6 = 6 frames, or none for the row that hides at once.
  frames(row.hideDidFrame - row.hideDidFrame / 2);
  EXPECT_EQ(scenes.overlay(), nullptr);
  EXPECT_EQ(stage.overlay->numChildren(), 0u);
  EXPECT_TRUE(overlay->view->removed());
  // By now the view is gone but destroy hasn't run; it comes one frame later, so a handler that
  // asked for the hide can return first.
  frames(1);
  auto did = std::to_string(row.hideDidFrame);
  EXPECT_EQ(trace, (Trace{"X hide will@0", "X hide did@" + did,
                          "X destroy@" + std::to_string(row.hideDidFrame + 1)}));
}

// The last row has a time of 250 ms, which counts for nothing without an effect.
const FadeOutCase kFadeOuts[] = {
    {.name = "Fade200", .effect = "fade", .time = 200, .hideDidFrame = 12},
    {.name = "Fade300", .effect = "fade", .time = 300, .hideDidFrame = 18},
    {.name = "AtOnce", .effect = "", .time = 250, .hideDidFrame = 0},
};

INSTANTIATE_TEST_SUITE_P(Fades, OverlayHideTest, testing::ValuesIn(kFadeOuts), harness::rowName);

TEST_F(SceneTest, HidingWithNoneShownOrWhileHidingDoesNothing) {
  startOn("A");
  scenes.hideOverlay("fade", 100);
  scenes.hideOverlay();
  frames(1);
  EXPECT_TRUE(trace.empty());
  auto overlay = traced("X");
  scenes.showOverlay(overlay, {});
  restartTrace();
  scenes.hideOverlay("fade", 200);
  frames(6);
  // Neither call may disturb the 200 ms fade under way: the first would cut it short and the
  // second would stretch it.
  scenes.hideOverlay();
  scenes.hideOverlay("fade", 1000);
  EXPECT_NEAR(overlay->view->alpha, 0.5, 1e-6);
  // From frame 6 to 13, enough for hide(did) at 12 and destroy at 13.
  frames(7);
  EXPECT_EQ(trace, (Trace{"X hide will@0", "X hide did@12", "X destroy@13"}));
}

// X leaves the screen before Y is created, but its destroy waits for the next frame, by which time
// Y's fade is running.
TEST_F(SceneTest, ShowingAnotherOverlayHidesAndDestroysTheShownOne) {
  startOn("A");
  auto first = traced("X");
  auto second = traced("Y");
  scenes.showOverlay(first, {.isModal = true});
  restartTrace();
  scenes.showOverlay(second, {.effect = "fade", .time = 100});
  frames(6);
  EXPECT_EQ(trace, (Trace{"X hide will@0", "X hide did@0", "Y create@0", "Y show will@0",
                          "X destroy@1", "Y show did@6"}));
  // One child left means X's holder, including its modal blocking, went along with its view.
  ASSERT_EQ(stage.overlay->numChildren(), 1u);
  EXPECT_EQ(second->view->parent(), stage.overlay->children()[0].get());
  EXPECT_TRUE(first->view->removed());
  EXPECT_EQ(scenes.overlayName(), "Y");
}

// The 12-frame fade of X is cut at frame 3: hide(did) comes then, still ahead of Y's create, and
// destroy follows a frame later.
TEST_F(SceneTest, ShowingAnotherWhileOneFadesOutTakesItAwayAtOnce) {
  startOn("A");
  scenes.showOverlay(traced("X"), {});
  restartTrace();
  scenes.hideOverlay("fade", 200);
  frames(3);
  scenes.showOverlay(traced("Y"), {});
  frames(1);
  EXPECT_EQ(trace, (Trace{"X hide will@0", "X hide did@3", "Y create@3", "Y show will@3",
                          "Y show did@3", "X destroy@4"}));
}

TEST_F(SceneTest, SceneChangeRemovesTheShownOverlayFirst) {
  startOn("A");
  addScene("B");
  auto overlay = traced("X");
  // The overlay is still fading in when the switch is asked for, so its show(did) never appears in
  // the trace.
  scenes.showOverlay(overlay, {.effect = "fade", .time = 400});
  restartTrace();
  scenes.goTo("B", "crossFade", 1);
  settle();
  // The overlay's hide events come before A's hide(will). Its destroy falls in frame 1, ahead of
  // B's show(will).
  EXPECT_EQ(trace, (Trace{"X hide will@0", "X hide did@0", "A hide will@0", "B create@0",
                          "X destroy@1", "B show will@1", "A hide did@2", "B show did@2"}));
  EXPECT_EQ(scenes.overlay(), nullptr);
  EXPECT_EQ(stage.overlay->numChildren(), 0u);
}

// An overlay module that unloads itself in its destroy handler; its callbacks go on using
// their own state after asking to be closed.
struct SelfClosingOverlay {
  ScenePtr scene = std::make_shared<Scene>();
  std::function<void()> close;
  bool closed = false;

  void closeFromCallback() {
    close();
    // Written after `close` returns. If closing ran the destroy handler at once, this object would
    // already be deleted and the write would land in freed memory.
    closed = true;
  }
};

// The place the close request comes from, and in the last case a request made by showing another
// overlay instead of hiding.
enum class Trigger { TweenCompletion, TouchHandler, ShowsAnotherFromTouch };

struct SelfCloseCase {
  const char* name;
  Trigger trigger;
};

class SelfClosingOverlayTest : public SceneTest,
                               public testing::WithParamInterface<SelfCloseCase> {};

TEST_P(SelfClosingOverlayTest, IsDestroyedOnlyAfterItsCallbackReturns) {
  startOn("A");
  Trigger trigger = GetParam().trigger;
  bool destroyed = false;
  auto module = std::make_unique<SelfClosingOverlay>();
  // The callbacks hold a raw pointer because `module` alone owns the object and the destroy
  // handler resets it.
  auto* self = module.get();
  self->scene->name = "X";
  self->close = [this, trigger] {
    if (trigger == Trigger::ShowsAnotherFromTouch)
      scenes.showOverlay(traced("Y"), {});
    else
      scenes.hideOverlay();
  };
  self->scene->onCreate = [this, self, trigger] {
    auto button = display.newRect(self->scene->view, 200, 200, 100, 100);
    if (trigger == Trigger::TweenCompletion) {
      // The tween lasts 100 ms, about six frames, and its completion callback asks for the close.
      runtime.tweens.to(
          button, {.to = {{Prop::Alpha, 0.5}}, .time = 100, .onComplete = [self](const ObjectPtr&) {
                     self->closeFromCallback();
                   }});
      return;
    }
    button->addTouchListener([self](TouchEvent& e) {
      // Reacts to Began only, so the Ended of the same tap doesn't ask to close again.
      if (e.phase == TouchPhase::Began) self->closeFromCallback();
      return true;
    });
  };
  self->scene->onDestroy = [&] {
    destroyed = true;
    // Deletes the object whose scene is being destroyed, as a module that unloads itself would.
    module.reset();
  };
  scenes.showOverlay(self->scene, {.isModal = true});
  if (trigger == Trigger::TweenCompletion) {
    // Stops in the frame that sets `closed`, so the checks below run before the next frame brings
    // the destroy. The limit of 20 frames is well above what the tween needs.
    for (int guard = 0; guard < 20 && !module->closed; ++guard) runtime.frame();
  } else {
    tap(200, 200);
  }
  // Has to be an ASSERT, since the next line reads through `module`, which is null once destroy
  // has run.
  ASSERT_FALSE(destroyed);
  EXPECT_TRUE(module->closed);
  // The name has changed already, to Y in the row that shows another overlay, although X's destroy
  // is still to come.
  EXPECT_NE(scenes.overlayName(), "X");
  frames(1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(module, nullptr);
}

const SelfCloseCase kSelfCloses[] = {
    {.name = "TweenCompletion", .trigger = Trigger::TweenCompletion},
    {.name = "TouchHandler", .trigger = Trigger::TouchHandler},
    {.name = "ShowsAnotherFromTouch", .trigger = Trigger::ShowsAnotherFromTouch},
};

INSTANTIATE_TEST_SUITE_P(Triggers, SelfClosingOverlayTest, testing::ValuesIn(kSelfCloses),
                         harness::rowName);

}  // namespace
}  // namespace platform
