// The turnable bird page: its build, its intro, the turn by drag, the keys, the tab and more.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/row_names.hpp"
#include "interact_rig.hpp"
#include "pages/activities/page_interact.hpp"

namespace interact_test {
namespace {

// Fill path of a frame whose turn picture is not loaded. picturedFrames compares against it, so it
// must match the path the page puts there, or all 36 frames would count as pictured.
const std::string kPlaceholder = "images/ui/btnback@2.png";

// InteractRig comes first among the bases, so the book is booted and the home page has settled
// before SetUp runs. The parameterised fixtures below derive from this class and add
// WithParamInterface, not TestWithParam, which would bring in a second testing::Test.
class InteractPageTest : public InteractRig, public testing::Test {
 protected:
  // The turn to the bird page happens here and not in a constructor because open() uses ASSERT,
  // which needs a function returning void. If it fails, gtest skips the test body, so the body
  // need not check that the page exists.
  void SetUp() override { open(); }
  // The frames shown, and those holding a turn picture.
  int shownFrames() {
    return static_cast<int>(std::count_if(page()->frames().begin(), page()->frames().end(),
                                          [](const auto& frame) { return frame->isVisible; }));
  }
  // Looks at the fill path and not at visibility, so a hidden frame that kept its picture is
  // counted too. Together with shownFrames it proves that leaving a frame also lets go of its
  // picture.
  int picturedFrames() {
    return static_cast<int>(
        std::count_if(page()->frames().begin(), page()->frames().end(),
                      [](const auto& frame) { return frame->fill.imagePath != kPlaceholder; }));
  }
};

// Checks the page at its setup, with no wait before the assertions: the colour and scale bounds
// near the end hold just for the first moments of the intro.
TEST_F(InteractPageTest, BuildsThePanoramaBehindTheLayersAndTheBirdAsASilhouette) {
  auto pageGroup = layer("zekoSeq")->parent();
  std::vector<std::string> order;
  for (const auto& child : pageGroup->children()) order.push_back(child->name);
  // Position of a child in the page group, where a lower index is drawn further back.
  auto index = [&](const std::string& name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  const std::vector<std::string> backToFront{"skybox",     "gp.swipe",    "gp.more", "gp.rotate",
                                             "gp.zekoSeq", "gp.keyboard", "gp.text"};
  // Comparing neighbours is enough to fix the whole order, and it leaves room for other children
  // between the named ones. The skybox alone is pinned to an exact place, index 0, so nothing can
  // lie behind it.
  for (std::size_t i = 1; i < backToFront.size(); ++i)
    EXPECT_LT(index(backToFront[i - 1]), index(backToFront[i])) << backToFront[i];
  EXPECT_EQ(index("skybox"), 0);

  ASSERT_EQ(page()->frames().size(), 36u);
  const auto& first = page()->frames().front();
  EXPECT_TRUE(first->isVisible);
  EXPECT_EQ(first->fill.imagePath, "images/zekoturn/zekoturn_1.png");
  EXPECT_EQ(shownFrames(), 1);
  EXPECT_EQ(picturedFrames(), 1);
  // Names count from 1 while the vector counts from 0, so index 35 holds "zeko_36".
  EXPECT_EQ(page()->frames()[35]->name, "zeko_36");
  // The intro has just begun: the silhouette is still all but black, the bird and the
  // panorama still near their build scales.
  EXPECT_LT(first->fill.color.r, 0.05);
  EXPECT_NEAR(layer("zekoSeq")->xScale, 0.9, 0.01);
  EXPECT_NEAR(page()->skybox()->object()->xScale, 1.1, 0.01);
  EXPECT_EQ(page()->skybox()->faces().size(), 6u);
  EXPECT_EQ(page()->skybox()->faces().at("front").sheet.path, "images/zekoturn/forestfront.jpg");
  EXPECT_EQ(page()->skybox()->cellWidth(), 128);
  // The page's own bookmark request: the ribbon leads back, with no panel.
  EXPECT_TRUE(h.find("_bmBtn"));
}

// One row of the frame table in art units: size and horizontal place. `frame` is the number
// counted from 1, so the test subtracts 1 to index frames().
struct FrameRowCase {
  std::string name;
  int frame = 0;
  double w = 0, h = 0, x = 0;
};

class InteractFrameRowTest : public InteractPageTest,
                             public testing::WithParamInterface<FrameRowCase> {};

// On a 2048-wide screen the art units double; every frame stands on the bottom edge.
TEST_P(InteractFrameRowTest, StandsOnTheBottomEdgeAtItsRowsSizeAndPlace) {
  // Frame 1 as an example: 797 x 584 at 468.5 in art units becomes 1594 x 1168 at 937 on this
  // screen.
  const FrameRowCase& c = GetParam();
  const auto& frame = page()->frames()[static_cast<std::size_t>(c.frame - 1)];
  EXPECT_DOUBLE_EQ(frame->width(), 2 * c.w);
  EXPECT_DOUBLE_EQ(frame->height(), 2 * c.h);
  EXPECT_DOUBLE_EQ(frame->x, 2 * c.x);
  // With anchorY 1, y is the foot of the picture. It is therefore the same for each row although
  // the heights differ, and the bird does not hop as the frames change.
  EXPECT_DOUBLE_EQ(frame->y, h.book->device.screenHeight + 2 * h.book->device.slideX);
  EXPECT_EQ(frame->anchorX, 0.5);
  EXPECT_EQ(frame->anchorY, 1);
}

// Includes both ends of the turn, 1 and 36, where the frame number wraps, and the extremes of
// width, 603 and 851.
const FrameRowCase kFrameRows[] = {
    {.name = "Frame1", .frame = 1, .w = 797, .h = 584, .x = 468.5},
    {.name = "Frame5Widest", .frame = 5, .w = 851, .h = 585, .x = 495.5},
    {.name = "Frame12", .frame = 12, .w = 730, .h = 568, .x = 434},
    {.name = "Frame27Narrowest", .frame = 27, .w = 603, .h = 600, .x = 483.5},
    {.name = "Frame36", .frame = 36, .w = 724, .h = 582, .x = 478},
};
INSTANTIATE_TEST_SUITE_P(Rows, InteractFrameRowTest, testing::ValuesIn(kFrameRows),
                         harness::rowName);

// Needs no fixture: frameTable() is static, so the table is checked without booting the book.
TEST(InteractFrameTable, EveryRowLiesWithinTheBoundsFramesFourteenAndTwentyEightReach) {
  const auto& table = PageInteract::frameTable();
  // Takes a pointer to a FrameRow member and returns iterators to the rows with its smallest and
  // largest value. On equal values minmax_element gives the first smallest but the last largest,
  // which matters for the frame numbers expected below.
  auto by = [&](auto field) {
    return std::minmax_element(table.begin(), table.end(),
                               [&](const auto& a, const auto& b) { return a.*field < b.*field; });
  };
  auto [narrowest, widest] = by(&PageInteract::FrameRow::w);
  auto [lowest, tallest] = by(&PageInteract::FrameRow::h);
  auto [leftmost, rightmost] = by(&PageInteract::FrameRow::x);
  // Distance from the start plus 1 gives the frame number: the narrowest row sits at index 26,
  // which is frame 27.
  EXPECT_EQ(narrowest - table.begin() + 1, 27);
  EXPECT_EQ(widest - table.begin() + 1, 5);
  EXPECT_EQ(lowest - table.begin() + 1, 14);
  EXPECT_EQ(lowest->h, 562);
  EXPECT_EQ(tallest - table.begin() + 1, 28);
  EXPECT_EQ(tallest->h, 602);
  EXPECT_EQ(leftmost - table.begin() + 1, 28);
  EXPECT_EQ(leftmost->x, 424.5);
  EXPECT_EQ(rightmost->x, 495.5);
}

TEST_F(InteractPageTest, TheIntroColoursTheSilhouetteAndThenLetsTheKeyboardAndHintsIn) {
  // Midway through the intro: the silhouette is half way from black to full colour, while the bird
  // grows from 0.9 to 1 and the panorama shrinks from 1.1 to 1.
  at(1500);
  const auto& first = page()->frames().front();
  EXPECT_NEAR(first->fill.color.r, 0.5, 0.02);
  EXPECT_NEAR(first->fill.color.b, 0.5, 0.02);
  EXPECT_GT(layer("zekoSeq")->xScale, 0.9);
  EXPECT_LT(layer("zekoSeq")->xScale, 1);
  EXPECT_LT(page()->skybox()->object()->xScale, 1.1);
  EXPECT_GT(page()->skybox()->object()->xScale, 1);
  // Before the intro ends a drag does nothing and counts nothing.
  stroke(-200);
  EXPECT_EQ(page()->currentFrame(), 1);
  EXPECT_EQ(task1(), 0);
  // The surface takes no touches until the intro is over, which is why the drag above neither
  // turned the bird nor used up the task's first drag.
  EXPECT_FALSE(object("swipeLayer")->isHitTestable);

  // Goes 20 ms past the end, so the last step of each transition has run and exact values can be
  // compared.
  endIntro();
  EXPECT_TRUE(object("swipeLayer")->isHitTestable);
  EXPECT_DOUBLE_EQ(first->fill.color.g, 1);
  EXPECT_DOUBLE_EQ(layer("zekoSeq")->xScale, 1);
  EXPECT_DOUBLE_EQ(page()->skybox()->object()->xScale, 1);
  // The keyboard starts 100 below its resting place. The tolerance of 40 allows for the part of
  // the rise already done in the 20 ms since the intro ended.
  const double rest = page()->keyboardClosedY();
  EXPECT_EQ(layer("keyboard")->alpha, 1);
  EXPECT_NEAR(layer("keyboard")->y, rest + 100, 40);
  // The last child is drawn in front, so the hint has been raised above the other layers.
  EXPECT_EQ(layer("rotate")->parent()->children().back(), layer("rotate"));

  // Two different 1300s: here it is a y, reached near the top of the rise after 260 ms; below it
  // is a time, by which the keyboard has settled at its closed place.
  at(PageInteract::kIntroMs + 260);
  EXPECT_NEAR(layer("keyboard")->y, 1300, 3);
  at(PageInteract::kIntroMs + 1300);
  ASSERT_EQ(plays("btn_appear2").size(), 1u);
  EXPECT_NEAR(plays("btn_appear2").front().time - setupAt, PageInteract::kIntroMs + 300, 40);
  EXPECT_DOUBLE_EQ(layer("keyboard")->y, rest);
  EXPECT_DOUBLE_EQ(layer("rotate")->alpha, 1);
}

// A run of equal drags and where it must end, starting from frame 1 and yaw 0.
struct StepCase {
  std::string name;
  int steps = 0;
  double dx = 0;  // the drag of each step: left is negative
  int frame = 0;
  // Yaw adds up without wrapping, unlike the frame: 36 steps left come back to frame 1 but make 36
  // x 15 = 540 degrees.
  double yaw = 0;
};

class InteractStepTest : public InteractPageTest, public testing::WithParamInterface<StepCase> {};

// stroke() waits 100 ms after each drag, longer than the 70 ms that must lie between two steps.
// Without that wait some strokes would be swallowed and the counts would fall short.
TEST_P(InteractStepTest, EachStepTurnsOneFrameAndFifteenDegrees) {
  endIntro();
  const StepCase& c = GetParam();
  for (int i = 0; i < c.steps; ++i) stroke(c.dx);
  EXPECT_EQ(page()->currentFrame(), c.frame);
  EXPECT_DOUBLE_EQ(page()->yaw(), c.yaw);
  EXPECT_DOUBLE_EQ(page()->skybox()->yAngle, c.yaw);
  EXPECT_DOUBLE_EQ(page()->skybox()->xAngle, 0);
  // One picture loaded, on the frame shown.
  EXPECT_EQ(shownFrames(), 1);
  // One picture after up to 36 steps means each frame left behind went back to the placeholder.
  EXPECT_EQ(picturedFrames(), 1);
  const auto& shown = page()->frames()[static_cast<std::size_t>(c.frame - 1)];
  EXPECT_TRUE(shown->isVisible);
  EXPECT_EQ(shown->fill.imagePath, "images/zekoturn/zekoturn_" + std::to_string(c.frame) + ".png");
}

// Left counts the frame up and adds yaw, right does the reverse. Two steps right go from 1 to 36
// to 35, with yaw -30; 24 steps left reach 1 + 24 = 25 with yaw 360.
const StepCase kSteps[] = {
    {.name = "OneLeft", .steps = 1, .dx = -40, .frame = 2, .yaw = 15},
    {.name = "RightFromOneIsThirtySix", .steps = 1, .dx = 40, .frame = 36, .yaw = -15},
    {.name = "ThirtySixLeftComeBackToOne", .steps = 36, .dx = -40, .frame = 1, .yaw = 540},
    {.name = "TwentyFourLeftMakeYaw360", .steps = 24, .dx = -40, .frame = 25, .yaw = 360},
    {.name = "TwoRight", .steps = 2, .dx = 40, .frame = 35, .yaw = -30},
};
INSTANTIATE_TEST_SUITE_P(Drags, InteractStepTest, testing::ValuesIn(kSteps), harness::rowName);

// A step needs a move that belongs to a touch begun on the surface. The beginning alone still
// counts as the task's first drag.
TEST_F(InteractPageTest, ATouchThatOnlyBeginsOrComesWithoutItsBeganStepsNot) {
  endIntro();
  touch(TouchPhase::Began, 900);
  h.wait(100);
  touch(TouchPhase::Ended, 900);
  h.wait(100);
  EXPECT_EQ(page()->currentFrame(), 1);
  // Phases of a touch whose "began" never reached the surface only give the last x.
  touch(TouchPhase::Moved, 600);
  touch(TouchPhase::Ended, 600);
  h.wait(100);
  EXPECT_EQ(page()->currentFrame(), 1);
  EXPECT_EQ(task1(), 1);  // the first touch counted, once
  // The stray touch left 600 as the last x. This stroke must measure from its own start at 1024:
  // against 600, its move to 984 would look like a drag to the right and show frame 36 instead of
  // 2.
  stroke(-40);
  EXPECT_EQ(page()->currentFrame(), 2);
}

TEST_F(InteractPageTest, AFastDragStepsOncePerSeventyMilliseconds) {
  endIntro();
  h.wait(1000.0 / 60);  // start on a frame
  touch(TouchPhase::Began, 1500);
  // Twenty moves of 20 px spread over 100 ms. The first steps at once, the next can step after 70
  // ms, and a third would need 140 ms, so the result is frame 3 and yaw 30 however far the finger
  // went.
  for (int i = 1; i <= 20; ++i) {
    touch(TouchPhase::Moved, 1500 - 20 * i);
    h.wait(5);
  }
  touch(TouchPhase::Ended, 1100);
  EXPECT_EQ(page()->currentFrame(), 3);
  EXPECT_DOUBLE_EQ(page()->yaw(), 30);
}

// The touch lands while the hints are still fading in, so their fade-out has to win over that
// transition. The last wait runs well past the time the fade-in would have ended, to show that it
// does not bring them back.
TEST_F(InteractPageTest, TheHintsFadeOnceAtTheFirstTouch) {
  endIntro();
  at(PageInteract::kIntroMs + 300);  // the hints half in
  touch(TouchPhase::Began, 1000);
  h.wait(600);
  EXPECT_EQ(layer("rotate")->alpha, 0);
  touch(TouchPhase::Moved, 1100);
  touch(TouchPhase::Ended, 1100);
  h.wait(1500);
  EXPECT_EQ(layer("rotate")->alpha, 0);
}

// A key's object name with the sound file and caption it must produce. The numbers need not agree:
// key10 plays zeko_flute7 and is captioned "Alert 1".
struct KeyCase {
  std::string name;
  std::string key, file, caption;
};

class InteractKeyTest : public InteractPageTest, public testing::WithParamInterface<KeyCase> {};

// Follows one key through a press: sound, caption and highlight at once, deaf while it fades, then
// ready again at its resting alpha of 0.6.
TEST_P(InteractKeyTest, PlaysItsCallShowsItsCaptionAndComesBackOn) {
  endIntro();
  openKeyboard();
  const KeyCase& c = GetParam();
  auto key = object(c.key);
  h.tapObject(c.key);
  ASSERT_EQ(plays(c.file).size(), 1u);
  auto caption = h.find("gp.text");
  ASSERT_TRUE(caption);
  // The caption is looked for as the last child of its layer. The checked cast gives null for
  // another kind of object, and the ASSERT then stops the test before it is used.
  auto* text = dynamic_cast<platform::Text*>(
      static_cast<platform::Group*>(caption.get())->children().back().get());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), c.caption);
  EXPECT_DOUBLE_EQ(text->x, h.book->device.screenCenterX);
  EXPECT_DOUBLE_EQ(text->y, h.book->device.screenHeight - 200);
  EXPECT_EQ(text->fontSize(), 88);
  EXPECT_GT(key->alpha, 0.9);
  // Switched off while it fades back: a second tap plays nothing.
  h.tapObject(c.key);
  EXPECT_EQ(plays(c.file).size(), 1u);
  h.wait(550);
  EXPECT_DOUBLE_EQ(key->alpha, 0.6);
  // The key must not keep the touch focus after its fade, or later touches would go on being sent
  // to it.
  EXPECT_EQ(h.platform.touches.focus(), nullptr);
  h.tapObject(c.key);
  EXPECT_EQ(plays(c.file).size(), 2u);
}

const KeyCase kKeys[] = {
    {.name = "FemaleCall1", .key = "key1", .file = "zeko_female1", .caption = "Female Call 1"},
    {.name = "Alert1PlaysFlute8", .key = "key10", .file = "zeko_flute7", .caption = "Alert 1"},
    {.name = "Alert2PlaysAlert1", .key = "key11", .file = "interact_alert1", .caption = "Alert 2"},
    {.name = "Chatter2", .key = "key12", .file = "zeko_cry3", .caption = "Chatter 2"},
};
INSTANTIATE_TEST_SUITE_P(Keys, InteractKeyTest, testing::ValuesIn(kKeys), harness::rowName);

// When the second key is pressed, measured against the first caption's life: a hold up to 1000 ms,
// then a fade up to 2000 ms.
struct SecondKeyCase {
  std::string name;
  double after = 0;  // ms from the first press to the second
};

class InteractCaptionTest : public InteractPageTest,
                            public testing::WithParamInterface<SecondKeyCase> {};

// A later press's caption stands at full alpha for a whole 1000 ms, then fades in 1 s,
// whatever the earlier press's timer or fade was doing.
TEST_P(InteractCaptionTest, ALaterKeyHoldsItsCaptionAFullSecondBeforeItsFade) {
  endIntro();
  openKeyboard();
  h.tapObject("key1");
  const double first = h.now();
  pages_test::waitUntil(h, first, GetParam().after);
  h.tapObject("key2");
  const double second = h.now();
  auto captions = static_cast<platform::Group*>(h.find("gp.text").get());
  // The second press must not stack a caption on the first one.
  ASSERT_EQ(captions->numChildren(), 1u);
  auto* text = dynamic_cast<platform::Text*>(captions->children().front().get());
  EXPECT_EQ(text->text(), "Male Call 1");
  // Just before the hold ends. In the 500 ms row a timer left over from the first key would start
  // the fade 500 ms after this press, and alpha would already be near 0.55 here.
  pages_test::waitUntil(h, second, 950);
  EXPECT_DOUBLE_EQ(text->alpha, 1);
  pages_test::waitUntil(h, second, 1500);
  EXPECT_NEAR(text->alpha, 0.5, 0.05);
  pages_test::waitUntil(h, second, 2100);
  EXPECT_EQ(text->alpha, 0);
}

const SecondKeyCase kSecondKeys[] = {
    {.name = "DuringTheHold", .after = 500},
    {.name = "DuringTheFade", .after = 1500},
};
INSTANTIATE_TEST_SUITE_P(Presses, InteractCaptionTest, testing::ValuesIn(kSecondKeys),
                         harness::rowName);

// Times the two movements from each press. Opening moves the keyboard first and more after it;
// shutting brings both back to where they started, and the task counts only the first press.
TEST_F(InteractPageTest, TheTabOpensAndShutsTheKeyboardWithMoreBesideIt) {
  endIntro();
  at(PageInteract::kIntroMs + 1300);
  auto keyboard = layer("keyboard");
  auto more = layer("more");
  h.tapObject("tab");
  EXPECT_EQ(tag("tab"), "open");
  EXPECT_EQ(plays("btn_select").size(), 1u);
  const double pressed = h.now();
  pages_test::waitUntil(h, pressed, 470);
  EXPECT_DOUBLE_EQ(more->y, 1550);  // more waits 0.5 s
  pages_test::waitUntil(h, pressed, 520);
  EXPECT_DOUBLE_EQ(keyboard->y, page()->keyboardOpenY());
  // The open keyboard's y plus its height equals the screen height of 1536, so its foot meets the
  // bottom edge.
  EXPECT_DOUBLE_EQ(page()->keyboardOpenY(), 1536 - page()->keyboardHeight());
  // The 500 ms delay, the 2000 ms rise and 20 ms to spare.
  pages_test::waitUntil(h, pressed, 2520);
  EXPECT_DOUBLE_EQ(more->y, 1240);
  EXPECT_DOUBLE_EQ(more->alpha, 1);
  EXPECT_EQ(task1(), 1);

  h.tapObject("tab");
  EXPECT_EQ(tag("tab"), "closed");
  const double shut = h.now();
  pages_test::waitUntil(h, shut, 270);
  EXPECT_DOUBLE_EQ(keyboard->y, page()->keyboardClosedY());
  pages_test::waitUntil(h, shut, 820);
  EXPECT_DOUBLE_EQ(more->y, 1550);
  EXPECT_EQ(more->alpha, 0);
  EXPECT_EQ(task1(), 1);
}

// When the tab is pressed within the keyboard's own intro, which has settled by 1300 ms.
struct TabPressCase {
  std::string name;
  double afterIntro = 0;  // ms
};

class InteractTabDuringIntroTest : public InteractPageTest,
                                   public testing::WithParamInterface<TabPressCase> {};

// The tab cancels the keyboard's own intro, so the keyboard ends where the tab's tag says.
TEST_P(InteractTabDuringIntroTest, TheKeyboardEndsOpen) {
  endIntro();
  at(PageInteract::kIntroMs + GetParam().afterIntro);
  h.tapObject("tab");
  // Long enough for the intro to have finished had it not been cancelled; it would have pulled the
  // keyboard back to its closed place.
  h.wait(2000);
  EXPECT_EQ(tag("tab"), "open");
  EXPECT_DOUBLE_EQ(layer("keyboard")->y, page()->keyboardOpenY());
}

const TabPressCase kTabPresses[] = {
    {.name = "DuringTheRise", .afterIntro = 100},
    {.name = "DuringTheBounce", .afterIntro = 600},
};
INSTANTIATE_TEST_SUITE_P(Presses, InteractTabDuringIntroTest, testing::ValuesIn(kTabPresses),
                         harness::rowName);

TEST_F(InteractPageTest, ShuttingWhileMoreStillRisesLeavesMoreHidden) {
  endIntro();
  at(PageInteract::kIntroMs + 1300);
  h.tapObject("tab");
  h.wait(1000);  // more rises from 0.5 s to 2.5 s
  h.tapObject("tab");
  // Outlasts the 1.5 s that were left of the rise, so a rise still running would show up as a
  // wrong y or alpha.
  h.wait(3000);
  EXPECT_EQ(tag("tab"), "closed");
  EXPECT_DOUBLE_EQ(layer("keyboard")->y, page()->keyboardClosedY());
  EXPECT_DOUBLE_EQ(layer("more")->y, 1550);
  EXPECT_EQ(layer("more")->alpha, 0);
}

TEST_F(InteractPageTest, MoreShowsThePanelAndHidesItAgain) {
  endIntro();
  openKeyboard();
  h.tapObject("more");
  EXPECT_EQ(task1(), 2);
  // olVoice is optional. A fallback of false here, and of true where it must be off, makes an
  // unset flag fail both checks.
  EXPECT_TRUE(h.gal().olVoice.value_or(false));
  ASSERT_EQ(overlay(), book::overlayPath("voice"));
  EXPECT_LT(object("more")->xScale, 0.9);  // from 0.7
  h.wait(600);
  EXPECT_DOUBLE_EQ(object("more")->xScale, 1);
  h.tapObject("more");
  EXPECT_FALSE(h.gal().olVoice.value_or(true));
  h.wait(450);
  EXPECT_EQ(overlay(), "");
  EXPECT_EQ(task1(), 2);
  h.wait(600);
  h.tapObject("more");
  EXPECT_EQ(overlay(), book::overlayPath("voice"));
}

// The panel's top is at 20 and its height is the screen's less the keyboard's less 30, so its foot
// stays 10 above the open keyboard.
TEST_F(InteractPageTest, ThePanelsParametersFollowTheScreenAndTheKeyboard) {
  endIntro();
  openKeyboard();
  h.tapObject("more");
  // The panel springs open from a small scale, and its bounds are right only once it stands at
  // full size.
  h.wait(1000);
  auto frame = object("frame");
  ASSERT_TRUE(frame);
  const auto& d = h.book->device;
  EXPECT_DOUBLE_EQ(frame->width(), d.screenWidth - 600 * d.scale);
  EXPECT_DOUBLE_EQ(frame->height(), d.screenHeight - page()->keyboardHeight() - 30);
  const auto box = frame->contentBounds();
  EXPECT_NEAR(box.yMin, 20, 0.5);
  EXPECT_NEAR(box.centerX(), d.screenCenterX, 0.5);
}

// Each of the three actions sets its own flag and adds one to the task. Doing them again leaves
// the count at 3.
TEST_F(InteractPageTest, TaskOneCountsTheFirstDragTabAndMoreOnce) {
  endIntro();
  stroke(-40);
  EXPECT_EQ(task1(), 1);
  EXPECT_TRUE(h.gal().taskFlags.count("part1_drag"));
  openKeyboard();
  EXPECT_EQ(task1(), 2);
  EXPECT_TRUE(h.gal().taskFlags.count("part1_keyboard"));
  h.tapObject("more");
  EXPECT_EQ(task1(), 3);
  EXPECT_TRUE(h.gal().taskFlags.count("part1_voice"));
  h.wait(600);
  stroke(40);
  h.tapObject("more");
  h.wait(600);
  h.tapObject("tab");
  h.wait(600);
  EXPECT_EQ(task1(), 3);
}

}  // namespace
}  // namespace interact_test
