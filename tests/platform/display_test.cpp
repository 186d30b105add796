/*
 * Checks the display tree without drawing: where objects lie, how groups hold their children,
 * which object a touch reaches and how images are found. Most tests use one fixture, whose Display
 * makes objects under a root group while a TouchDispatcher sends touches through that same root.
 * Listeners write what they receive into a trace, so both the targets and their order can be
 * compared. Faults and missing files are checked by counting lines on a captured log. Several
 * tests drop or remove objects in the middle of a call, because groups, listeners and tweens have
 * to cope with that.
 */
#include "platform/display/display.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "harness/row_names.hpp"
#include "platform/display/touch.hpp"
#include "platform/runtime/runtime.hpp"

namespace platform {
namespace {

// The order of the fields matters: members are built from top to bottom, and `display` and
// `touches` are handed the ones above them.
class DisplayTest : public testing::Test {
 protected:
  Log log;
  ContentRoot content{BOOK_FIXTURES};
  Display display{log, content};
  GroupPtr root = std::make_shared<Group>();
  TouchDispatcher touches{root, Faults(&log)};

  // Capture starts before the test body, so that the lines written there can be counted.
  void SetUp() override { log.startCapture(); }

  // A rect that records the touches it receives and consumes them when asked to.
  std::shared_ptr<Rect> target(const GroupPtr& parent, const std::string& name, double x, double y,
                               std::vector<std::string>& trace, bool consume = true) {
    auto rect = display.newRect(parent, x, y, 100, 100);
    rect->name = name;
    // `trace` is held by reference and must outlive every touch sent to the rect; the name and the
    // answer are copied. The phase is used as an index, so the words must stay in the order of
    // TouchPhase.
    rect->addTouchListener([&trace, name, consume](TouchEvent& e) {
      const char* phases[] = {"began", "moved", "ended", "cancelled"};
      trace.push_back(name + ":" + phases[static_cast<int>(e.phase)]);
      return consume;
    });
    return rect;
  }
};

void expectBounds(const Bounds& b, double xMin, double yMin, double xMax, double yMax) {
  EXPECT_NEAR(b.xMin, xMin, 1e-6);
  EXPECT_NEAR(b.yMin, yMin, 1e-6);
  EXPECT_NEAR(b.xMax, xMax, 1e-6);
  EXPECT_NEAR(b.yMax, yMax, 1e-6);
}

// Anchor (0, 1) is the bottom left corner, so the box reaches right and up from the rect's
// position. That position is (10, 20) in a group at (100, 50), hence (110, 70), which is added to
// the turned box 0..20 by 0..80.
TEST_F(DisplayTest, ContentBoundsOfRotatedScaledAnchoredObject) {
  auto group = display.newGroup(root);
  group->x = 100;
  group->y = 50;
  auto rect = display.newRect(group, 10, 20, 40, 20);
  rect->anchorX = 0;
  rect->anchorY = 1;
  rect->xScale = 2;
  rect->rotation = 90;
  // Local box (0..40, -20..0), scaled x2 -> (0..80, -20..0), turned 90 degrees -> (0..20, 0..80).
  expectBounds(rect->contentBounds(), 110, 70, 130, 150);
  // Going to content and back must return the same point, which holds only if the inverse undoes
  // scale, rotation and anchor in the opposite order.
  Point back = rect->contentToLocal(rect->localToContent({5, -5}));
  EXPECT_NEAR(back.x, 5, 1e-9);
  EXPECT_NEAR(back.y, -5, 1e-9);
}

// The children cover 75..350 by 75..230 inside the group, so their centre is (212.5, 152.5) and
// their size 275x155. Each change of anchoring is paired with a move of the group that cancels it.
TEST_F(DisplayTest, AnchoringChildrenKeepsThemInPlaceOnScreen) {
  auto group = display.newGroup(root);
  group->x = 30;
  group->y = 40;
  display.newRect(group, 100, 100, 50, 50);
  display.newRect(group, 300, 200, 100, 60);
  Bounds before = group->contentBounds();
  // Centre the group on its content, then move its anchor to the top right corner.
  Bounds inner = group->childrenBounds();
  group->x += inner.centerX();
  group->y += inner.centerY();
  // From here the group's position stands for the anchor point of its content, by default the
  // middle. Without the shift by the centre above, everything would jump by that amount.
  group->anchorChildren = true;
  expectBounds(group->contentBounds(), before.xMin, before.yMin, before.xMax, before.yMax);
  // The group moves by its size times the change of anchor: x = 242.5 + 275 * 0.5 = 380, the right
  // edge, and y = 192.5 - 155 * 0.5 = 115, the top edge.
  group->x += group->width() * (1 - 0.5);
  group->y += group->height() * (0 - 0.5);
  group->anchorX = 1;
  group->anchorY = 0;
  expectBounds(group->contentBounds(), before.xMin, before.yMin, before.xMax, before.yMax);
  EXPECT_NEAR(group->x, before.xMax, 1e-9);
  EXPECT_NEAR(group->y, before.yMin, 1e-9);
}

TEST_F(DisplayTest, InsertAtIndexFrontBackAndRemoveTwice) {
  auto group = display.newGroup(root);
  auto a = display.newRect(group, 0, 0, 1, 1);
  auto b = display.newRect(group, 0, 0, 1, 1);
  auto c = display.newRect(nullptr, 0, 0, 1, 1);
  // Indexes count from 0 and inserting pushes later children back: a, b becomes a, c, b. The front
  // is the last index and the back is 0.
  group->insert(1, c);
  EXPECT_EQ(group->indexOf(c.get()), 1);
  a->toFront();
  EXPECT_EQ(group->indexOf(a.get()), 2);
  a->toBack();
  EXPECT_EQ(group->indexOf(a.get()), 0);
  b->removeSelf();
  // A second removal must do nothing; if it took out another child, the count below would not be
  // 2.
  b->removeSelf();
  EXPECT_TRUE(b->removed());
  EXPECT_EQ(group->numChildren(), 2u);
  // Removing a group marks its children as removed too, even those still held elsewhere.
  group->removeSelf();
  EXPECT_TRUE(a->removed());
}

// The child must not keep pointing at a group that is gone: parent() gives null, and removeSelf()
// has to work without a parent.
TEST_F(DisplayTest, ChildOutlivingItsGroupIsLeftParentless) {
  auto child = display.newRect(nullptr, 10, 10, 1, 1);
  display.newGroup()->insert(child);  // the group goes at once; a registry keeps the child
  EXPECT_EQ(child->parent(), nullptr);
  child->removeSelf();
  EXPECT_TRUE(child->removed());
}

// The defaults describe a plain visible object that is hit, so a row names only what differs.
// Designated initializers must follow the order of these fields.
struct HitCase {
  std::string name;
  bool ownVisible = true;
  double ownAlpha = 1;
  bool hitTestable = false;
  bool parentVisible = true;
  double parentAlpha = 1;
  bool hit = true;
};

// DisplayTest already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class HitRules : public DisplayTest, public testing::WithParamInterface<HitCase> {};

TEST_P(HitRules, FollowVisibilityAlphaAndHitTestable) {
  const auto& c = GetParam();
  std::vector<std::string> trace;
  auto parent = display.newGroup(root);
  parent->isVisible = c.parentVisible;
  parent->alpha = c.parentAlpha;
  auto rect = target(parent, "rect", 50, 50, trace);
  rect->isVisible = c.ownVisible;
  rect->alpha = c.ownAlpha;
  rect->isHitTestable = c.hitTestable;
  touches.touch(TouchPhase::Began, 50, 50);
  EXPECT_EQ(!trace.empty(), c.hit);
}

// `isHitTestable` overrides the object's own hidden or transparent state, but not that of its
// parent: a hidden or transparent group shuts out everything inside it.
const HitCase kHitCases[] = {
    {.name = "shown"},
    {.name = "transparent", .ownAlpha = 0, .hit = false},
    {.name = "transparentHitTestable", .ownAlpha = 0, .hitTestable = true},
    {.name = "hidden", .ownVisible = false, .hit = false},
    {.name = "hiddenHitTestable", .ownVisible = false, .hitTestable = true},
    {.name = "insideHiddenGroup", .hitTestable = true, .parentVisible = false, .hit = false},
    {.name = "insideTransparentGroup", .hitTestable = true, .parentAlpha = 0, .hit = false},
};
INSTANTIATE_TEST_SUITE_P(Cases, HitRules, testing::ValuesIn(kHitCases), harness::rowName);

// A transparent group that is hit-testable (a button drawn as a group) takes touches itself,
// though nothing inside it does.
TEST_F(DisplayTest, TransparentHitTestableGroupTakesTouchesItselfAndNotForItsContent) {
  std::vector<std::string> trace;
  auto button = display.newGroup(root);
  button->alpha = 0;
  button->isHitTestable = true;
  target(button, "inside", 50, 50, trace);
  button->addTouchListener([&trace](TouchEvent&) {
    trace.push_back("button");
    return true;
  });
  touches.touch(TouchPhase::Began, 50, 50);
  // Without the flag, the transparent group is passed over like any other, so the second touch
  // adds nothing and the trace keeps its single entry.
  button->isHitTestable = false;
  touches.touch(TouchPhase::Began, 50, 50);
  EXPECT_EQ(trace, (std::vector<std::string>{"button"}));
}

// A listener that throws is named on the log and counts as not consuming the touch.
TEST_F(DisplayTest, ThrowingTouchListenerIsNamedAndTheTouchGoesOnBelow) {
  std::vector<std::string> trace;
  target(root, "below", 50, 50, trace);
  auto top = display.newRect(root, 50, 50, 100, 100);
  top->name = "top";
  top->addTouchListener([](TouchEvent&) -> bool { throw std::runtime_error("boom"); });
  // Silencing the log does not stop it counting, so the fault can still be checked below.
  log.setSilenced(true);
  touches.touch(TouchPhase::Began, 50, 50);
  EXPECT_EQ(trace, (std::vector<std::string>{"below:began"}));
  EXPECT_EQ(log.count("** FAULT IN touch listener of \"top\": boom"), 1);
}

// Later children lie on top, so "middle" is asked before "bottom". It returns false, which lets
// the touch go on down.
TEST_F(DisplayTest, TouchPassesThroughToTheObjectBelowUntilConsumed) {
  std::vector<std::string> trace;
  target(root, "bottom", 50, 50, trace);
  target(root, "middle", 50, 50, trace, false);
  display.newRect(root, 50, 50, 100, 100);  // no listener: never a target
  touches.touch(TouchPhase::Began, 50, 50);
  EXPECT_EQ(trace, (std::vector<std::string>{"middle:began", "bottom:began"}));
}

// The touch moves to (400, 400), over "other", yet "held" still gets it. The end of the touch
// releases the focus by itself, so the next Began goes to whatever lies under it.
TEST_F(DisplayTest, FocusHoldsEveryPhaseOfItsTouch) {
  std::vector<std::string> trace;
  auto held = target(root, "held", 50, 50, trace);
  target(root, "other", 400, 400, trace);
  touches.touch(TouchPhase::Began, 50, 50);
  touches.setFocus(held);
  touches.touch(TouchPhase::Moved, 400, 400);
  touches.touch(TouchPhase::Ended, 400, 400);
  touches.touch(TouchPhase::Began, 400, 400);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"held:began", "held:moved", "held:ended", "other:began"}));
}

