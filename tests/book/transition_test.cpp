#include <gtest/gtest.h>

#include "test_pages.hpp"

namespace book {
namespace {

using testing_pages::addWholeBook;
using testing_pages::Journal;

class TransitionTest : public testing_pages::WholeBookTest {
 protected:
  std::vector<std::string> sceneEvents;

  void SetUp() override {
    for (const char* name : {"scene_1", "scene_2"}) {
      h.platform.runtime.events.addListener(
          name, [this](const platform::Event& event) { sceneEvents.push_back(event.name); });
    }
    addWholeBook(*h.book, journal);
  }
  double blackAlpha() const { return h.book->gal.blackScreen->alpha; }
};

TEST_F(TransitionTest, FirstSwitchIsCustomForOneMsWithoutCapture) {
  h.start();
  EXPECT_EQ(h.book->pageMachine.lastEffect().name, "custom");
  EXPECT_EQ(h.book->pageMachine.lastEffect().time, 1);
  EXPECT_EQ(h.book->pageMachine.lastCapture(), nullptr);
  EXPECT_TRUE(sceneEvents.empty());
  EXPECT_EQ(h.platform.scenes->currentName(), "scene_1");
  EXPECT_TRUE(h.gal().dissolve);
}

struct TranCase {
  const char* label;
  const char* before;  // the flag of the turn that led to the page, "" for the default
  const char* flag;
  bool capture;
  const char* effect;
  double time;
  double outTo;  // where the custom effect takes the outgoing view
};

class TransitionTableTest : public TransitionTest, public testing::WithParamInterface<TranCase> {};

TEST_P(TransitionTableTest, CaptureEventEffectAndDuration) {
  const TranCase& c = GetParam();
  h.start();
  if (*c.before) h.gal().tran(c.before, {});
  go(2);
  const std::string outgoing = h.platform.scenes->currentName();
  sceneEvents.clear();
  const auto captureBefore = h.book->pageMachine.lastCapture();

  h.gal().tran(c.flag, {});
  h.gal().changePage(std::nullopt);

  const auto& capture = h.book->pageMachine.lastCapture();
  EXPECT_EQ(capture && capture != captureBefore, c.capture);
  if (c.capture) {
    // The curl draws the capture doubled, the page in its middle half.
    const double doubled = std::string(c.flag) == "curl" ? 2 : 1;
    EXPECT_EQ(capture->width(), doubled * h.book->device.screenWidth);
    EXPECT_EQ(capture->x, h.book->device.screenCenterX);
    EXPECT_EQ(sceneEvents, std::vector<std::string>{outgoing});
    EXPECT_EQ(h.platform.scenes->effect("custom")->outTo, c.outTo);
  } else {
    EXPECT_TRUE(sceneEvents.empty());
  }
  EXPECT_EQ(h.book->pageMachine.lastEffect().name, c.effect);
  EXPECT_EQ(h.book->pageMachine.lastEffect().time, c.time);
  h.wait(1000);
  EXPECT_EQ(h.gal().pageCur, PageId(3));
  EXPECT_NE(h.platform.scenes->currentName(), outgoing);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, TransitionTableTest,
    testing::Values(TranCase{"Black", "", "black", true, "custom", 300, 1},
                    TranCase{"Curl", "", "curl", true, "custom", 500, 0.5},
                    TranCase{"Book", "", "book", true, "custom", 500, 0.5},
                    TranCase{"Dissolve", "", "dissolve", true, "custom", 500, 0.5},
                    TranCase{"NoTran", "", "noTran", false, "crossFade", 1, 0},
                    TranCase{"UnknownAfterNoTran", "noTran", "wobble", false, "crossFade", 1, 0},
                    TranCase{"UnknownAfterBlack", "black", "wobble", false, "custom", 300, 0}),
    [](const testing::TestParamInfo<TranCase>& info) { return info.param.label; });

TEST_F(TransitionTest, UnknownFlagClearsEveryFlag) {
  h.start();
  h.gal().tran("wobble", {.fadeTime = 3});
  EXPECT_FALSE(h.gal().black || h.gal().curl || h.gal().book || h.gal().dissolve ||
               h.gal().noTran || h.gal().slowBlack);
  EXPECT_EQ(h.gal().fadeTime, 3);
}

TEST_F(TransitionTest, TranInCreateIsOverriddenAtShow) {
  testing_pages::addPage(*h.book, "6", journal,
                         {.onCreate = [](Book& b, const CreateArgs&) { b.gal.tran("curl", {}); }});
  h.start();
  go(6);
  EXPECT_TRUE(h.gal().dissolve);
  EXPECT_FALSE(h.gal().curl);
}

TEST_F(TransitionTest, FadeColourHoldsForOneTurn) {
  h.start();
  go(2);
  h.gal().tran("black", {.fadeClr = FadeColor{1, 0, 0}});
  ASSERT_TRUE(h.gal().fadeClr.has_value());
  EXPECT_EQ(h.gal().fadeClr->r, 1);
  go(std::nullopt);
  EXPECT_FALSE(h.gal().fadeClr.has_value());
  EXPECT_TRUE(h.gal().dissolve);
}

class SlowBlackTest : public TransitionTest,
                      public testing::WithParamInterface<std::optional<double>> {};

TEST_P(SlowBlackTest, FadesToBlackSwitchesAtOnceAndFadesBack) {
  const double seconds = GetParam().value_or(1);
  h.start();
  go(2);
  h.gal().tran("slowBlack", {.fadeTime = GetParam()});
  const double turnStart = h.now();
  const auto captureBefore = h.book->pageMachine.lastCapture();
  sceneEvents.clear();
  h.gal().changePage(std::nullopt);
  EXPECT_FALSE(h.gal().fadeTime.has_value());
  EXPECT_EQ(h.book->pageMachine.lastCapture(), captureBefore);

  h.wait(seconds * 500);
  EXPECT_NEAR(blackAlpha(), 0.5, 0.03);
  EXPECT_EQ(journal->timeOf("create 3"), -1);

  h.wait(seconds * 500 + 50);
  const double created = journal->timeOf("create 3");
  ASSERT_GE(created, 0);
  EXPECT_NEAR(created - turnStart, seconds * 1000, 2 * platform::Runtime::kFrameMs);
  EXPECT_EQ(h.book->pageMachine.lastEffect().name, "crossFade");
  EXPECT_EQ(h.book->pageMachine.lastEffect().time, 1);
  EXPECT_TRUE(sceneEvents.empty());

  h.wait(1000);
  EXPECT_NEAR(blackAlpha(), 0.5, 0.05);
  h.wait(1100);
  EXPECT_EQ(blackAlpha(), 0);
}

INSTANTIATE_TEST_SUITE_P(FadeTimes, SlowBlackTest,
                         testing::Values(std::nullopt, std::optional<double>(2)),
                         [](const testing::TestParamInfo<std::optional<double>>& info) {
                           return info.param ? std::string("TwoSeconds") : "Default";
                         });

TEST_F(TransitionTest, LeavingDuringTheFadeBackClearsTheBlackScreen) {
  h.start();
  go(2);
  h.gal().tran("slowBlack", {});
  h.gal().changePage(std::nullopt);
  h.wait(1500);  // black, then page 3 shown and fading in
  ASSERT_GT(blackAlpha(), 0.3);
  h.gal().changePage(std::nullopt);
  h.wait(1000);
  EXPECT_EQ(h.gal().pageCur, PageId(4));
  EXPECT_EQ(blackAlpha(), 0);
}

TEST_F(TransitionTest, CaptureFadesOutWhenTheNewPageComesIn) {
  h.start();
  go(2);
  h.gal().changePage(std::nullopt);
  auto capture = h.book->pageMachine.lastCapture();
  ASSERT_TRUE(capture);
  EXPECT_EQ(capture->alpha, 1);
  h.wait(2000);
  EXPECT_TRUE(capture->removed());
}

TEST_F(TransitionTest, TurnAskedForDuringATurnFollowsItAndLeavesNoCapture) {
  h.start();
  go(2);
  const std::string sceneOfPage2 = h.platform.scenes->currentName();
  h.gal().changePage(std::nullopt);
  h.wait(300);  // page 3 is shown, its capture still fading
  h.gal().changePage(std::nullopt);
  h.wait(2000);
  EXPECT_EQ(h.gal().pageCur, PageId(4));
  EXPECT_EQ(h.platform.scenes->currentName(), sceneOfPage2);  // two turns: back in that scene
  EXPECT_EQ(h.platform.scenes->currentName(), sceneOfPage2);  // two turns: back in that scene
  int captures = 0;
  for (const auto& object : h.platform.stage.top->children()) captures += object->name == "capture";
  EXPECT_EQ(captures, 0);
}

TEST_F(TransitionTest, PageLeftDuringTheCaptureFadeLeavesNoCaptureWhateverTheNextTurn) {
  h.start();
  go(2);
  h.gal().changePage(std::nullopt);
  h.wait(600);  // page 3 is shown, its capture still fading
  h.gal().tran("noTran", {});
  h.gal().changePage(std::nullopt);
  h.wait(1000);
  int captures = 0;
  for (const auto& object : h.platform.stage.top->children()) captures += object->name == "capture";
  EXPECT_EQ(captures, 0);
}

}  // namespace
}  // namespace book
