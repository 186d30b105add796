// The page-turn effects driven frame by frame with a scripted tether x, over the simulated
// mixer with one page sound looping on channel 2 at volume 1, so the channel's volume is the
// last fadeLocal factor.
#include "framework/scenetran.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "audiolist_fixture.hpp"
#include "harness/headless_platform.hpp"
#include "platform/audio/audio.hpp"
#include "platform/render/page_curl.hpp"
#include "platform/render/renderer.hpp"
#include "platform/system/system.hpp"

namespace book {
namespace {

constexpr int kPageChannel = 2;

// A content root with the page sound that loops and the curl's sound.
fs::path soundRoot() {
  // The process id and the test name keep the folders of tests running at the same time apart.
  // current_test_info is null outside a running test, so this may only be called from within one,
  // as the fixture's member initialiser does.
  fs::path root =
      fs::temp_directory_path() / ("scenetran_" + std::to_string(::getpid()) + "_" +
                                   testing::UnitTest::GetInstance()->current_test_info()->name());
  writeSound(root / "audio/pg9_crickets.ogg", 60000);
  writeSound(root / "audio/page_curl.wav", 500);
  return root;
}

platform::PlatformOptions optionsAt(const fs::path& root) {
  platform::PlatformOptions options = harness::headlessOptions();
  options.assets = root;
  return options;
}

// What one frame leaves behind on the fade screen, the page channel and the capture, and whether
// an effect is still on.
struct Sample {
  double fade = 0;
  double volume = 0;
  bool captureGone = false;
  double u = 0, angle = 0;
  double captureAlpha = 0;
  double topRightX = 0, topRightY = 0, bottomRightX = 0, bottomRightY = 0;
  bool running = false;
};

class ScenetranTest : public testing::Test {
 protected:
  // Members are built in the order they are declared, and later ones rely on earlier ones: the
  // sound files are written before the platform gets the folder as its assets, and the device is
  // computed before the capture takes its size from it.
  fs::path root = soundRoot();
  harness::HeadlessPlatform h{optionsAt(root)};
  platform::Runtime& runtime = h.platform.runtime;
  Gal gal{runtime};
  Device device = computeDevice(h.platform.system->deviceInfo(), h.platform.screen, h.platform.log);
  Animpresets animpresets{runtime, gal, h.platform.log};
  Audiolist sounds{h.platform, gal, device};
  Scenetran scenetran{h.platform, gal, device, animpresets, sounds};
  platform::GroupPtr outgoing = h.platform.display.newGroup(h.platform.stage.scenes);
  platform::GroupPtr incoming = h.platform.display.newGroup(h.platform.stage.scenes);
  platform::ObjectPtr capture = newCapture();