TEST_F(DisplayTest, ListenerMayRemoveItsObjectAndFocusDoesNotKeepItAlive) {
  std::shared_ptr<Rect> rect = display.newRect(root, 50, 50, 100, 100);
  TouchListenerId id = 0;
  int calls = 0;
  // The listener needs its own id, which is known only once this call returns, so `id` is declared
  // first and captured by reference. While running it removes itself and its object and then asks
  // for the focus, so the dispatcher must cope with all three during the call.
  id = rect->addTouchListener([&](TouchEvent& e) {
    ++calls;
    e.target->removeTouchListener(id);
    e.target->removeSelf();
    touches.setFocus(e.target);
    return true;
  });
  touches.touch(TouchPhase::Began, 50, 50);
  std::weak_ptr<Rect> weak = rect;
  // This was the last owner the test held. Expiry shows that neither the root, the dispatcher nor
  // the focus still owns the rect, and the touches after it must find no target.
  rect.reset();
  EXPECT_TRUE(weak.expired());
  touches.touch(TouchPhase::Moved, 50, 50);
  touches.touch(TouchPhase::Began, 50, 50);
  EXPECT_EQ(calls, 1);
}

TEST_F(DisplayTest, MissingImageIsReportedOnceAndStandsInAtItsSize) {
  // A negative height means upside down: the size is kept as 80 and flipY is set. The second
  // request for the same name adds no further log line.
  auto first = display.newImage(root, "images/nothing/here.png", 120, -80);
  auto second = display.newImage(root, "images/nothing/here.png", 10, 10);
  EXPECT_TRUE(first->standIn());
  EXPECT_TRUE(first->flipY);
  EXPECT_DOUBLE_EQ(first->width(), 120);
  EXPECT_DOUBLE_EQ(first->height(), 80);
  EXPECT_EQ(log.count("** IMAGE NOT FOUND = images/nothing/here.png"), 1);
}

