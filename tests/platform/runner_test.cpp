/*
 * Tests the script runner from its parts up to the finished program. The first tests check how
 * script text is split into numbered steps and how bad input is echoed. The middle ones run
 * scripts on an in-process headless platform whose virtual clock moves with its frames, and look
 * at the touches, keys, alerts, frame counts and messages that come out. Stop signals, window
 * closing, command-line parsing and the default content folder follow. The last fixtures build on
 * one another: one joins command line, platform and runner in this process, and the next starts
 * the book as a separate process and checks its output and exit status. Tables of cases feed the
 * parameterised tests.
 */
#include "platform/runner/runner.hpp"

#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/book_program.hpp"
#include "harness/graphics_drivers.hpp"
#include "harness/headless_platform.hpp"
#include "harness/row_names.hpp"
#include "platform/display/shapes.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runner/command_line.hpp"
#include "platform/runner/on_screen.hpp"
#include "platform/runner/script.hpp"
#include "platform/runner/stop_signals.hpp"
#include "platform/runner/window_loop.hpp"

namespace platform {
namespace {

using harness::headlessOptions;
using harness::HeadlessPlatform;

// The steps a script holds, read as the runner reads them.
std::vector<ScriptLine> readScript(const std::string& text, std::string* error = nullptr) {
  // The reader works on a stream, so the text is wrapped in one. The loop ends both at the end of
  // the text and at a reading error; the caller can tell the two apart by passing `error`, which
  // is left empty after a complete read.
  std::istringstream in(text);
  ScriptReader reader(in);
  std::vector<ScriptLine> lines;
  for (ScriptLine line; reader.next(line);) lines.push_back(line);
  if (error) *error = reader.error();
  return lines;
}

TEST(ScriptReader, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
  auto lines = readScript(
      "# a walk\n\nwait 300\n   tap  10 20\r\n  # indented comment\ntap next # the button\nquit");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].number, 3);
  EXPECT_EQ(lines[0].step, "wait");
  EXPECT_EQ(lines[0].args, std::vector<std::string>{"300"});
  EXPECT_EQ(lines[1].number, 4);
  EXPECT_EQ(lines[1].args, (std::vector<std::string>{"10", "20"}));
  EXPECT_EQ(lines[2].number, 6);
  EXPECT_EQ(lines[2].args, std::vector<std::string>{"next"});
  EXPECT_EQ(lines[3].number, 7);
  EXPECT_TRUE(lines[3].args.empty());
}

TEST(ScriptReader, StopsAtALineOverTheLimit) {
  std::string longest(ScriptReader::kMaxLineBytes, 'a');
  std::string error;
  auto lines = readScript("wait 1\n" + longest + "\n" + longest + "a\nwait 2\n", &error);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].step, longest);
  EXPECT_EQ(error, "line 3: longer than 4096 bytes");
}

// What a script contains ends up in messages on a terminal, so control bytes, quotes, backslashes
// and bytes beyond ASCII are written as \x and two hex digits. Names are cut after 80 characters,
// with the dots placed outside the closing quote so that they can't be taken for part of the name.
TEST(ScriptReader, ArgumentsAreEchoedCutAndEscaped) {
  EXPECT_EQ(quotedArg("YES"), "\"YES\"");
  EXPECT_EQ(quotedArg("\x1b[2J\"\\\xc4\x81"), "\"\\x1b[2J\\x22\\x5c\\xc4\\x81\"");
  std::string longName(200, 'n');
  EXPECT_EQ(quotedArg(longName), "\"" + std::string(80, 'n') + "\"...");

  // The same quoting has to show in the runner's own messages. Here the bell byte lies past the
  // cut at 80 and disappears with the rest, while the escape byte in the tap below is within it
  // and is spelled out.
  HeadlessPlatform h;
  RunResult result = h.runner.run("key " + longName + "\x07");
  EXPECT_EQ(result.message,
            "line 1: key: unknown key \"" + std::string(80, 'n') + "\"... (known: back)");
  EXPECT_EQ(h.runner.run("tap \x1b]0;x").message,
            "line 1: tap: no object named \"\\x1b]0;x\" is on screen");
}

struct ScriptCase {
  const char* name;
  const char* script;
  bool ok;
  const char* message;  // a part of the message; "" when it ran to its end
};

class RunScript : public testing::TestWithParam<ScriptCase> {};

// Runs one script on a fresh platform, so that no row sees the state another row left behind.
TEST_P(RunScript, RunsToItsEndOrStopsNamingTheLine) {
  const auto& c = GetParam();
  HeadlessPlatform h;
  // The target of the rows that say "tap box"; without it they would fail with "no object named".
  h.platform.display.newRect(h.platform.stage.scenes, 100, 100, 50, 50)->name = "box";
  RunResult result = h.runner.run(c.script);
  EXPECT_EQ(result.ok, c.ok) << result.message;
  // Finding an empty string succeeds in whatever text is searched, so this line proves nothing for
  // the rows with an empty message. The check for emptiness below covers those.
  EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
  if (c.ok) {
    EXPECT_TRUE(result.message.empty());
  }
}

