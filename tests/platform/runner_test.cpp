#include "platform/runner/runner.hpp"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "harness/graphics_drivers.hpp"
#include "harness/headless_platform.hpp"
#include "platform/display/shapes.hpp"
#include "platform/runner/command_line.hpp"
#include "platform/runner/script.hpp"

namespace platform {
namespace {

using harness::headlessOptions;
using harness::HeadlessPlatform;

TEST(ParseScript, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
  auto lines = parseScript("# a walk\n\nwait 300\n   tap  10 20\r\n  # indented comment\nquit");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].number, 3);
  EXPECT_EQ(lines[0].step, "wait");
  EXPECT_EQ(lines[0].args, std::vector<std::string>{"300"});
  EXPECT_EQ(lines[1].number, 4);
  EXPECT_EQ(lines[1].args, (std::vector<std::string>{"10", "20"}));
  EXPECT_EQ(lines[2].number, 6);
  EXPECT_TRUE(lines[2].args.empty());
}

struct ScriptCase {
  const char* name;
  const char* script;
  bool ok;
  const char* message;  // a part of the message; "" when it ran to its end
};

class RunScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(RunScript, RunsToItsEndOrStopsNamingTheLine) {
  const auto& c = GetParam();
  HeadlessPlatform h;
  h.platform.display.newRect(h.platform.stage.scenes, 100, 100, 50, 50)->name = "box";
  RunResult result = h.runner.run(c.script);
  EXPECT_EQ(result.ok, c.ok) << result.message;
  EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
  if (c.ok) {
    EXPECT_TRUE(result.message.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RunScript,
    testing::Values(
        ScriptCase{"Wait", "wait 100\nwait 0.5", true, ""},
        ScriptCase{"TapPoint", "tap 10 20", true, ""}, ScriptCase{"TapName", "tap box", true, ""},
        ScriptCase{"Drag", "drag 0 0 100 100 200", true, ""},
        ScriptCase{"DragNoTime", "drag 0 0 100 100 0", true, ""},
        ScriptCase{"KeyBack", "key back", true, ""}, ScriptCase{"Resume", "resume", true, ""},
        ScriptCase{"QuitStopsTheRun", "wait 1\nquit\njump", true, ""},
        ScriptCase{"UnknownStep", "wait 1\n\njump 3", false, "line 3: unknown step \"jump\""},
        ScriptCase{"WaitNotANumber", "wait soon", false, "line 1: wait: \"soon\" is not a number"},
        ScriptCase{"WaitNegative", "wait -5", false, "line 1: wait:"},
        ScriptCase{"WaitMissingTime", "# c\nwait", false, "line 2: wait: takes 1 argument"},
        ScriptCase{"WaitTrailingJunk", "wait 10ms", false, "line 1: wait: \"10ms\""},
        ScriptCase{"TapThreeArguments", "tap 1 2 3", false, "line 1: tap: takes X Y or NAME"},
        ScriptCase{"TapBadPoint", "tap 1 y", false, "line 1: tap: \"y\" is not a number"},
        ScriptCase{"TapNoSuchObject", "tap nothing", false,
                   "line 1: tap: no object named \"nothing\" is on screen"},
        ScriptCase{"DragTooFew", "drag 1 2 3 4", false, "line 1: drag: takes 5 arguments"},
        ScriptCase{"DragNegativeTime", "drag 1 2 3 4 -1", false, "line 1: drag:"},
        ScriptCase{"UnknownKey", "key space", false, "line 1: key: unknown key \"space\""},
        ScriptCase{"ShotWithoutRenderer", "shot out.png", false, "line 1: shot:"},
        ScriptCase{"ShotWithoutFile", "shot", false, "line 1: shot: takes 1 argument"},
        ScriptCase{"AlertNoneOpen", "alert YES", false, "line 1: alert: no alert is open"},
        ScriptCase{"ResumeWithArgument", "resume now", false, "line 1: resume: takes 0"},
        ScriptCase{"QuitWithArgument", "quit now", false, "line 1: quit: takes 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the phases and points of the touches that reach an object.
struct TouchLog {
  std::vector<TouchPhase> phases;
  std::vector<Point> points;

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
  long long before = h.platform.runtime.frameCount();

  ASSERT_TRUE(h.runner.run("tap button").ok);
  EXPECT_EQ(touches.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
  EXPECT_DOUBLE_EQ(touches.points[0].x, 300);
  EXPECT_DOUBLE_EQ(touches.points[0].y, 200);
  EXPECT_EQ(h.platform.runtime.frameCount(), before + 2);
}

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
  shown->toBack();
  TouchLog touches;
  touches.listen(*shown);
  EXPECT_TRUE(h.runner.run("tap item").ok);
  EXPECT_EQ(touches.phases.size(), 2u);
}

TEST(RunnerTouches, DragMovesEveryFrameAlongTheLine) {
  HeadlessPlatform h;
  auto pad = h.platform.display.newRect(h.platform.stage.scenes, 500, 500, 1000, 1000);
  TouchLog touches;
  touches.listen(*pad);

  ASSERT_TRUE(h.runner.run("drag 100 100 200 300 100").ok);
  ASSERT_EQ(touches.phases.size(), 8u);  // began, 6 moves over 100 ms, ended
  EXPECT_EQ(touches.phases.front(), TouchPhase::Began);
  EXPECT_EQ(touches.phases.back(), TouchPhase::Ended);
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
  EXPECT_EQ(h.platform.runtime.frameCount(), 60);
}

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
}

TEST(RunnerSteps, ResumeStepFiresTheResumeHandler) {
  HeadlessPlatform h;
  int resumes = 0;
  h.platform.system->onResume([&] { ++resumes; });
  ASSERT_TRUE(h.runner.run("resume\nresume").ok);
  EXPECT_EQ(resumes, 2);
}

TEST(RunnerSteps, AddedStepsGetTheirArgumentsAndReportErrorsWithTheLine) {
  HeadlessPlatform h;
  std::vector<StepArgs> seen;
  h.runner.addStep("state", [&](const StepArgs& args) -> StepError {
    seen.push_back(args);
    if (args.empty()) return "state: name a field";
    return std::nullopt;
  });
  RunResult result = h.runner.run("state pageCur 3\nwait 10\nstate");
  EXPECT_EQ(seen, (std::vector<StepArgs>{{"pageCur", "3"}, {}}));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "line 3: state: name a field");
}

struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  const char* error;  // a part of the error; "" when accepted
};

class ParseCommandLine : public testing::TestWithParam<CommandCase> {};

TEST_P(ParseCommandLine, RejectsWhatItDoesNotUnderstand) {
  const auto& c = GetParam();
  CommandLine command = parseCommandLine(c.args);
  if (std::string(c.error).empty()) {
    EXPECT_EQ(command.error, "");
  } else {
    EXPECT_NE(command.error.find(c.error), std::string::npos) << command.error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, ParseCommandLine,
    testing::Values(
        CommandCase{"None", {}, ""},
        CommandCase{"All",
                    {"--headless", "--size", "1920x1080", "--device", "KFTT", "--platform",
                     "android", "--dpi", "440", "--assets", "a", "--seed", "7", "--script", "s"},
                    ""},
        CommandCase{"Unknown", {"--fullscreen"}, "unknown option \"--fullscreen\""},
        CommandCase{"Positional", {"book.script"}, "unknown option \"book.script\""},
        CommandCase{"MissingValue", {"--headless", "--size"}, "--size needs a value"},
        CommandCase{"SizeNoX", {"--size", "1024"}, "--size takes WIDTHxHEIGHT"},
        CommandCase{"SizeZero", {"--size", "0x768"}, "--size takes"},
        CommandCase{"SizeJunk", {"--size", "1024x768px"}, "--size takes"},
        CommandCase{"DpiNegative", {"--dpi", "-3"}, "--dpi takes"},
        CommandCase{"SeedText", {"--seed", "abc"}, "--seed takes"},
        CommandCase{
            "ScriptNeedsHeadless", {"--script", "s"}, "--script runs only with --headless"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseCommandLine, FillsThePlatformOptions) {
  CommandLine command = parseCommandLine({"--headless", "--size", "1920x1080", "--model", "Nook",
                                          "--platform", "android", "--dpi", "440", "--assets",
                                          "other", "--seed", "7", "--script", "walk.script"});
  ASSERT_EQ(command.error, "");
  const PlatformOptions& o = command.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.pixelWidth, 1920);
  EXPECT_EQ(o.pixelHeight, 1080);
  EXPECT_EQ(o.model, "Nook");
  EXPECT_EQ(o.platformName, "android");
  EXPECT_EQ(o.density, 440);
  EXPECT_EQ(o.assets, "other");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(command.script, std::filesystem::path("walk.script"));

  EXPECT_FALSE(parseCommandLine({}).options.headless);
}

// The command line, the platform and the runner, as the program puts them together.
class HeadlessEndToEnd : public testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "runner_end_to_end";

  void SetUp() override { std::filesystem::create_directories(dir); }

  std::filesystem::path write(const std::string& name, const std::string& text) {
    auto file = dir / name;
    std::ofstream(file) << text;
    return file;
  }

  // Runs the script of the command line on a platform, after `build` has put up its objects.
  RunResult runBook(const std::vector<std::string>& args, bool render = false,
                    const std::function<void(Platform&)>& build = {}) {
    CommandLine command = parseCommandLine(args);
    EXPECT_EQ(command.error, "");
    command.options.render = render;
    if (render) harness::keepGraphicsDriversLoaded();
    command.options.assets = BOOK_FIXTURES;
    Platform platform(command.options);
    platform.log.setSilenced(true);
    if (build) build(platform);
    Runner runner(platform);
    return runner.runFile(*command.script);
  }
};

TEST_F(HeadlessEndToEnd, ContentAreaFollowsTheSizeOption) {
  auto script = write("size.script", "quit\n");
  CommandLine command =
      parseCommandLine({"--headless", "--size", "1920x1080", "--script", script.string()});
  command.options.render = false;
  Platform platform(command.options);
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
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 400);
  EXPECT_EQ(rgba->h, 300);
  auto pixel = [&](int x, int y) {
    return static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
  };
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

}  // namespace
}  // namespace platform
