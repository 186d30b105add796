/*
 * Drives a scroll view with synthetic touches and a hand-stepped clock, then reads back where its
 * content stands. Touches enter through the dispatcher built over the shared root, and time passes
 * when a test calls runtime.advance, so throws and springs play out without real waiting. Dragging
 * up makes the content's y negative; with the plain column it runs from 0 down to 300 - 1000 =
 * -700. A drag leaves the finger down, so a test has to lift before it can look at what follows a
 * release.
 */
#include "platform/widgets/scroll_view.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// A view of 400 x 300 at (100, 50) over a column 400 wide and 1000 high.
class ScrollViewTest : public testing::Test {
 protected:
  // Overwrites the rectangle in the options it is given, so a test sets behaviour alone. A Rect is
  // placed by its centre: (200, 500) puts the column at 0..400 by 0..1000 of the content, starting
  // at the content's origin.
  std::shared_ptr<ScrollView> make(ScrollViewOptions options) {
    options.left = 100;
    options.top = 50;
    options.width = 400;
    options.height = 300;
    auto view = ScrollView::create(runtime, touches, options, root);
    auto column = std::make_shared<Rect>(400, 1000);
    column->x = 200;
    column->y = 500;
    view->content()->insert(column);
    return view;
  }

  // A drag in frames of its own, 20 units a frame.
  void drag(Point from, Point to, int steps = 10) {
    // The clock moves before each Moved touch, so that successive touches lie a frame apart and
    // the drag has a speed. Counting i from 1 to steps makes the last move land on the end point.
    touches.touch(TouchPhase::Began, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
      runtime.advance(Runtime::kFrameMs);
      touches.touch(TouchPhase::Moved, from.x + (to.x - from.x) * i / steps,
                    from.y + (to.y - from.y) * i / steps);
    }
  }
  void lift(Point at) { touches.touch(TouchPhase::Ended, at.x, at.y); }

  Runtime runtime;
  GroupPtr root = std::make_shared<Group>();
  // Has to stay below root, which its initialiser reads: members are built in order of
  // declaration.
  TouchDispatcher touches{root};
};

TEST_F(ScrollViewTest, DragMovesTheContentAlongItsEnabledAxisAndTellsTheListener) {
  std::vector<ScrollPhase> phases;
  auto view =
      make({.horizontalScrollDisabled = true, .friction = 0, .listener = [&](const ScrollEvent& e) {
              phases.push_back(e.phase);
            }});
  // The finger goes 100 left and 200 up; with the horizontal axis disabled, the 200 up is all that
  // reaches the content.
  drag({300, 300}, {200, 100});
  EXPECT_DOUBLE_EQ(view->contentPosition().y, -200);
  EXPECT_DOUBLE_EQ(view->contentPosition().x, 0);
  lift({200, 100});
  // With a friction of 0 the release starts no coasting, so the position is still the one the drag
  // left.
  runtime.advance(100);
  EXPECT_DOUBLE_EQ(view->contentPosition().y, -200);
  ASSERT_GE(phases.size(), 3u);
  EXPECT_EQ(phases.front(), ScrollPhase::Began);
  EXPECT_EQ(phases[1], ScrollPhase::Moved);
  EXPECT_EQ(phases.back(), ScrollPhase::Ended);
}

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtItsEndsAndTheBottomPadding) {
  auto view = make({.verticalScrollDisabled = false,
                    .friction = 0,
                    .isBounceEnabled = false,
                    .bottomPadding = 100});
  drag({300, 100}, {300, 340});
  EXPECT_DOUBLE_EQ(view->contentPosition().y, 0);
  lift({300, 340});
  // The padding counts as content height: 1000 + 100 = 1100, which leaves the view of 300 a lower
  // limit of -800.
  EXPECT_DOUBLE_EQ(view->scrollLimits().y, 300 - 1100);
  drag({300, 340}, {300, -2000});
  EXPECT_DOUBLE_EQ(view->contentPosition().y, -800);
  lift({300, -2000});
  runtime.advance(500);
  EXPECT_DOUBLE_EQ(view->contentPosition().y, -800);
}

TEST_F(ScrollViewTest, WithBounceAnOverscrollGivesAndSpringsBack) {
  auto view = make({.friction = 0});
  drag({300, 100}, {300, 300});
  EXPECT_GT(view->contentPosition().y, 0);
  lift({300, 300});
  // A second is enough for the spring to finish, and it has to land on the limit itself, not
  // merely near it.
  runtime.advance(1000);
  EXPECT_DOUBLE_EQ(view->contentPosition().y, 0);
}