// Rows that must succeed come first, then the failing ones with the part of the message that
// matters. The longest wait is 86400000 ms, 24 * 60 * 60 * 1000, and the row over it asks for one
// more. In QuitStopsTheRun the unknown step after quit would fail the run if it were reached.
const ScriptCase kScriptCases[] = {
    {.name = "Wait", .script = "wait 100\nwait 0.5", .ok = true, .message = ""},
    {.name = "TapPoint", .script = "tap 10 20", .ok = true, .message = ""},
    {.name = "TapName", .script = "tap box", .ok = true, .message = ""},
    {.name = "Drag", .script = "drag 0 0 100 100 200", .ok = true, .message = ""},
    {.name = "DragNoTime", .script = "drag 0 0 100 100 0", .ok = true, .message = ""},
    {.name = "KeyBack", .script = "key back", .ok = true, .message = ""},
    {.name = "Resume", .script = "resume", .ok = true, .message = ""},
    {.name = "QuitStopsTheRun", .script = "wait 1\nquit\njump", .ok = true, .message = ""},
    {.name = "CommentAfterEveryStep",
     .script = "wait 1 # a\ntap 1 2 #b\ntap box # c\ndrag 0 0 1 1 0 # d\nkey back # e\n"
               "resume # f\nquit # g",
     .ok = true,
     .message = ""},
    {.name = "UnknownStep",
     .script = "wait 1\n\njump 3",
     .ok = false,
     .message = "line 3: unknown step \"jump\""},
    {.name = "WaitNotANumber",
     .script = "wait soon",
     .ok = false,
     .message = "line 1: wait: \"soon\" is not a number (wait MS)"},
    {.name = "WaitNegative", .script = "wait -5", .ok = false, .message = "line 1: wait:"},
    {.name = "WaitOverADay",
     .script = "wait 1\nwait 86400001",
     .ok = false,
     .message = "line 2: wait: takes at most 86400000 ms (a virtual day)"},
    {.name = "WaitHuge",
     .script = "wait 1e300",
     .ok = false,
     .message = "line 1: wait: takes at most 86400000 ms"},
    {.name = "WaitInfinite", .script = "wait inf", .ok = false, .message = "is not a number"},
    {.name = "WaitMissingTime",
     .script = "# c\nwait",
     .ok = false,
     .message = "line 2: wait: takes MS, not 0 arguments"},
    {.name = "WaitTrailingJunk", .script = "wait 10ms", .ok = false, .message = "\"10ms\""},
    {.name = "TapThreeArguments",
     .script = "tap 1 2 3",
     .ok = false,
     .message = "line 1: tap: takes X Y or NAME, not 3 arguments"},
    {.name = "TapBadPoint",
     .script = "tap 1 y",
     .ok = false,
     .message = "line 1: tap: \"y\" is not a number"},
    {.name = "TapNoSuchObject",
     .script = "tap nothing",
     .ok = false,
     .message = "line 1: tap: no object named \"nothing\" is on screen"},
    {.name = "TapNumberAloneSaysWhatTapTakes",
     .script = "tap 10",
     .ok = false,
     .message = "line 1: tap: no object named \"10\" is on screen (tap takes X Y or NAME)"},
    {.name = "DragTooFew",
     .script = "drag 1 2 3 4",
     .ok = false,
     .message = "line 1: drag: takes X1 Y1 X2 Y2 MS, not 4 arguments"},
    {.name = "DragNegativeTime",
     .script = "drag 1 2 3 4 -1",
     .ok = false,
     .message = "line 1: drag:"},
    {.name = "DragOverADay",
     .script = "drag 1 2 3 4 1e12",
     .ok = false,
     .message = "line 1: drag: takes at most 86400000 ms"},
    {.name = "UnknownKey",
     .script = "key space",
     .ok = false,
     .message = "line 1: key: unknown key \"space\""},
    {.name = "ShotWithoutRenderer",
     .script = "shot out.png",
     .ok = false,
     .message = "line 1: shot:"},
    {.name = "ShotWithoutFile",
     .script = "shot",
     .ok = false,
     .message = "line 1: shot: takes FILE, not 0 arguments"},
    {.name = "AlertNoneOpen",
     .script = "alert YES",
     .ok = false,
     .message = "line 1: alert: no alert is open"},
    {.name = "WaitExtraArgument",
     .script = "wait 1 2",
     .ok = false,
     .message = "line 1: wait: takes MS, not 2 arguments"},
    {.name = "KeyExtraArgument",
     .script = "key back now",
     .ok = false,
     .message = "line 1: key: takes NAME, not 2 arguments"},
    {.name = "ShotExtraArgument",
     .script = "shot a.png b.png",
     .ok = false,
     .message = "line 1: shot: takes FILE, not 2"},
    {.name = "AlertExtraArgument",
     .script = "alert YES NO",
     .ok = false,
     .message = "line 1: alert: takes BUTTON, not 2"},
    {.name = "ResumeWithArgument",
     .script = "resume now",
     .ok = false,
     .message = "line 1: resume: takes no arguments, not 1 argument"},
    {.name = "QuitWithArgument",
     .script = "quit now",
     .ok = false,
     .message = "line 1: quit: takes no arguments"},
};

INSTANTIATE_TEST_SUITE_P(Steps, RunScript, testing::ValuesIn(kScriptCases), harness::rowName);

// Records the phases and points of the touches that reach an object.
struct TouchLog {
  // The two vectors grow together: points[i] is where the touch with phases[i] happened.
  std::vector<TouchPhase> phases;
  std::vector<Point> points;

  // The listener holds a pointer to this log, so the log must neither move nor go away while
  // touches can still reach the object.
  void listen(DisplayObject& object) {
    object.addTouchListener([this](TouchEvent& event) {
      phases.push_back(event.phase);
      points.push_back({event.x, event.y});
      return true;
    });
  }
};