  void SetUp() override {
    gal.scChange = true;
    // The loop must be playing before a turn starts, since the tests read the fading from its
    // channel's volume.
    sounds.create({.list = "global"});
    sounds.create({.list = "p_9"});
    sounds.play({.name = "crickets", .channel = kPageChannel, .loop = true});
  }
  void TearDown() override {
    // The error_code overload does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Gives the image the size of the screen and centres it on the top layer. Only the display size
  // follows the screen; the pixel buffer is just 4 by 3.
  platform::ObjectPtr newCapture() {
    auto image = std::make_shared<platform::Image>("", device.screenWidth, device.screenHeight);
    image->pixels = std::make_shared<platform::PixelImage>(4, 3);
    return platform::place<platform::DisplayObject>(h.platform.stage.top, image,
                                                    device.screenCenterX, device.screenCenterY);
  }

  // create takes no flag as an argument, so turnFlag has to be set in gal before the call.
  void turn(TurnFlag flag) {
    gal.turnFlag = flag;
    scenetran.create({.obj = capture, .tether = outgoing});
  }

  // x is set before the frame runs, so the effect reacts to the new value and the sample shows the
  // result. The fixture's pointer keeps the capture readable after it has left the stage.
  Sample frame(const platform::GroupPtr& view, double x) {
    view->x = x;
    runtime.frame();
    Sample s;
    s.fade = scenetran.fadeScreen()->alpha;
    s.volume = h.platform.audio->volume(kPageChannel);
    s.captureGone = capture->removed();
    // at would throw for a missing key, so a capture without these parameters reads as u 1 and
    // angle 0.
    s.u = capture->effectParams.count("u") ? capture->effectParams.at("u") : 1;
    s.angle = capture->effectParams.count("angle") ? capture->effectParams.at("angle") : 0;
    s.captureAlpha = capture->alpha;
    s.topRightX = capture->get(platform::Prop::Corner4X);
    s.topRightY = capture->get(platform::Prop::Corner4Y);
    s.bottomRightX = capture->get(platform::Prop::Corner3X);
    s.bottomRightY = capture->get(platform::Prop::Corner3Y);
    s.running = scenetran.running() != Scenetran::Effect::None;
    return s;
  }

  // The outgoing half with its x per frame, then `amend` and the incoming half.
  std::vector<Sample> run(const std::vector<double>& out, const std::vector<double>& in) {
    std::vector<Sample> samples;
    for (double x : out) samples.push_back(frame(outgoing, x));
    // From here on the incoming page is the tether and its x drives the effect. With an empty `in`
    // the run stops right after this handover, with the turn unfinished.
    scenetran.amend(incoming);
    for (double x : in) samples.push_back(frame(incoming, x));
    return samples;
  }

  int played(const std::string& sound) const {
    // Matches part of the sound's name, so `page_curl` is found whatever folder or extension the
    // record carries.
    return static_cast<int>(std::count_if(h.mixer().begin(), h.mixer().end(), [&](const auto& r) {
      return r.what == "play" && r.sound.find(sound) != std::string::npos;
    }));
  }
  int mixerCount(const std::string& what) const {
    return static_cast<int>(std::count_if(h.mixer().begin(), h.mixer().end(),
                                          [&](const auto& r) { return r.what == what; }));
  }

  // Field is a pointer to a member of Sample, so one helper serves every numeric series.
  // captureGone has a helper of its own because the values here are returned as double.
  template <typename Field>
  static std::vector<double> column(const std::vector<Sample>& samples, Field field) {
    std::vector<double> values;
    for (const Sample& s : samples) values.push_back(s.*field);
    return values;
  }
  static std::vector<bool> gone(const std::vector<Sample>& samples) {
    std::vector<bool> values;
    for (const Sample& s : samples) values.push_back(s.captureGone);
    return values;
  }
};

using Values = std::vector<double>;

// Frame by frame, each value within a rounding error of the one expected.
void expectFrames(const Values& actual, const Values& expected) {
  // A mismatch leaves this helper before the loop could index past the shorter list, but the
  // calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-9) << "frame " << i;
}

TEST_F(ScenetranTest, BlackFadesThroughTheColourAndTakesPageSoundsToSilence) {
  turn(TurnFlag::Black);
  auto& top = *h.platform.stage.top;
  // The colour has to lie above the capture, or it could not hide the old page.
  EXPECT_GT(top.indexOf(scenetran.fadeScreen().get()), top.indexOf(capture.get()));
  const auto samples = run({0.25, 0.5, 1}, {0.5, 0.005});
  // The fade equals x in both halves, until 0.005 counts as the end of the turn and gives 0.
  expectFrames(column(samples, &Sample::fade), Values{0.25, 0.5, 1, 0.5, 0});
  // The volume is 1 - x / 2 while the old page leaves and x / 2 while the new one arrives: 0.25
  // gives 0.875, 1 gives 0.5, then 0.5 gives 0.25. Both formulas give 0.5 at x = 1, so the
  // handover makes no jump.
  expectFrames(column(samples, &Sample::volume), Values{0.875, 0.75, 0.5, 0.25, 0});
  EXPECT_EQ(gone(samples), (std::vector<bool>{false, false, false, true, true}));
  EXPECT_FALSE(samples.back().running);
}

TEST_F(ScenetranTest, WithSoundOffBlackOnlyCallsTheFinalFadeLocal) {
  gal.audioOn = false;
  turn(TurnFlag::Black);
  const auto samples = run({0.5, 1}, {0.5, 0.005});
  // The first three frames leave the volume at 1, where the same x values with sound on would give
  // 0.75, 0.5 and 0.25. Only the closing frame sets it to 0.
  expectFrames(column(samples, &Sample::volume), Values{1, 1, 1, 0});
}

TEST_F(ScenetranTest, CurlDrivesTheFilterPlaysItsSoundOnceAndClearsInTheSecondHalf) {
  turn(TurnFlag::Curl);
  EXPECT_EQ(capture->effect, platform::kPageCurlEffect);
  EXPECT_EQ(capture->width(), 2 * device.screenWidth);
  EXPECT_EQ(capture->height(), 2 * device.screenHeight);
  EXPECT_EQ(capture->x, device.screenCenterX);
  auto& top = *h.platform.stage.top;
  // The layering is the reverse of the black turn: the capture is frontmost, with the fade screen
  // directly behind it.
  EXPECT_EQ(top.indexOf(capture.get()), static_cast<int>(top.numChildren()) - 1);
  EXPECT_EQ(top.indexOf(scenetran.fadeScreen().get()), static_cast<int>(top.numChildren()) - 2);

  std::vector<Sample> samples;
  // At x = 0 nothing has moved yet, so the sound must wait; 0.1 starts it. These two frames are
  // taken outside `run` so that the count can be checked between them.
  samples.push_back(frame(outgoing, 0));
  EXPECT_EQ(played("page_curl"), 0);
  samples.push_back(frame(outgoing, 0.1));
  EXPECT_EQ(played("page_curl"), 1);
  const auto rest = run({0.5}, {0.5, 0.25, 0.011, 0.005});
  samples.insert(samples.end(), rest.begin(), rest.end());
  EXPECT_EQ(played("page_curl"), 1);

  // u is 0.8 - x in the outgoing half and x - 0.2 in the incoming one: 0.1 gives 0.7, later 0.25
  // gives 0.05. The last frame, at 0.005, ends the effect without updating the filter, so u and
  // angle repeat their values from 0.011.
  expectFrames(column(samples, &Sample::u), Values{0.8, 0.7, 0.3, 0.3, 0.05, -0.189, -0.189});
  expectFrames(column(samples, &Sample::angle), Values{1, 0.9, 0.5, 0.5, 0.25, 0.011, 0.011});
  // The fade screen stays opaque behind the curl, then follows 2 * x capped at 1, so it clears
  // only below x = 0.5: 0.25 gives 0.5.
  expectFrames(column(samples, &Sample::fade), Values{1, 1, 1, 1, 0.5, 0.022, 0});
  // The volume runs like the angle, 1 - x and then x, but the closing frame takes it to 0.
  expectFrames(column(samples, &Sample::volume), Values{1, 0.9, 0.5, 0.5, 0.25, 0.011, 0});
  EXPECT_EQ(gone(samples), (std::vector<bool>{false, false, false, false, false, false, true}));
}

TEST_F(ScenetranTest, BookFoldsTheRightCornersInBothHalves) {
  turn(TurnFlag::Book);
  EXPECT_EQ(scenetran.fadeScreen()->alpha, 1);
  const double w = device.screenWidth, hh = device.screenHeight;
  const auto samples = run({0.25, 0.5}, {0.25, 0.005});
  // The fold takes the share x of the width in the outgoing half and 1 - x in the incoming one:
  // 0.5 gives -w / 2, then 0.25 gives -w * 3 / 4. The closing frame at 0.005 leaves the corners
  // where they were.
  expectFrames(column(samples, &Sample::topRightX), Values{-w / 4, -w / 2, -w * 3 / 4, -w * 3 / 4});
  // The heights use the same share, the top corner going up and the bottom one down.
  expectFrames(column(samples, &Sample::topRightY),
               Values{-hh / 4, -hh / 2, -hh * 3 / 4, -hh * 3 / 4});
  expectFrames(column(samples, &Sample::bottomRightX),
               Values{-w / 4, -w / 2, -w * 3 / 4, -w * 3 / 4});
  expectFrames(column(samples, &Sample::bottomRightY),
               Values{hh / 4, hh / 2, hh * 3 / 4, hh * 3 / 4});
  // The left corners stay in place, so the page folds about its left edge.
  EXPECT_EQ(capture->get(platform::Prop::Corner1X), 0);
  EXPECT_EQ(capture->get(platform::Prop::Corner2Y), 0);
  // In the incoming half the capture fades as 2 * x. The last value, 0.01, shows that its alpha is
  // still set on the closing frame, while the fade screen goes straight to 0.
  expectFrames(column(samples, &Sample::captureAlpha), Values{1, 1, 0.5, 0.01});
  expectFrames(column(samples, &Sample::fade), Values{1, 1, 0.5, 0});
  expectFrames(column(samples, &Sample::volume), Values{0.75, 0.5, 0.25, 0});
  EXPECT_EQ(gone(samples), (std::vector<bool>{false, false, false, true}));
}

TEST_F(ScenetranTest, DissolveFadesOutPageSoundsAndTheCaptureGoesOnFadingAfterItsHandler) {
  turn(TurnFlag::Dissolve);
  // A single mixer call at the start fades the page sounds. The same count after the run shows
  // that no frame repeats it.
  EXPECT_EQ(mixerCount("fadeOut"), 1);
  const auto samples = run({0.25, 0.5}, {0.3, 0.03});
  EXPECT_EQ(mixerCount("fadeOut"), 1);
  expectFrames(column(samples, &Sample::fade), Values{0, 0, 0, 0});
  EXPECT_EQ(samples[1].captureAlpha, 1);
  EXPECT_TRUE(samples[2].running);
  // The dissolve's handler ends by 0.03, sooner than the curl, which still updates its filter at
  // 0.011.
  EXPECT_FALSE(samples[3].running);
  // The capture's own fade runs on as the transition `page` after the handler has stopped. It is
  // under way after wait(250), and the capture is removed by the end of the second wait.
  ASSERT_TRUE(gal.transition("page"));

  h.wait(250);
  EXPECT_GT(capture->alpha, 0.2);
  EXPECT_LT(capture->alpha, 0.8);
  EXPECT_FALSE(capture->removed());
  h.wait(300);
  EXPECT_TRUE(capture->removed());
}

TEST_F(ScenetranTest, CaptureOfADissolveCutShortByAPageChangeGoesAtTheNextShow) {
  turn(TurnFlag::Dissolve);
  run({0.5}, {0.3, 0.03});
  gal.cancelAll();  // the next page's teardown
  // Longer than the fade needs, so a capture still on the stage shows that cancelling also stopped
  // its removal. The next amend has to clear it.
  h.wait(1000);
  EXPECT_FALSE(capture->removed());
  scenetran.amend(outgoing);  // a turn without effect shows the next page
  EXPECT_TRUE(capture->removed());
}

TEST_F(ScenetranTest, ASecondTurnStopsTheRunningEffectAndDropsItsCapture) {
  turn(TurnFlag::Black);
  // The empty incoming half leaves the black turn unfinished, with its fade at 0.5.
  run({0.5}, {});
  // Held separately, because `capture` is about to point at the second turn's image.
  const auto first = capture;
  capture = newCapture();
  turn(TurnFlag::Dissolve);
  EXPECT_TRUE(first->removed());
  EXPECT_EQ(scenetran.running(), Scenetran::Effect::Dissolve);
  EXPECT_EQ(scenetran.fadeScreen()->alpha, 0);  // the black turn's fade does not stay
  // The black turn's handler would set the fade to 1 at this x, so a fade of 0 shows that it no
  // longer runs.
  frame(outgoing, 1);
  EXPECT_EQ(scenetran.fadeScreen()->alpha, 0);
  EXPECT_FALSE(capture->removed());
}

TEST_F(ScenetranTest, FadeColourHoldsForTheTurnItIsGivenWith) {
  gal.fadeClr = FadeColor{1, 0.5, 0};
  turn(TurnFlag::Black);
  const platform::Color red = scenetran.fadeScreen()->fill.color;
  EXPECT_EQ(red.r, 1);
  EXPECT_EQ(red.g, 0.5);
  EXPECT_EQ(red.b, 0);
  // Finishes the first turn, which drops its capture, so the second turn needs a new one.
  run({1}, {0.005});
  // With no colour set, the next turn falls back to black instead of keeping the last one.
  gal.fadeClr.reset();
  capture = newCapture();
  turn(TurnFlag::Black);
  const platform::Color black = scenetran.fadeScreen()->fill.color;
  EXPECT_EQ(black.r + black.g + black.b, 0);
}

TEST_F(ScenetranTest, WithoutAFlagOnlyTheTetherIsRecorded) {
  // Counted beforehand because SetUp has already started a sound; only calls made by the turn
  // itself matter here.
  const auto volumesBefore = mixerCount("volume");
  scenetran.create({.obj = capture, .tether = outgoing});
  EXPECT_EQ(scenetran.tether(), outgoing);
  const auto samples = run({0.5}, {0.2});
  EXPECT_EQ(scenetran.tether(), incoming);
  EXPECT_FALSE(samples.back().running);
  EXPECT_EQ(samples.back().fade, 0);
  EXPECT_EQ(mixerCount("volume"), volumesBefore);
}

TEST_F(ScenetranTest, AFlagWithoutACaptureDoesNothingAndSaysSo) {
  gal.turnFlag = TurnFlag::Curl;
  // The null capture is noticed before the effect starts: otherwise the fade screen would be
  // opaque, as it is from the first frame of a curl.
  scenetran.create({.obj = nullptr, .tether = outgoing});
  EXPECT_EQ(scenetran.running(), Scenetran::Effect::None);
  EXPECT_EQ(scenetran.fadeScreen()->alpha, 0);
  EXPECT_EQ(h.platform.log.count("scenetran: a page turn needs the capture of the old page"), 1);
}

TEST_F(ScenetranTest, FadeScreenCoversTheScreenAndTakesNoTouch) {
  const auto& fade = *scenetran.fadeScreen();
  EXPECT_EQ(fade.name, "fadeScreen");
  EXPECT_EQ(fade.width(), device.screenWidth * 1.3);
  EXPECT_EQ(fade.height(), device.screenHeight);
  // Being centred, the screen's extra 30 percent of width overhangs by 15 percent on each side.
  EXPECT_EQ(fade.x, device.screenCenterX);
  EXPECT_FALSE(fade.hasTouchListener());
}

}  // namespace
}  // namespace book

namespace book {
namespace {

// Constructing Scenetran is enough to register the filter; no turn is started here.
TEST(ScenetranLoad, RegistersThePageCurlFilterWithTheRenderer) {
  harness::HeadlessPlatform h{harness::headlessOptions(true)};
  Gal gal{h.platform.runtime};
  Device device = computeDevice(h.platform.system->deviceInfo(), h.platform.screen, h.platform.log);
  Animpresets animpresets{h.platform.runtime, gal, h.platform.log};
  Audiolist sounds{h.platform, gal, device};
  Scenetran scenetran{h.platform, gal, device, animpresets, sounds};
  ASSERT_TRUE(h.platform.renderer);
  EXPECT_TRUE(h.platform.renderer->filters().has("filter.xs_pagecurl.full"));
  // Only u is passed in, so v and angle come from the defaults registered with the filter.
  EXPECT_EQ(h.platform.renderer->filters().paramsFor("filter.xs_pagecurl.full", {{"u", 0.3}}),
            (platform::FilterParams{{"u", 0.3}, {"v", 1}, {"angle", 0}}));
}

}  // namespace
}  // namespace book
