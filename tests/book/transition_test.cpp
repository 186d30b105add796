/*
 * Turns pages under the different turn flags and checks the effect, its length, the capture of the
 * old page, the black screen and what is left when turns overlap. tran sets the flag, changePage
 * asks for the turn, which begins in the next frame, and the new page's show sets the flag back to
 * Dissolve. A test therefore calls tran once the page before is shown and ahead of the changePage
 * it is meant for. Many waits are chosen to land inside or just after a fade, so a changed
 * duration in the book means reworking them.
 */
#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "test_pages.hpp"

namespace book {
namespace {

using testing_pages::addWholeBook;
using testing_pages::Journal;

constexpr double kFrame = platform::Runtime::kFrameMs;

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
  // The cover is the first page, so there is nothing to capture.
  EXPECT_EQ(h.book->pageMachine.lastCapture(), nullptr);
  EXPECT_TRUE(sceneEvents.empty());
  EXPECT_EQ(h.platform.scenes->currentName(), "scene_1");
  EXPECT_EQ(h.gal().turnFlag, TurnFlag::Dissolve);
}

struct TranCase {
  const char* name;
  std::optional<TurnFlag> before;  // the flag of the turn that led to the page
  TurnFlag flag;
  bool capture;
  const char* effect;
  double time;
  double outTo = 0;  // where the custom effect takes the outgoing view
};

class TransitionTableTest : public TransitionTest, public testing::WithParamInterface<TranCase> {};

TEST_P(TransitionTableTest, CaptureEffectAndDuration) {
  const TranCase& c = GetParam();
  h.start();
  // Set before the turn to page 2, since a None turn afterwards repeats that turn's effect.
  if (c.before) h.control().tran(*c.before);
  go(2);
  const std::string outgoing = h.platform.scenes->currentName();
  // The turn to page 2 may have left a capture, so a new one is told apart by its pointer.
  const auto captureBefore = h.book->pageMachine.lastCapture();

  h.control().tran(c.flag);
  h.control().changePage();
  h.wait(kFrame);  // the turn begins at the start of the next frame

  const auto capture = h.book->pageMachine.lastCapture();
  EXPECT_EQ(capture && capture != captureBefore, c.capture);
  if (c.capture) {
    // The curl draws the capture doubled, the page in its middle half.
    const double doubled = c.flag == TurnFlag::Curl ? 2 : 1;
    // On a screen 1000 wide this asks for 2000 under Curl and 1000 under the other capturing
    // flags.
    EXPECT_EQ(capture->width(), doubled * h.book->device.screenWidth);
    EXPECT_EQ(capture->x, h.book->device.screenCenterX);
    // Read only for rows with a capture: NoneAfterBlack runs custom too, but its row gives no
    // outTo.
    EXPECT_EQ(h.platform.scenes->effect("custom")->outTo, c.outTo);
  }
  EXPECT_EQ(h.book->pageMachine.lastEffect().name, c.effect);
  EXPECT_EQ(h.book->pageMachine.lastEffect().time, c.time);
  h.wait(1000);
  EXPECT_EQ(h.gal().pageCur, PageId(3));
  EXPECT_NE(h.platform.scenes->currentName(), outgoing);
  // The turn effect took the capture over and away; no global event was sent for it.
  if (c.capture) {
    EXPECT_TRUE(capture->removed());
  }
  EXPECT_TRUE(sceneEvents.empty());
}

// None brings no effect of its own and keeps the last one: after Black that is custom for 300 ms,
// after NoTran crossFade for 1 ms, and neither takes a capture.
const TranCase kTrans[] = {
    {.name = "Black",
     .flag = TurnFlag::Black,
     .capture = true,
     .effect = "custom",
     .time = 300,
     .outTo = 1},
    {.name = "Curl",
     .flag = TurnFlag::Curl,
     .capture = true,
     .effect = "custom",
     .time = 500,
     .outTo = 0.5},
    {.name = "Book",
     .flag = TurnFlag::Book,
     .capture = true,
     .effect = "custom",
     .time = 500,
     .outTo = 0.5},
    {.name = "Dissolve",
     .flag = TurnFlag::Dissolve,
     .capture = true,
     .effect = "custom",
     .time = 500,
     .outTo = 0.5},
    {.name = "NoTran",
     .flag = TurnFlag::NoTran,
     .capture = false,
     .effect = "crossFade",
     .time = 1},
    {.name = "NoneAfterNoTran",
     .before = TurnFlag::NoTran,
     .flag = TurnFlag::None,
     .capture = false,
     .effect = "crossFade",
     .time = 1},
    {.name = "NoneAfterBlack",
     .before = TurnFlag::Black,
     .flag = TurnFlag::None,
     .capture = false,
     .effect = "custom",
     .time = 300},
};

INSTANTIATE_TEST_SUITE_P(Flags, TransitionTableTest, testing::ValuesIn(kTrans), harness::rowName);

TEST_F(TransitionTest, NoFlagClearsTheFlagAndKeepsTheFadeTime) {
  h.start();
  h.control().tran(TurnFlag::None, {.fadeTime = 3});
  EXPECT_EQ(h.gal().turnFlag, TurnFlag::None);
  EXPECT_EQ(h.gal().fadeTime, 3);
}

TEST_F(TransitionTest, TranInCreateIsOverriddenAtShow) {
  testing_pages::addPage(*h.book, "6", journal, {.onCreate = [](Book& b, const CreateArgs&) {
    b.pageMachine.tran(TurnFlag::Curl);
  }});
  h.start();
  go(6);
  EXPECT_EQ(h.gal().turnFlag, TurnFlag::Dissolve);
}

TEST_F(TransitionTest, FadeColourHoldsForOneTurn) {
  h.start();
  go(2);
  h.control().tran(TurnFlag::Black, {.fadeClr = FadeColor{1, 0, 0}});
  ASSERT_TRUE(h.gal().fadeClr.has_value());
  EXPECT_EQ(h.gal().fadeClr->r, 1);
  // This one turn uses the colour up and clears it, and the show brings the flag back to Dissolve.
  go(std::nullopt);
  EXPECT_FALSE(h.gal().fadeClr.has_value());
  EXPECT_EQ(h.gal().turnFlag, TurnFlag::Dissolve);
}

struct SlowBlackCase {
  const char* name;
  std::optional<double> fadeTime;  // seconds
};

class SlowBlackTest : public TransitionTest, public testing::WithParamInterface<SlowBlackCase> {};

TEST_P(SlowBlackTest, FadesToBlackSwitchesAtOnceAndFadesBack) {
  const double seconds = GetParam().fadeTime.value_or(1);
  h.start();
  go(2);
  h.control().tran(TurnFlag::SlowBlack, {.fadeTime = GetParam().fadeTime});
  const auto captureBefore = h.book->pageMachine.lastCapture();
  sceneEvents.clear();
  h.control().changePage();
  h.wait(kFrame);  // the turn begins at the start of the next frame
  const double turnStart = h.now();
  // Taken over and cleared when the turn begins, so it cannot pass to a later turn.
  EXPECT_FALSE(h.gal().fadeTime.has_value());
  // The black screen hides the change, so no capture is made.
  EXPECT_EQ(h.book->pageMachine.lastCapture(), captureBefore);

  // Half of the fade in milliseconds: 2 seconds give 1000, where the alpha is about 0.5 and page 3
  // has not been created yet.
  h.wait(seconds * 500);
  EXPECT_NEAR(blackAlpha(), 0.5, 0.03);
  EXPECT_EQ(journal->timeOf("create 3"), -1);

  h.wait(seconds * 500 + 50);
  const double created = journal->timeOf("create 3");
  ASSERT_GE(created, 0);
  EXPECT_NEAR(created - turnStart, seconds * 1000, 2 * kFrame);
  EXPECT_EQ(h.book->pageMachine.lastEffect().name, "crossFade");
  EXPECT_EQ(h.book->pageMachine.lastEffect().time, 1);
  EXPECT_TRUE(sceneEvents.empty());

  h.wait(1000);
  // The way back takes about 2 s in both rows, so 1 s after the switch it is half done; fadeTime
  // sets only the way to black.
  EXPECT_NEAR(blackAlpha(), 0.5, 0.05);
  h.wait(1100);
  EXPECT_EQ(blackAlpha(), 0);
}

const SlowBlackCase kSlowBlack[] = {
    {.name = "Default", .fadeTime = std::nullopt},
    {.name = "TwoSeconds", .fadeTime = 2},
};

INSTANTIATE_TEST_SUITE_P(FadeTimes, SlowBlackTest, testing::ValuesIn(kSlowBlack), harness::rowName);

TEST_F(TransitionTest, TurnAskedForDuringATurnKeepsItsOwnFlags) {
  h.start();
  go(2);
  h.control().changePage();
  h.wait(100);  // the dissolve to page 3 runs; page 3's show is still to come
  h.control().tran(TurnFlag::SlowBlack, {.fadeTime = 2});
  h.control().changePage();
  h.wait(1000);  // page 3 shown (its show sets "dissolve"), then the waiting turn begins
  // The current page moves to 4 as the waiting turn begins, but page 4 is created only once the
  // screen is black.
  EXPECT_EQ(h.gal().pageCur, PageId(4));
  EXPECT_EQ(journal->timeOf("create 4"), -1);
  // About 1100 ms have passed since the first turn was asked for, 500 of them dissolve, so some
  // 600 of the 2000 ms fade are done: an alpha near 0.3.
  EXPECT_GT(blackAlpha(), 0.2);
  h.wait(2000);
  EXPECT_GE(journal->timeOf("create 4"), 0);
  EXPECT_EQ(h.book->pageMachine.lastEffect().name, "crossFade");
}

TEST_F(TransitionTest, PanelPauseLeavesTheBlackScreenFading) {
  h.start();
  go(2);
  h.control().tran(TurnFlag::SlowBlack);
  h.control().changePage();
  h.wait(1500);  // black, then page 3 shown and fading in from black
  // 1000 ms to black and 500 of the 2000 back leave the alpha near 0.75.
  ASSERT_GT(blackAlpha(), 0.3);
  ASSERT_LT(blackAlpha(), 0.95);
  auto pageTween = std::make_shared<platform::Rect>(10, 10);
  h.book->animpresets.create({.obj = pageTween, .tag = "pageTween", .time = 1, .x = 100});
  h.gal().pauseAll();  // the navigation panel opens
  // Longer than the 1500 ms the fade back still needs and than the tween's 1 s, so each would end
  // if it ran.
  h.wait(2000);
  EXPECT_EQ(blackAlpha(), 0);
  EXPECT_EQ(pageTween->x, 0);  // the page itself stands still
  h.gal().resumeAll();
  // The tween kept its full second through the pause, so 1100 ms finish it.
  h.wait(1100);
  EXPECT_EQ(pageTween->x, 100);
}

TEST_F(TransitionTest, LeavingDuringTheFadeBackClearsTheBlackScreen) {
  h.start();
  go(2);
  h.control().tran(TurnFlag::SlowBlack);
  h.control().changePage();
  h.wait(1500);  // black, then page 3 shown and fading in
  ASSERT_GT(blackAlpha(), 0.3);
  h.control().changePage();
  h.wait(1000);
  EXPECT_EQ(h.gal().pageCur, PageId(4));
  // The fade back alone would still stand near 0.25 here, so the zero comes from the next turn
  // clearing it.
  EXPECT_EQ(blackAlpha(), 0);
}

TEST_F(TransitionTest, CaptureFadesOutWhenTheNewPageComesIn) {
  h.start();
  go(2);
  h.control().changePage();
  h.wait(kFrame);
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
  h.control().changePage();
  h.wait(300);  // page 3 is shown, its capture still fading
  h.control().changePage();
  h.wait(2000);
  EXPECT_EQ(h.gal().pageCur, PageId(4));
  EXPECT_EQ(h.platform.scenes->currentName(), sceneOfPage2);  // two turns: back in that scene
  int captures = 0;
  for (const auto& object : h.platform.stage.top->children()) captures += object->name == "capture";
  EXPECT_EQ(captures, 0);
}

TEST_F(TransitionTest, PageLeftDuringTheCaptureFadeLeavesNoCaptureWhateverTheNextTurn) {
  h.start();
  go(2);
  h.control().changePage();
  h.wait(600);  // page 3 is shown, its capture still fading
  // This turn makes no capture of its own, so page 2's picture has to be removed and cannot just
  // be replaced.
  h.control().tran(TurnFlag::NoTran);
  h.control().changePage();
  h.wait(1000);
  int captures = 0;
  for (const auto& object : h.platform.stage.top->children()) captures += object->name == "capture";
  EXPECT_EQ(captures, 0);
}

}  // namespace
}  // namespace book