TEST(RunnerTouches, TapOnANamedObjectReachesItsListenerOneFrameApart) {
  HeadlessPlatform h;
  auto button = h.platform.display.newRect(h.platform.stage.scenes, 300, 200, 100, 40);
  button->name = "button";
  TouchLog touches;
  touches.listen(*button);
  // Frames are counted from here, so the check below measures the tap alone: one frame for the
  // press and one for the release.
  long long before = h.platform.runtime.frameCount();

  ASSERT_TRUE(h.runner.run("tap button").ok);
  EXPECT_EQ(touches.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
  EXPECT_DOUBLE_EQ(touches.points[0].x, 300);
  EXPECT_DOUBLE_EQ(touches.points[0].y, 200);
  EXPECT_EQ(h.platform.runtime.frameCount(), before + 2);
}

// Three objects share the name, and none can be tapped: one is in a hidden group, one spans x -520
// to -480, and one has alpha 0. The plain find still returns an object, which shows that the tap
// fails because of reachability and not because the name is missing.
TEST(RunnerTouches, TapSkipsHiddenAndOffScreenObjectsOfThatName) {
  HeadlessPlatform h;
  auto& display = h.platform.display;
  auto hiddenGroup = display.newGroup(h.platform.stage.scenes);
  hiddenGroup->isVisible = false;
  display.newRect(hiddenGroup, 100, 100, 40, 40)->name = "item";
  display.newRect(h.platform.stage.scenes, -500, 100, 40, 40)->name = "item";
  auto faded = display.newRect(h.platform.stage.scenes, 200, 100, 40, 40);
  faded->name = "item";
  faded->alpha = 0;

  EXPECT_EQ(h.findOnScreen("item"), nullptr);
  EXPECT_NE(h.find("item"), nullptr);
  EXPECT_FALSE(h.runner.run("tap item").ok);

  auto shown = display.newRect(h.platform.stage.scenes, 600, 300, 40, 40);
  shown->name = "item";
  // Puts the reachable object behind the unreachable ones of the same name, so the lookup has to
  // pass over those instead of giving up at the first match.
  shown->toBack();
  TouchLog touches;
  touches.listen(*shown);
  EXPECT_TRUE(h.runner.run("tap item").ok);
  EXPECT_EQ(touches.phases.size(), 2u);
}

// A row sets up the group and the object but holds no expected result. The test takes that from
// the touch dispatcher, so a change of the hit rule needs no change here as long as both sides
// follow it.
struct HitRuleCase {
  const char* name;
  double groupAlpha;
  bool groupVisible;
  double alpha;
  bool visible;
  bool hitTestable;
};

class TapByName : public testing::TestWithParam<HitRuleCase> {};

// A tap on a named object reaches whatever a tap at its centre would: one hit rule for both.
TEST_P(TapByName, FindsWhatATapAtItsCentreReaches) {
  const auto& c = GetParam();
  HeadlessPlatform h;
  auto group = h.platform.display.newGroup(h.platform.stage.scenes);
  group->alpha = c.groupAlpha;
  group->isVisible = c.groupVisible;
  // Centred on (1024, 768), the very point the dispatcher is asked about below, so the tap by name
  // and the tap by position aim at the same spot.
  auto next = h.platform.display.newRect(group, 1024, 768, 2048, 1536);
  next->name = "next";
  next->alpha = c.alpha;
  next->isVisible = c.visible;
  next->isHitTestable = c.hitTestable;
  TouchLog touches;
  touches.listen(*next);

  // Has to be asked before the tap runs. The dispatcher's answer then decides whether the name
  // lookup finds the object, whether the step succeeds, and whether two touches arrive or none.
  bool reached = !h.platform.touches.targetsAt({1024, 768}).empty();
  EXPECT_EQ(h.findOnScreen("next") != nullptr, reached);
  EXPECT_EQ(h.runner.run("tap next").ok, reached);
  EXPECT_EQ(touches.phases.size(), reached ? 2u : 0u);
}

const HitRuleCase kHitRuleCases[] = {
    {.name = "Shown",
     .groupAlpha = 1,
     .groupVisible = true,
     .alpha = 1,
     .visible = true,
     .hitTestable = false},
    {.name = "TransparentHitTestable",
     .groupAlpha = 1,
     .groupVisible = true,
     .alpha = 0,
     .visible = true,
     .hitTestable = true},
    {.name = "InvisibleHitTestable",
     .groupAlpha = 1,
     .groupVisible = true,
     .alpha = 1,
     .visible = false,
     .hitTestable = true},
    {.name = "Transparent",
     .groupAlpha = 1,
     .groupVisible = true,
     .alpha = 0,
     .visible = true,
     .hitTestable = false},
    {.name = "InTransparentGroup",
     .groupAlpha = 0,
     .groupVisible = true,
     .alpha = 1,
     .visible = true,
     .hitTestable = true},
    {.name = "InInvisibleGroup",
     .groupAlpha = 1,
     .groupVisible = false,
     .alpha = 1,
     .visible = true,
     .hitTestable = true},
};

INSTANTIATE_TEST_SUITE_P(HitRule, TapByName, testing::ValuesIn(kHitRuleCases), harness::rowName);

// Six objects and a group are put up, and four entries must come back: a full-screen transparent
// button that takes hits, a circle, a rectangle, and their group after its children. Left out are
// the one without a listener, the one off screen, and the transparent one that is not
// hit-testable.
TEST(RunnerTouches, TouchablesAreWhatATapWouldReachFrontToBackInContentUnitsAndPixels) {
  auto options = headlessOptions();
  options.pixelWidth = 1024;  // 0.5 pixels a unit: 2048 x 1536 units
  options.pixelHeight = 768;
  HeadlessPlatform h(options);
  auto& display = h.platform.display;
  // Adds a listener and hands the object back, so that creating it and making it touchable fit in
  // one expression for rectangles, circles and groups alike.
  auto touchable = [](const auto& object) {
    object->addTouchListener([](TouchEvent&) { return true; });
    return object;
  };
  auto panel = touchable(display.newGroup(h.platform.stage.scenes));
  auto back = touchable(display.newRect(panel, 200, 100, 100, 60));
  auto front = touchable(display.newCircle(panel, 400, 300, 50));
  display.newRect(panel, 600, 300, 40, 40);              // no listener
  touchable(display.newRect(panel, -400, 300, 40, 40));  // off screen
  // Created last and directly in the scene layer, it lies in front of the whole panel, which is
  // why it is expected first in spite of its alpha of 0.
  auto invisibleButton = touchable(display.newRect(h.platform.stage.scenes, 1024, 768, 2048, 1536));
  invisibleButton->alpha = 0;
  invisibleButton->isHitTestable = true;
  touchable(display.newRect(h.platform.stage.scenes, 1000, 1000, 10, 10))->alpha = 0;

  auto found = touchables(h.platform);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].object, invisibleButton);
  EXPECT_EQ(found[1].object, front);
  EXPECT_STREQ(found[1].kind, "circle");
  // Content units, the unit of `tap X Y`, and screen pixels beside them.
  EXPECT_DOUBLE_EQ(found[1].x, 400);
  EXPECT_DOUBLE_EQ(found[1].y, 300);
  // A circle reports its bounding box: radius 50 gives 100 units, and at 0.5 pixels a unit that is
  // 50 pixels. Its centre (400, 300) becomes pixel (200, 150) in the same way.
  EXPECT_DOUBLE_EQ(found[1].width, 100);
  EXPECT_DOUBLE_EQ(found[1].pixelX, 200);
  EXPECT_DOUBLE_EQ(found[1].pixelY, 150);
  EXPECT_DOUBLE_EQ(found[1].pixelWidth, 50);
  EXPECT_EQ(found[2].object, back);
  EXPECT_STREQ(found[2].kind, "rect");
  EXPECT_DOUBLE_EQ(found[2].pixelWidth, 50);
  EXPECT_DOUBLE_EQ(found[2].pixelHeight, 30);
  EXPECT_EQ(found[3].object, panel);
  EXPECT_STREQ(found[3].kind, "group");
  // The dispatcher offers a touch in the same order.
  auto targets = h.platform.touches.targetsAt({400, 300});
  // The rectangle `back` is missing here because it spans x 150 to 250 and doesn't cover the
  // point. The panel is there through the circle inside it.
  EXPECT_EQ(targets, (std::vector<ObjectPtr>{invisibleButton, front, panel}));
}

