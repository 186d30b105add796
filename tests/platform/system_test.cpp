/*
 * Checks the device-facing services of the platform: calls recorded and alerts answered by script,
 * the desktop version's resume and exit handling, screen measurements, and which services a
 * headless or windowed platform gets. Tests of the scripted system act on it directly, then call
 * frame() on the runtime, because alert answers and resumes reach their handlers only when a frame
 * runs. The screen cases and the seed test instead vary the options a platform is built from and
 * compare what comes out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/headless_platform.hpp"
#include "harness/row_names.hpp"
#include "platform/runtime/bounded_record.hpp"
#include "platform/system/desktop_system.hpp"
#include "platform/system/scripted_system.hpp"

namespace platform {
namespace {

using harness::headlessOptions;
using harness::HeadlessPlatform;

// The handler keeps a reference to the answers vector, so that vector must outlive any frame that
// may still deliver an answer. Buttons are numbered from 1 in the order listed: "NO" gives 1 and
// "YES" gives 2.
Alert question(std::vector<int>& answers, std::string title = "BACK") {
  return {std::move(title), "ARE YOU SURE?", {"NO", "YES"}, [&answers](int button) {
            answers.push_back(button);
          }};
}

TEST(ScriptedSystem, RecordsEveryCallInOrderWithItsTime) {
  HeadlessPlatform h;
  auto& system = h.system();
  system.setStatusBarHidden(true);
  h.wait(100);
  system.setScreenSleep(false);
  std::vector<int> answers;
  system.showAlert(question(answers));
  EXPECT_FALSE(system.showStorePopup("id123", {"google", "amazon"}));
  system.exitApp();

  const auto& calls = system.calls();
  // Stops the test here on a wrong count, since the lines below index up to calls[4].
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].what, "statusBar");
  EXPECT_EQ(calls[0].args, std::vector<std::string>{"true"});
  EXPECT_EQ(calls[0].time, 0);
  EXPECT_EQ(calls[1].what, "screenSleep");
  EXPECT_EQ(calls[1].args, std::vector<std::string>{"false"});
  // Nothing moves the virtual clock after the wait, so the time now is still the time at which
  // this call was recorded.
  EXPECT_EQ(calls[1].time, h.platform.runtime.now());
  EXPECT_EQ(calls[2].what, "alert");
  EXPECT_EQ(calls[2].args, (std::vector<std::string>{"BACK", "ARE YOU SURE?", "NO", "YES"}));
  EXPECT_EQ(calls[3].what, "storePopup");
  EXPECT_EQ(calls[3].args, (std::vector<std::string>{"id123", "google", "amazon"}));
  EXPECT_EQ(calls[4].what, "exit");
  EXPECT_TRUE(system.exitRequested());
  EXPECT_EQ(system.calls("alert").size(), 1u);
}

TEST(ScriptedSystem, ItsRecordKeepsTheLatestCallsWithinALimit) {
  HeadlessPlatform h;
  auto& system = h.system();
  // Runs one time more than the limit, so with the status bar call after it the record has been
  // given two calls too many. The oldest must make way, while the newest stays at the back.
  for (std::size_t i = 0; i <= kRecordLimit; ++i) system.setScreenSleep(i % 2 == 0);
  system.setStatusBarHidden(true);
  EXPECT_LE(system.calls().size(), kRecordLimit);
  EXPECT_EQ(system.calls().back().what, "statusBar");
}

TEST(ScriptedSystem, AlertAnswerArrivesOnTheNextFrame) {
  HeadlessPlatform h;
  auto& system = h.system();
  std::vector<int> answers;
  system.showAlert(question(answers));
  ASSERT_TRUE(system.alertOpen());

  EXPECT_EQ(system.answerAlert("YES"), std::nullopt);
  EXPECT_FALSE(system.alertOpen());
  // The alert closes and the answer is recorded at once, but the handler has not run yet. Game
  // code therefore never gets the answer from inside answerAlert.
  EXPECT_TRUE(answers.empty());
  h.platform.runtime.frame();
  EXPECT_EQ(answers, std::vector<int>{2});
  EXPECT_EQ(system.calls("answer").back().args, std::vector<std::string>{"YES"});
}

TEST(ScriptedSystem, NewestAlertIsAnsweredFirst) {
  HeadlessPlatform h;
  auto& system = h.system();
  std::vector<int> first, second;
  system.showAlert(question(first, "BACK"));
  system.showAlert(question(second, "EXIT"));
  EXPECT_EQ(system.openAlert()->title, "EXIT");
  // Open alerts behave as a stack: answering "EXIT" uncovers "BACK", which was shown earlier and
  // is still waiting. One frame then delivers both answers, each to its own handler.
  EXPECT_EQ(system.answerAlert("NO"), std::nullopt);
  EXPECT_EQ(system.openAlert()->title, "BACK");
  EXPECT_EQ(system.answerAlert("YES"), std::nullopt);
  h.platform.runtime.frame();
  EXPECT_EQ(first, std::vector<int>{2});
  EXPECT_EQ(second, std::vector<int>{1});
}

TEST(ScriptedSystem, AnsweringWithoutAlertOrWithAnUnknownButtonFails) {
  HeadlessPlatform h;
  auto& system = h.system();
  EXPECT_EQ(system.answerAlert("YES"), "no alert is open");

  std::vector<int> answers;
  system.showAlert(question(answers));
  auto error = system.answerAlert("MAYBE");
  ASSERT_TRUE(error);
  // The error lists the buttons the alert does have, so a script with a wrong label can be
  // corrected from the message alone.
  EXPECT_EQ(*error, "the alert has no such button; it has \"NO\" \"YES\"");
  EXPECT_TRUE(system.alertOpen());
  // A frame is run to show that the refused answer left nothing queued for the handler.
  h.platform.runtime.frame();
  EXPECT_TRUE(answers.empty());
}

TEST(ScriptedSystem, ResumeRunsTheHandlerOnTheNextFrame) {
  HeadlessPlatform h;
  auto& system = h.system();
  system.resume();  // no handler yet: nothing happens
  h.platform.runtime.frame();

  int resumes = 0;
  system.onResume([&] { ++resumes; });
  system.resume();
  EXPECT_EQ(resumes, 0);
  h.platform.runtime.frame();
  EXPECT_EQ(resumes, 1);
}

TEST(DesktopSystem, ExitStorePopupStatusBarAndResumeAfterMinimising) {
  Runtime runtime(ClockKind::Virtual);
  Log log;
  // Silencing does not stop the capture: the store popup's id is still counted in the log below.
  log.setSilenced(true);
  log.startCapture();
  DesktopSystem system(runtime, log, DeviceInfo{.model = "Kindle Fire", .density = 170});
  EXPECT_EQ(system.deviceInfo().model, "Kindle Fire");

  EXPECT_FALSE(system.showStorePopup("id123", {"amazon"}));
  EXPECT_EQ(log.count("id123"), 1);
  system.setStatusBarHidden(true);
  EXPECT_TRUE(system.statusBarHidden());

  int resumes = 0;
  system.onResume([&] { ++resumes; });
  // A restore counts as a resume only if a minimise came before it, and each minimise is good for
  // one resume. That is why the second restore further down leaves the count at 1.
  system.windowRestored();  // restored from maximised: not a resume
  runtime.frame();
  EXPECT_EQ(resumes, 0);
  system.windowMinimized();
  system.windowRestored();
  EXPECT_EQ(resumes, 0);
  runtime.frame();
  EXPECT_EQ(resumes, 1);
  system.windowRestored();
  runtime.frame();
  EXPECT_EQ(resumes, 1);

  EXPECT_FALSE(system.exitRequested());
  system.exitApp();
  EXPECT_TRUE(system.exitRequested());
}

// Sizes go in as width and height in either orientation, and the device reports the long side
// first. The content width is 1536 times long side over short side, rounded down: 1920 by 1080
// gives 2730.67, so 2730.
struct ScreenCase {
  const char* name;
  int width;  // as given
  int height;
  int longSide;
  int shortSide;
  double contentWidth;
};

class PlatformScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(PlatformScreen, ContentAreaIs1536HighAndKeepsTheAspectRatio) {
  const auto& c = GetParam();
  auto options = headlessOptions();
  options.pixelWidth = c.width;
  options.pixelHeight = c.height;
  options.model = "iPad";
  options.platformName = "ios";
  options.density = 264;
  HeadlessPlatform h(options);
  // The content height is the same for all cases; only the width follows the shape of the screen.
  EXPECT_EQ(h.platform.stage.contentHeight, 1536);
  EXPECT_EQ(h.platform.stage.contentWidth, c.contentWidth);
  const DeviceInfo& info = h.platform.system->deviceInfo();
  EXPECT_EQ(info.pixelWidth, c.longSide);
  EXPECT_EQ(info.pixelHeight, c.shortSide);
  EXPECT_EQ(info.model, "iPad");
  EXPECT_EQ(info.platformName, "ios");
  EXPECT_EQ(info.density, 264);
}

const ScreenCase kScreenCases[] = {
    {.name = "Ipad",
     .width = 2048,
     .height = 1536,
     .longSide = 2048,
     .shortSide = 1536,
     .contentWidth = 2048},
    {.name = "Portrait",
     .width = 768,
     .height = 1024,
     .longSide = 1024,
     .shortSide = 768,
     .contentWidth = 2048},
    {.name = "Phone16by9",
     .width = 1920,
     .height = 1080,
     .longSide = 1920,
     .shortSide = 1080,
     .contentWidth = 2730},
    {.name = "IpadPro",
     .width = 2732,
     .height = 2048,
     .longSide = 2732,
     .shortSide = 2048,
     .contentWidth = 2049},
    {.name = "Square",
     .width = 600,
     .height = 600,
     .longSide = 600,
     .shortSide = 600,
     .contentWidth = 1536},
};

INSTANTIATE_TEST_SUITE_P(Screens, PlatformScreen, testing::ValuesIn(kScreenCases),
                         harness::rowName);

TEST(PlatformServices, HeadlessIsVirtualAndScriptedWindowedIsRealAndDesktop) {
  HeadlessPlatform headless;
  EXPECT_EQ(headless.platform.runtime.clockKind(), ClockKind::Virtual);
  EXPECT_NE(dynamic_cast<ScriptedSystem*>(headless.platform.system.get()), nullptr);
  EXPECT_EQ(headless.platform.renderer, nullptr);
  EXPECT_NE(headless.platform.scenes, nullptr);
  ASSERT_NE(headless.platform.audio, nullptr);
  EXPECT_EQ(headless.platform.audio->channelCount(), 128);

  auto options = headlessOptions();
  // Only this flag differs from the headless options, so it alone decides between the virtual and
  // real clocks and between the scripted and desktop systems.
  options.headless = false;
  Platform windowed(options);
  EXPECT_EQ(windowed.runtime.clockKind(), ClockKind::Real);
  EXPECT_NE(dynamic_cast<DesktopSystem*>(windowed.system.get()), nullptr);
}

TEST(PlatformServices, HarnessSeesTheMixerRecordAndTheLog) {
  HeadlessPlatform h;
  auto sound = h.platform.audio->loadSound("audio/none.wav");
  int channel = h.platform.audio->play(sound, {});
  // Must hold before back() is called, which is undefined on an empty container.
  ASSERT_FALSE(h.mixer().empty());
  EXPECT_EQ(h.mixer().back().what, "play");
  EXPECT_EQ(h.mixer().back().channel, channel);
  EXPECT_FALSE(h.log().empty());
}

TEST(PlatformServices, RandomIsSeededFromTheOptions) {
  auto options = headlessOptions();
  options.seed = 42;
  HeadlessPlatform a(options), b(options);
  options.seed = 43;
  HeadlessPlatform c(options);
  std::vector<int> fromA, fromB, fromC;
  // Draws from the three platforms are interleaved, so equal sequences from a and b also show that
  // each runtime keeps its own generator. With a shared one, they would take alternate numbers and
  // differ.
  for (int i = 0; i < 8; ++i) {
    fromA.push_back(a.platform.runtime.random.between(0, 1000000));
    fromB.push_back(b.platform.runtime.random.between(0, 1000000));
    fromC.push_back(c.platform.runtime.random.between(0, 1000000));
  }
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromC);
}

}  // namespace
}  // namespace platform