TEST_F(ScrollViewTest, AReleasedThrowCoastsUnderFrictionAndComesToRest) {
  auto view = make({.horizontalScrollDisabled = true, .isBounceEnabled = false});
  drag({300, 300}, {300, 200});
  double released = view->contentPosition().y;
  lift({300, 200});
  runtime.advance(100);
  double coasting = view->contentPosition().y;
  EXPECT_LT(coasting, released);
  runtime.advance(5000);
  double rest = view->contentPosition().y;
  // Rest is shown by two readings a second apart that agree.
  runtime.advance(1000);
  EXPECT_DOUBLE_EQ(view->contentPosition().y, rest);
  EXPECT_LT(rest, coasting);
}

TEST_F(ScrollViewTest, AChildTakesTheBeginningItConsumesAndTheRestOfTheRectangleScrolls) {
  auto view = make({.friction = 0, .isBounceEnabled = false});
  auto button = std::make_shared<Rect>(100, 100);
  button->x = 100;
  button->y = 100;
  int taps = 0;
  button->addTouchListener([&](TouchEvent& e) {
    if (e.phase == TouchPhase::Began) ++taps;
    // Returning true consumes the touch. Because the button takes the Began, the view gets no drag
    // and stays at 0 although the finger travels 100 up.
    return true;
  });
  view->content()->insert(button);

  drag({200, 150}, {200, 50});  // begins on the button (content point 100, 100)
  lift({200, 50});
  EXPECT_EQ(taps, 1);
  EXPECT_DOUBLE_EQ(view->contentPosition().y, 0);

  drag({450, 300}, {450, 200});  // begins on the bare column
  EXPECT_DOUBLE_EQ(view->contentPosition().y, -100);
  // The drag keeps its focus outside the rectangle.
  touches.touch(TouchPhase::Moved, 450, 0);
  EXPECT_DOUBLE_EQ(view->contentPosition().y, -300);
  lift({450, 0});
}

TEST_F(ScrollViewTest, TouchesOutsideTheRectangleNeitherScrollNorReachClippedContent) {
  auto view = make({.friction = 0});
  auto below = std::make_shared<Rect>(400, 100);
  below->x = 200;
  below->y = 400;  // content 350..450: below the view's bottom at 350
  int hits = 0;
  below->addTouchListener([&](TouchEvent&) { return ++hits, true; });
  view->content()->insert(below);
  // On the screen the rectangle spans 400..500, so the touch at 420 would hit it if clipping did
  // not count. The drag then ends at 320, inside the view: entering halfway does not start a
  // scroll either.
  drag({300, 420}, {300, 320});
  lift({300, 320});
  EXPECT_EQ(hits, 0);
  EXPECT_DOUBLE_EQ(view->contentPosition().y, 0);
}

TEST_F(ScrollViewTest, ALockedViewTakesNoDragUntilUnlocked) {
  auto view = make({.friction = 0, .isLocked = true});
  drag({300, 300}, {300, 200});
  lift({300, 200});
  EXPECT_DOUBLE_EQ(view->contentPosition().y, 0);
  view->setIsLocked(false);
  drag({300, 300}, {300, 200});
  lift({300, 200});
  EXPECT_DOUBLE_EQ(view->contentPosition().y, -100);
}

TEST_F(ScrollViewTest, ThePositionIsSetAtOnceWithinTheLimitsAndStopsAThrow) {
  auto view = make({.isBounceEnabled = false});
  drag({300, 300}, {300, 100});
  lift({300, 100});
  // The lift has left a throw running. If setting the position did not stop it, the content would
  // have moved away from -500 by the end of the 500 ms.
  view->scrollToPosition(0, -500);
  runtime.advance(500);
  EXPECT_DOUBLE_EQ(view->contentPosition().y, -500);
  view->scrollToPosition(0, -5000);
  EXPECT_DOUBLE_EQ(view->contentPosition().y, -700);
  EXPECT_DOUBLE_EQ(view->contentPosition().x, 0);
}

TEST_F(ScrollViewTest, ABackgroundIsPaintedOnlyWhenAsked) {
  auto bare = make({});
  EXPECT_EQ(bare->numChildren(), 1u);
  auto painted = make({.backgroundColor = Color{0.5, 0.2, 0.1, 1}});
  ASSERT_EQ(painted->numChildren(), 2u);
  // The background has to be the first child, so that it is painted beneath the content.
  EXPECT_EQ(painted->children().front()->kind(), Kind::Rect);
  EXPECT_EQ(painted->children().back(), painted->content());
}

}  // namespace
}  // namespace platform