TEST(RunnerTouches, DragMovesEveryFrameAlongTheLine) {
  HeadlessPlatform h;
  // Covers 0 to 1000 in both directions, so the whole drag stays on the object and no touch of it
  // is lost.
  auto pad = h.platform.display.newRect(h.platform.stage.scenes, 500, 500, 1000, 1000);
  TouchLog touches;
  touches.listen(*pad);

  // At 60 frames a second, 100 ms are 6 frames, so x grows by 100 / 6 a frame: 116.67 after the
  // first move and 200 after the sixth. The last move therefore lands on the end point before the
  // release comes.
  ASSERT_TRUE(h.runner.run("drag 100 100 200 300 100").ok);
  ASSERT_EQ(touches.phases.size(), 8u);  // began, 6 moves over 100 ms, ended
  EXPECT_EQ(touches.phases.front(), TouchPhase::Began);
  EXPECT_EQ(touches.phases.back(), TouchPhase::Ended);
  // Runs over what lies between the first and the last touch. The condition adds to i rather than
  // subtracting from the size, since the size is unsigned and would wrap around at zero.
  for (std::size_t i = 1; i + 1 < touches.phases.size(); ++i)
    EXPECT_EQ(touches.phases[i], TouchPhase::Moved);
  EXPECT_DOUBLE_EQ(touches.points[1].x, 100 + 100.0 / 6);
  EXPECT_DOUBLE_EQ(touches.points[6].x, 200);
  EXPECT_DOUBLE_EQ(touches.points[6].y, 300);
}

TEST(RunnerSteps, WaitMovesTheVirtualClock) {
  HeadlessPlatform h;
  ASSERT_TRUE(h.runner.run("wait 1000").ok);
  EXPECT_NEAR(h.platform.runtime.now(), 1000, Runtime::kFrameMs);
  // The total is compared, not a difference, so this also requires that setting up the platform
  // counts no frames.
  EXPECT_EQ(h.platform.runtime.frameCount(), 60);
}

// The alert opens on the key's release alone; opening it on the press as well would put up two.
// Answers are button numbers from 1, so "YES", the second button, gives 2. The answer closes the
// alert, which makes the third line of the script fail.
TEST(RunnerSteps, BackKeyThenAlertAnsweredByTheScript) {
  HeadlessPlatform h;
  std::vector<KeyPhase> phases;
  std::vector<int> answers;
  h.platform.runtime.keys.addListener([&](const KeyEvent& event) {
    phases.push_back(event.phase);
    if (event.keyName == "back" && event.phase == KeyPhase::Up)
      h.platform.system->showAlert(
          {"BACK", "ARE YOU SURE?", {"NO", "YES"}, [&](int button) { answers.push_back(button); }});
    return true;
  });

  RunResult result = h.runner.run("key back\nalert YES\nalert NO");
  EXPECT_EQ(phases, (std::vector<KeyPhase>{KeyPhase::Down, KeyPhase::Up}));
  EXPECT_EQ(answers, std::vector<int>{2});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "line 3: alert: no alert is open");

  // A second run on the same platform opens a new alert. A label the alert lacks is an error that
  // lists the labels it has, and the listener stays in place between runs.
  EXPECT_EQ(h.runner.run("key back\nalert MAYBE").message,
            "line 2: alert: \"MAYBE\": the alert has no such button; it has \"NO\" \"YES\"");
}

TEST(RunnerSteps, ResumeStepFiresTheResumeHandler) {
  HeadlessPlatform h;
  int resumes = 0;
  // Two steps must give two calls, so the handler has to stay registered after it has fired.
  h.platform.system->onResume([&] { ++resumes; });
  ASSERT_TRUE(h.runner.run("resume\nresume").ok);
  EXPECT_EQ(resumes, 2);
}

TEST(RunnerSteps, AddedStepsGetTheirArgumentsAndReportErrorsWithTheLine) {
  HeadlessPlatform h;
  std::vector<StepArgs> seen;
  // The list gives the argument forms a step accepts, the empty string standing for none: this
  // step takes zero arguments or two. The handler returns an error text, or nullopt for success,
  // and the runner puts the line number in front of that text.
  h.runner.addStep("state", {"", "FIELD VALUE"}, [&](const StepArgs& args) -> StepError {
    seen.push_back(args);
    if (args.empty()) return "state: name a field";
    return std::nullopt;
  });
  RunResult result = h.runner.run("state pageCur 3\nwait 10\nstate");
  EXPECT_EQ(seen, (std::vector<StepArgs>{{"pageCur", "3"}, {}}));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "line 3: state: name a field");

  // Emptied so that the last check can show that neither handler is called when the number of
  // arguments fits no form: "sounds x" has one where none is allowed, and "state pageCur" has one
  // where zero or two are.
  seen.clear();
  h.runner.addStep("sounds", {}, [&](const StepArgs& args) -> StepError {
    seen.push_back(args);
    return std::nullopt;
  });
  EXPECT_EQ(h.runner.run("sounds x").message, "line 1: sounds: takes no arguments, not 1 argument");
  EXPECT_EQ(h.runner.run("state pageCur").message,
            "line 1: state: takes no arguments or FIELD VALUE, not 1 argument");
  EXPECT_TRUE(seen.empty());
}