// A name may not climb out of the root, whether at once or after entering a folder:
// "images/../../secret" goes one level down and two up. Absolute paths are refused as well.
TEST(ContentRoot, NamesStayInsideTheRoot) {
  ContentRoot content{BOOK_FIXTURES};
  EXPECT_TRUE(content.resolve("images/a.png"));
  EXPECT_FALSE(content.resolve("../secret"));
  EXPECT_FALSE(content.resolve("images/../../secret"));
  EXPECT_FALSE(content.resolve("/etc/passwd"));
  EXPECT_FALSE(content.resolve(""));
}

// After the reset below, the group is the owner that the callback takes away. The rect must still
// last until the callback returns, so the running tween cannot rely on the group to keep it alive.
TEST(TweenOnObject, RemovingTheObjectFromItsOwnCompletionIsSafe) {
  Runtime runtime;
  auto group = std::make_shared<Group>();
  auto rect = std::make_shared<Rect>(10, 10);
  group->insert(rect);
  bool done = false;
  runtime.tweens.to(rect,
                    {.to = {{Prop::Alpha, 0}}, .time = 50, .onComplete = [&](const ObjectPtr& o) {
                       o->removeSelf();
                       done = true;
                     }});
  rect.reset();
  runtime.advance(100);
  EXPECT_TRUE(done);
  EXPECT_EQ(group->numChildren(), 0u);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// `found` is the bare file name, without its folder, because that is what the test compares.
struct ImageSetCase {
  std::string name;
  std::string suffix;
  std::string asked;
  std::string found;  // "" when nothing is found
};

class ImageSets : public testing::TestWithParam<ImageSetCase> {};

// A file without the suffix is a normal find and may not be logged; only when neither name exists
// is there one line, naming the image as missing.
TEST_P(ImageSets, SuffixedFileIsTakenWhereItExists) {
  const auto& c = GetParam();
  Log log;
  log.startCapture();
  ContentRoot content{BOOK_FIXTURES};
  Display display{log, content};
  display.setImageSuffix(c.suffix);
  auto file = display.findImage(c.asked);
  EXPECT_EQ(file ? file->filename().string() : "", c.found);
  EXPECT_EQ(log.count("** IMAGE NOT FOUND = "), c.found.empty() ? 1 : 0);
}

const ImageSetCase kImageSets[] = {
    {.name = "baseSet", .suffix = "", .asked = "images/sets/both.png", .found = "both.png"},
    {.name = "doubleSet", .suffix = "@2", .asked = "images/sets/both.png", .found = "both@2.png"},
    {.name = "doubleSetFallsBack",
     .suffix = "@2",
     .asked = "images/sets/base.png",
     .found = "base.png"},
    {.name = "missing", .suffix = "@2", .asked = "images/sets/none.png", .found = ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, ImageSets, testing::ValuesIn(kImageSets), harness::rowName);

}  // namespace
}  // namespace platform