// Shows the back key's alert on every "back" and exits the app on its "YES", as the book does.
void exitOnBackKeyYes(HeadlessPlatform& h) {
  // The press is passed on with false and the release opens the alert. The lambdas keep a
  // reference to the platform, which must outlive its listeners. Button 2 is "YES", counted from
  // 1.
  h.platform.runtime.keys.addListener([&h](const KeyEvent& event) {
    if (event.keyName != "back" || event.phase != KeyPhase::Up) return false;
    h.platform.system->showAlert({"BACK", "ARE YOU SURE?", {"NO", "YES"}, [&h](int button) {
                                    if (button == 2) h.platform.system->exitApp();
                                  }});
    return true;
  });
}

// An exit by the book counts as success but leaves a message, unlike a quit step, which leaves
// none. The unknown step at the end would turn the result into a failure if the runner went on
// after the exit.
TEST(RunnerExit, ScriptStopsWhenTheBookExits) {
  HeadlessPlatform h;
  exitOnBackKeyYes(h);
  RunResult result = h.runner.run("key back\nalert NO\nkey back\nalert YES\nwait 1000\njump");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.message, "line 4: the book exited");
  EXPECT_EQ(h.platform.runtime.frameCount(), 6);  // two for each key, one for each answer
}

TEST(RunnerExit, ExitDuringAWaitOrADragEndsItThatFrame) {
  for (const char* step : {"wait 10000", "drag 0 0 100 100 10000"}) {
    HeadlessPlatform h;
    h.platform.runtime.timers.schedule(500, [&](TimerEvent&) { h.platform.system->exitApp(); });
    RunResult result = h.runner.run(std::string("wait 1\n") + step + "\nwait 10000");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "line 2: the book exited") << step;
    EXPECT_NEAR(h.platform.runtime.now(), 500, 2 * Runtime::kFrameMs) << step;
  }
}

struct SignalCase {
  const char* name;
  int signal;
  const char* message;
};

class RunnerStopSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(RunnerStopSignal, EndsAWaitThatFrameAndStopsTheScript) {
  const int signal = GetParam().signal;
  HeadlessPlatform h;
  // Must be in place before the timer raises the signal, since by default either signal would end
  // the whole test program.
  StopSignals stopSignals;
  // Raised from inside a frame, at virtual time 1000. The wait would last a virtual day, so a
  // clock that stands within one frame of 1000 proves that the runner looks for signals between
  // frames.
  h.platform.runtime.timers.schedule(1000, [signal](TimerEvent&) { std::raise(signal); });
  RunResult result = h.runner.run("wait 86400000\nwait 5");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, std::string("line 1: ") + GetParam().message);
  EXPECT_NEAR(h.platform.runtime.now(), 1000, Runtime::kFrameMs);
  EXPECT_EQ(StopSignals::caught(), signal);
}

TEST_P(RunnerStopSignal, EndsAWindowedRun) {
  const int signal = GetParam().signal;
  auto options = headlessOptions(true);
  options.headless = false;
  Platform platform(options);
  platform.log.setSilenced(true);
  // Where no window can be opened the test is skipped, not failed. This comes before the signal
  // handling is set up, so a skipped test changes nothing about it.
  if (!platform.renderer->ok()) GTEST_SKIP() << "no window can be made here";
  StopSignals stopSignals;
  // The loop must stop after the frame in which the signal came and before a fourth one. Its
  // return value is 0 even so: the signal is not reported as a failure here.
  platform.runtime.addFrameListener([&platform, signal](double) {
    if (platform.runtime.frameCount() == 3) std::raise(signal);
  });
  EXPECT_EQ(runWindowed(platform), 0);
  EXPECT_EQ(platform.runtime.frameCount(), 3);
}

// A run held up inside one step (an image that never finishes loading) never reaches the
// check between frames: the signal still ends it.
TEST(StopSignalsDeathTest, EndARunThatNeverReachesItsNextFrame) {
  // The statement runs in a child process, so its death leaves the tests running. Raising the
  // signal returns, as the tests above rely on, and the empty loop then stands for a step that
  // hangs. The ten seconds are a bound: if nothing ends the child by then, it exits with 0 and the
  // expectation fails.
  EXPECT_EXIT(
      {
        StopSignals stopSignals;
        std::raise(SIGTERM);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
        }
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGTERM), "");
}

TEST(RunnerWindow, ClosingTheBooksWindowEndsTheRunBesideAHiddenWindow) {
  harness::keepGraphicsDriversLoaded();  // a second, hidden window, as the sanitizer build keeps
  auto options = headlessOptions(true);
  options.headless = false;
  Platform platform(options);
  platform.log.setSilenced(true);
  if (!platform.renderer->ok()) GTEST_SKIP() << "no window can be made here";
  platform.runtime.addFrameListener([&platform](double) {
    if (platform.runtime.frameCount() == 3) {
      // SDL posts its general quit event when the last window closes. With the hidden window still
      // open that event would not come, so the loop must react to the window's own close event.
      // The event is queued in frame 3 and has to be handled before a fourth frame runs.
      SDL_Event close{};
      close.type = SDL_WINDOWEVENT;
      close.window.event = SDL_WINDOWEVENT_CLOSE;
      SDL_PushEvent(&close);
    }
    // Past the close without it: end the run rather than wait for ever.
    if (platform.runtime.frameCount() == 30) platform.system->exitApp();
  });
  EXPECT_EQ(runWindowed(platform), 0);
  EXPECT_EQ(platform.runtime.frameCount(), 3);
}

// Used twice: by the in-process tests above and by those that send the signal to the separate
// program at the end.
const SignalCase kSignalCases[] = {
    {.name = "Terminate", .signal = SIGTERM, .message = "stopped by SIGTERM"},
    {.name = "Interrupt", .signal = SIGINT, .message = "stopped by SIGINT"},
};

INSTANTIATE_TEST_SUITE_P(Signals, RunnerStopSignal, testing::ValuesIn(kSignalCases),
                         harness::rowName);

struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  const char* error;  // a part of the error; "" when accepted
};

class ParseCommandLine : public testing::TestWithParam<CommandCase> {};

TEST_P(ParseCommandLine, RejectsWhatItDoesNotUnderstand) {
  const auto& c = GetParam();
  CommandLine command = parseCommandLine(c.args);
  // An accepted command line is compared for equality, because a search for the empty string would
  // also succeed in an unwanted error text.
  if (std::string(c.error).empty()) {
    EXPECT_EQ(command.error, "");
  } else {
    EXPECT_NE(command.error.find(c.error), std::string::npos) << command.error;
  }
}

// BOOK_FIXTURES has to be a string literal, as one row joins it with a path at compile time. The
// size rows sit on both sides of the limit: 16384 a side is accepted and 16385 refused. A --help
// makes the unknown option after it harmless.
const CommandCase kCommandCases[] = {
    {.name = "None", .args = {}, .error = ""},
    {.name = "All",
     .args = {"--headless", "--size", "1920x1080", "--device", "KFTT", "--platform", "android",
              "--dpi", "440", "--assets", BOOK_FIXTURES, "--seed", "7", "--script", "s"},
     .error = ""},
    {.name = "Unknown", .args = {"--fullscreen"}, .error = "unknown option \"--fullscreen\""},
    {.name = "Positional", .args = {"book.script"}, .error = "unknown option \"book.script\""},
    {.name = "MissingValue", .args = {"--headless", "--size"}, .error = "--size needs a value"},
    {.name = "SizeNoX", .args = {"--size", "1024"}, .error = "--size takes WIDTHxHEIGHT"},
    {.name = "SizeZero", .args = {"--size", "0x768"}, .error = "--size takes"},
    {.name = "SizeJunk", .args = {"--size", "1024x768px"}, .error = "--size takes"},
    {.name = "SizeLargest", .args = {"--size", "16384x16384"}, .error = ""},
    {.name = "SizeWiderThanTheRenderer",
     .args = {"--size", "16385x768"},
     .error = "--size takes WIDTHxHEIGHT in pixels, at most 16384 a side, not \"16385x768\""},
    {.name = "SizeTallerThanTheRenderer", .args = {"--size", "1024x99999"}, .error = "16384"},
    {.name = "DpiNegative", .args = {"--dpi", "-3"}, .error = "--dpi takes"},
    {.name = "SeedText", .args = {"--seed", "abc"}, .error = "--seed takes"},
    {.name = "AssetsMissing",
     .args = {"--assets", "/no/such/folder"},
     .error = "--assets: there is no folder \"/no/such/folder\""},
    {.name = "AssetsIsAFile",
     .args = {"--assets", BOOK_FIXTURES "/../CMakeLists.txt"},
     .error = "CMakeLists.txt\" is not a folder"},
    {.name = "ScriptNeedsHeadless",
     .args = {"--script", "s"},
     .error = "--script runs only with --headless"},
    {.name = "Help", .args = {"--help"}, .error = ""},
    {.name = "HelpWinsOverWhatFollows", .args = {"--help", "--fullscreen"}, .error = ""},
};

INSTANTIATE_TEST_SUITE_P(Options, ParseCommandLine, testing::ValuesIn(kCommandCases),
                         harness::rowName);

TEST(ParseCommandLine, HelpAndUsage) {
  EXPECT_TRUE(parseCommandLine({"--help"}).help);
  EXPECT_TRUE(parseCommandLine({"--headless", "--help"}).help);
  EXPECT_FALSE(parseCommandLine({"--headless"}).help);
  // The program's output and its error text are compared with this string exactly as it is, so it
  // has to bring its own final newline.
  EXPECT_TRUE(usage().ends_with('\n'));
  EXPECT_NE(usage().find("--help"), std::string::npos);
}

// Options that are not given keep the caller's value, so the assets folder stays, while the model
// changes from the default to the one given. Both --device and --model set this same field.
TEST(ParseCommandLine, OptionsGoOverTheDefaults) {
  PlatformOptions defaults;
  defaults.assets = "/somewhere/assets";
  defaults.model = "Nook";
  CommandLine command = parseCommandLine({"--device", "KFTT"}, defaults);
  EXPECT_EQ(command.options.assets, "/somewhere/assets");
  EXPECT_EQ(command.options.model, "KFTT");
}

// A folder of its own under the test's temporary folder, removed at the end.
struct TempFolder {
  std::filesystem::path path;
  explicit TempFolder(const std::string& name)
      : path(std::filesystem::path(testing::TempDir()) / name) {
    // Clears what an interrupted earlier run may have left, so that a test starts with an empty
    // folder.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

// Walks through the order of preference by adding folders one at a time. With neither present the
// answer is the folder beside the program, though it doesn't exist; then the source tree's folder
// is found; then the one beside the program wins over it.
TEST(DefaultContentFolder, BesideTheProgramThenInTheSourceTree) {
  TempFolder source("content_source_tree");
  // On Linux this link leads to the running executable, here the test program, so "beside the
  // program" means the test's own build folder.
  auto besideProgram = std::filesystem::canonical("/proc/self/exe").parent_path() / "assets";
  // The test creates this folder and removes it at the end, so it must not start with one that
  // belongs to something else.
  ASSERT_FALSE(std::filesystem::exists(besideProgram));
  EXPECT_EQ(defaultContentFolder(source.path), besideProgram);

  std::filesystem::create_directory(source.path / "assets");
  EXPECT_EQ(defaultContentFolder(source.path), source.path / "assets");

  std::filesystem::create_directory(besideProgram);
  // A shared_ptr given a deleter calls it even when the pointer is null, so this removes the
  // folder on leaving the scope, however the checks turn out. The call removes an empty folder
  // only, which it is.
  std::shared_ptr<void> removeAtEnd(nullptr,
                                    [&](void*) { std::filesystem::remove(besideProgram); });
  EXPECT_EQ(defaultContentFolder(source.path), besideProgram);
}

TEST(ParseCommandLine, FillsThePlatformOptions) {
  CommandLine command =
      parseCommandLine({"--headless", "--size", "1920x1080", "--model", "Nook", "--platform",
                        "android", "--dpi", "440", "--assets", BOOK_FIXTURES, "--seed", "7",
                        "--script", "walk.script", "--store-id", "org.maker.other"});
  ASSERT_EQ(command.error, "");
  const PlatformOptions& o = command.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.pixelWidth, 1920);
  EXPECT_EQ(o.pixelHeight, 1080);
  EXPECT_EQ(o.model, "Nook");
  EXPECT_EQ(o.platformName, "android");
  EXPECT_EQ(o.density, 440);
  EXPECT_EQ(o.assets, BOOK_FIXTURES);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(command.script, std::filesystem::path("walk.script"));
  EXPECT_EQ(o.storeAppId, "org.maker.other");

  EXPECT_FALSE(parseCommandLine({}).options.headless);
  EXPECT_EQ(parseCommandLine({}).options.storeAppId, "");
  EXPECT_FALSE(command.help);
}

// The command line, the platform and the runner, as the program puts them together.
class HeadlessEndToEnd : public testing::Test {
 protected:
  // One fixed folder shared by the tests of this fixture and those derived from it, and kept
  // between runs. Tests therefore need file names of their own.
  std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "runner_end_to_end";

  void SetUp() override { std::filesystem::create_directories(dir); }

  std::filesystem::path write(const std::string& name, const std::string& text) {
    auto file = dir / name;
    // The stream is a temporary that is closed at the end of this statement, so the text is on
    // disk before a runner or another process opens the file.
    std::ofstream(file) << text;
    return file;
  }

  // Runs the script of the command line on a platform, after `build` has put up its objects.
  RunResult runBook(const std::vector<std::string>& args, bool render = false,
                    const std::function<void(Platform&)>& build = {}) {
    CommandLine command = parseCommandLine(args);
    EXPECT_EQ(command.error, "");
    // Rendering and the assets folder are set after parsing and replace what the arguments gave,
    // so tests need not pass them.
    command.options.render = render;
    // Comes before the platform is made, the same order that RenderRig keeps with its first
    // member.
    if (render) harness::keepGraphicsDriversLoaded();
    command.options.assets = BOOK_FIXTURES;
    Platform platform(command.options);
    platform.log.setSilenced(true);
    if (build) build(platform);
    Runner runner(platform);
    // The arguments must contain --script, since the optional is read here without a check.
    return runner.runFile(*command.script);
  }
};

TEST_F(HeadlessEndToEnd, ContentAreaFollowsTheSizeOption) {
  auto script = write("size.script", "quit\n");
  CommandLine command =
      parseCommandLine({"--headless", "--size", "1920x1080", "--script", script.string()});
  command.options.render = false;
  Platform platform(command.options);
  // Consistent with a stage 1536 units high: 1920 * 1536 / 1080 is 2730.67, cut to 2730.
  EXPECT_EQ(platform.stage.contentWidth, 2730);
  EXPECT_EQ(platform.system->deviceInfo().pixelWidth, 1920);
}

TEST_F(HeadlessEndToEnd, ShotWritesWhatTheScreenShows) {
  auto png = dir / "shot.png";
  auto script = write("shot.script", "wait 100\nshot " + png.string() + "\n");
  // 400 x 300 pixels: 2048 x 1536 units, 0.1953 pixels a unit. The red box covers the
  // top-left 200 x 200 units, pixels 0 to 39.
  RunResult result =
      runBook({"--headless", "--size", "400x300", "--script", script.string()}, true,
              [](Platform& platform) {
                auto box = platform.display.newRect(platform.stage.scenes, 100, 100, 200, 200);
                box->fill = Paint::solid({1, 0, 0, 1});
              });
  ASSERT_TRUE(result.ok) << result.message;

  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // In this format the bytes lie in the order red, green, blue, alpha on either byte order, so the
  // checks below can index channels directly. The conversion makes a new surface, which is why the
  // loaded one can be freed before the result is looked at.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 400);
  EXPECT_EQ(rgba->h, 300);
  auto pixel = [&](int x, int y) {
    // Rows are stepped by the pitch, which is in bytes and may be more than 4 times the width.
    return static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
  };
  // Pixel (20, 20) is inside the red box, which ends near pixel 39, and (200, 150) is far outside
  // it. The limits leave room for small differences in drawing.
  EXPECT_GT(pixel(20, 20)[0], 240);
  EXPECT_LT(pixel(20, 20)[1], 15);
  EXPECT_LT(pixel(200, 150)[0], 15);
  SDL_FreeSurface(rgba);
}

TEST_F(HeadlessEndToEnd, ScriptRunsToItsEnd) {
  auto script = write("walk.script", "# start\nwait 500\ntap 10 10\nkey back\nquit\n");
  RunResult result = runBook({"--headless", "--script", script.string()});
  EXPECT_TRUE(result.ok) << result.message;
}

TEST_F(HeadlessEndToEnd, FailingScriptNamesItsFileAndLine) {
  auto script = write("bad.script", "wait 500\n\nwiat 3\n");
  RunResult result = runBook({"--headless", "--script", script.string()});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, script.string() + " line 3: unknown step \"wiat\"");
}

TEST_F(HeadlessEndToEnd, MissingScriptIsReported) {
  RunResult result =
      runBook({"--headless", "--size", "1920x1080", "--script", (dir / "none.script").string()});
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("cannot read the script"), std::string::npos);
}

TEST_F(HeadlessEndToEnd, ScriptThatIsNotARegularFileIsRefused) {
  // A folder has no text to read, and /dev/zero would supply bytes without end or newline. Both
  // exist, so the message differs from the one for a missing script.
  for (const std::filesystem::path& script : {dir, std::filesystem::path("/dev/zero")}) {
    RunResult result = runBook({"--headless", "--script", script.string()});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "the script \"" + script.string() + "\" is not a regular file");
  }
}

TEST_F(HeadlessEndToEnd, ShotReportsTheRenderersOwnError) {
  harness::keepGraphicsDriversLoaded();
  auto options = headlessOptions(true);
  // Set directly, because the parser would refuse this width before a renderer was tried. Making
  // the platform still succeeds, and the renderer's failure surfaces in the shot step.
  options.pixelWidth = kMaxScreenPixels + 1;  // past what the command line lets through
  options.pixelHeight = 100;
  Platform platform(options);
  platform.log.setSilenced(true);
  Runner runner(platform);
  RunResult result = runner.run("shot " + (dir / "too_wide.png").string());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message.find("line 1: shot: the renderer did not start: "), 0u)
      << result.message;
  // The reason itself may vary between machines, so it is enough that some text follows the fixed
  // beginning.
  EXPECT_GT(result.message.size(),
            std::string("line 1: shot: the renderer did not start: ").size());
}

using harness::BookProgram;

class BookProgramRun : public HeadlessEndToEnd {
 protected:
  std::string out, errors;

  // Runs the program to its end: its exit status, or 128 + the signal that ended it.
  int run(const std::vector<std::string>& args) {
    // The error file is named after the running test, which keeps the tests' outputs apart in the
    // shared folder.
    BookProgram program(BOOK_BINARY, args, dir / (name() + ".errors"));
    return BookProgram::exitStatus(program.finish(out, errors));
  }
  std::string name() const { return testing::UnitTest::GetInstance()->current_test_info()->name(); }
};

TEST_F(BookProgramRun, HelpPrintsTheUsageAndSucceeds) {
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_EQ(out, usage());
  EXPECT_EQ(errors, "");
}

// Here the usage goes to the error stream and the status is 2, while a requested --help prints it
// to standard output with 0. A script that fails while running gives 1.
TEST_F(BookProgramRun, UnknownOptionPrintsTheUsageAndFails) {
  EXPECT_EQ(run({"--headless", "--fullscreen"}), 2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(errors, "book: unknown option \"--fullscreen\"\n" + usage());
}

TEST_F(BookProgramRun, MissingContentFolderIsRefused) {
  EXPECT_EQ(run({"--headless", "--assets", (dir / "none").string()}), 2);
  EXPECT_EQ(errors.find("book: --assets: there is no folder \"" + (dir / "none").string() + "\"\n"),
            0u)
      << errors;
}

// Under the sanitizers this also shows that a run that rendered reports no leak of the
// graphics drivers.
TEST_F(BookProgramRun, BackKeyYesExitsTheBookAndEndsTheScript) {
  auto png = dir / "before_exit.png";
  auto script = write("exit.script", "wait 500\nshot " + png.string() +
                                         "\nkey back\nalert YES # leaves from the home page\n"
                                         "wait 1000\ntap nothing\n");
  EXPECT_EQ(run({"--headless", "--size", "320x240", "--script", script.string()}), 0) << errors;
  EXPECT_EQ(out, "book: " + script.string() + " line 4: the book exited\n");
  EXPECT_TRUE(std::filesystem::exists(png));
}

TEST_F(BookProgramRun, FailingStepEndsTheRunWithItsLine) {
  auto script = write("fail.script", "wait 10\ntap 10 # one number\n");
  EXPECT_EQ(run({"--headless", "--script", script.string()}), 1);
  EXPECT_NE(
      errors.find("book: " + script.string() +
                  " line 2: tap: no object named \"10\" is on screen (tap takes X Y or NAME)\n"),
      std::string::npos)
      << errors;
}

// The base already derives from testing::Test, so the parameter comes from the interface alone;
// TestWithParam would bring in a second Test base.
class BookProgramSignal : public BookProgramRun, public testing::WithParamInterface<SignalCase> {};

TEST_P(BookProgramSignal, EndsAHeadlessRunByTheSignal) {
  std::string days;
  // A thousand virtual days of waiting, because a headless run goes through virtual time faster
  // than the clock on the wall and might otherwise finish before the signal arrives.
  for (int i = 0; i < 1000; ++i) days += "wait 86400000\n";
  auto script = write(std::string(GetParam().name) + ".script", "state\n" + days);
  // The files are named after the row and not with name(), because the name of a parameterised
  // test contains a slash, which would be read as a folder.
  BookProgram program(BOOK_BINARY, {"--headless", "--script", script.string()},
                      dir / (std::string(GetParam().name) + ".errors"));
  // Reading the output of the first step shows that the script has started before the signal is
  // sent. A search backwards from position 0 can match only there, so this tests how the line
  // begins.
  EXPECT_EQ(program.readLine().rfind("state page=", 0), 0u);  // it runs the script now
  program.signal(GetParam().signal);
  int status = program.finish(out, errors);
  // The process has to die by the signal itself and not exit with a number, so that whoever
  // started it sees the true cause. The check comes first because the signal number has a meaning
  // only in that case.
  ASSERT_TRUE(WIFSIGNALED(status)) << status << errors;
  EXPECT_EQ(WTERMSIG(status), GetParam().signal);
  // The signal may come while the first step is ending or during the wait.
  EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Signals, BookProgramSignal, testing::ValuesIn(kSignalCases),
                         harness::rowName);

}  // namespace
}  // namespace platform
