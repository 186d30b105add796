/*
 * Checks how touches on plist objects become named events or function calls, and how re-anchoring
 * an object leaves it where it stands. The touch tests put objects on the page, feed phases
 * through the simulated touch input and read the outcome from event counts, object fields and the
 * captured log. An event is counted only from the moment its listener is attached, so a test that
 * counts one asks for the count once before touching. The anchor tests use no touches and check
 * positions and content bounds instead.
 */
#include <gtest/gtest.h>

#include "framework/anchorgroups.hpp"
#include "framework/plist.hpp"
#include "framework/plist_fixture.hpp"

namespace book {
namespace {

using platform::TouchPhase;
using testing_support::PlistFixture;

class PlistTouchTest : public PlistFixture {
 protected:
  // The first call for an event attaches a counting listener, so a call before the touch arms it
  // and a later call reads it. The listener keeps a reference into `counts`, which stays valid as
  // other events are added because std::map does not move its elements.
  int heard(const std::string& event) {
    auto& count = counts[event];
    if (!runtime.events.hasListener(event))
      runtime.events.addListener(event, [&count](const platform::Event&) { ++count; });
    return count;
  }
  std::map<std::string, int> counts;
};

TEST_F(PlistTouchTest, TouchThatMovesUpdatesThePointAndDispatchesOnce) {
  heard("next");
  auto& registry = build({{.gen = "rect",
                           .name = "btn",
                           .group = "g",
                           .dispatch = "next",
                           .x = 100,
                           .y = 100,
                           .w = 100,
                           .h = 100}});
  auto& own = fields(*registry.at("btn"));
  EXPECT_EQ(own.event, true);
  // The rect is centred on 100, 100 and spans 50 to 150, so this touch lands inside it.
  touches.touch(TouchPhase::Began, 90, 95);
  touches.touch(TouchPhase::Moved, 110, 120);
  EXPECT_DOUBLE_EQ(*own.tX, 110);
  EXPECT_DOUBLE_EQ(*own.tY, 120);
  touches.touch(TouchPhase::Ended, 111, 121);
  EXPECT_DOUBLE_EQ(*own.tX, 111);
  EXPECT_EQ(heard("next"), 1);
  // The log line holds the point where the touch began, although tX has moved on to 111 by now.
  EXPECT_EQ(log.count("onTap, dispatch = btn next 90 95"), 1);
}

TEST_F(PlistTouchTest, FunctionDispatchReceivesTheTapRecordAndConsumesTheTouch) {
  heard("below");
  std::vector<TapRecord> taps;
  // Both rects cover 0, 0. The touch has to reach `over` first and end there, so the count of
  // `below` stays 0.
  build({{.gen = "rect", .name = "under", .group = "g", .dispatch = "below", .w = 100, .h = 100},
         {.gen = "rect",
          .name = "over",
          .dispatch = [&taps](const TapRecord& t) { taps.push_back(t); },
          .w = 100,
          .h = 100}});
  touches.touch(TouchPhase::Began, 0, 0);
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].name, "over");
  EXPECT_EQ(taps[0].target, plist.registry().at("over"));
  EXPECT_EQ(taps[0].phase, TouchPhase::Began);
  EXPECT_TRUE(taps[0].dispatch);
  EXPECT_EQ(heard("below"), 0);
}

TEST_F(PlistTouchTest, DispatchIsReadAtTheMomentOfTheTouch) {
  heard("second");
  auto& registry = build(
      {{.gen = "rect", .name = "btn", .group = "g", .dispatch = "first", .w = 100, .h = 100}});
  // The object was built with `first`. The handler has to look the field up when the touch arrives
  // instead of keeping the value from the build.
  fields(*registry.at("btn")).dispatch = "second";
  touches.touch(TouchPhase::Began, 0, 0);
  EXPECT_EQ(heard("second"), 1);
}

// With the listener attached twice, one removeEvent would leave the second behind.
TEST_F(PlistTouchTest, AddEventTwiceAttachesOneListener) {
  heard("tap");
  auto& registry =
      build({{.gen = "rect", .name = "btn", .group = "g", .dispatch = "tap", .w = 100, .h = 100}});
  auto button = registry.at("btn");
  // build has already attached a listener, so this call is the second attachment.
  plist.addEvent(button);
  plist.removeEvent(button);
  EXPECT_FALSE(button->hasTouchListener());
  touches.touch(TouchPhase::Began, 0, 0);
  EXPECT_EQ(heard("tap"), 0);
}

// Only a touch's beginning is consumed: its later phases reach the objects below.
TEST_F(PlistTouchTest, LaterPhasesOfATouchAreNotConsumed) {
  heard("tap");
  std::vector<platform::TouchPhase> below;
  // Created before the button, so it lies underneath and sees only what the button lets through.
  auto under = display.newRect(page, 0, 0, 100, 100);
  under->addTouchListener([&below](platform::TouchEvent& touch) {
    below.push_back(touch.phase);
    return true;
  });
  build({{.gen = "rect", .name = "btn", .group = "g", .dispatch = "tap", .w = 100, .h = 100}});
  touches.touch(TouchPhase::Began, 0, 0);
  touches.touch(TouchPhase::Moved, 5, 5);
  touches.touch(TouchPhase::Ended, 5, 5);
  touches.touch(TouchPhase::Cancelled, 5, 5);
  EXPECT_EQ(heard("tap"), 1);
  EXPECT_EQ(below, (std::vector<platform::TouchPhase>{TouchPhase::Moved, TouchPhase::Ended,
                                                      TouchPhase::Cancelled}));
}

TEST_F(PlistTouchTest, EnableReachesEveryDispatchAtAnyDepth) {
  auto outer = display.newGroup(page);
  auto inner = display.newGroup(outer);
  auto deep = display.newGroup(inner);
  // Each group nests in the one before and holds one dispatching object, so enable(outer) has to
  // descend through all three. `plain` has no dispatch and must stay without an event.
  GroupTable table{{"outer", outer}, {"inner", inner}, {"deep", deep}};
  StageList list{{.gen = "rect", .name = "a", .group = "outer", .dispatch = "a"},
                 {.gen = "rect", .name = "b", .group = "inner", .dispatch = "b"},
                 {.gen = "rect", .name = "c", .group = "deep", .dispatch = "c"},
                 {.gen = "rect", .name = "plain"}};
  auto& registry = plist.createObj({.list = list, .group = table, .pageGroup = page});
  // With b detached while a and c are still attached, enable has to restore the missing listener
  // and cope with those already present.
  plist.removeEvent(registry.at("b"));
  plist.enable(outer, true);
  for (const char* name : {"a", "b", "c"}) EXPECT_EQ(fields(*registry.at(name)).event, true);
  plist.enable(outer, false);
  for (const char* name : {"a", "b", "c"}) EXPECT_EQ(fields(*registry.at(name)).event, false);
  EXPECT_FALSE(fields(*registry.at("plain")).event);
  // Drops what was logged so far, so the counts below cover only the second disable. That call
  // finds three dispatching objects without a listener and logs one alert for each; a total of 3
  // means that `plain` logs none.
  log.clearCaptured();
  plist.enable(outer, false);
  for (const char* name : {"a", "b", "c"})
    EXPECT_EQ(log.count(std::string("Alert! ") + name + " doesn't have an event to remove"), 1);
  EXPECT_EQ(log.count("Alert!"), 3);
}

TEST_F(PlistTouchTest, EnableSwitchesAGroupWithChildrenThatHasItsOwnDispatch) {
  heard("word");
  auto block = display.newGroup(page);
  block->name = "tappableText";
  display.newRect(block, 0, 0, 100, 100);
  // This group does not come from a stage list, so its dispatch is set by hand. enable must act on
  // the group passed in and not just on its children: the touch hits the child rect, which has no
  // dispatch of its own, and the group answers.
  fields(*block).dispatch = "word";
  plist.enable(block, true);
  touches.touch(TouchPhase::Began, 0, 0);
  EXPECT_EQ(heard("word"), 1);
  plist.enable(block, false);
  touches.touch(TouchPhase::Began, 0, 0);
  EXPECT_EQ(heard("word"), 1);
}

TEST_F(PlistTouchTest, RemoveEventWithoutListenerOnlyLogs) {
  auto rect = display.newRect(page, 0, 0, 10, 10);
  rect->name = "lone";
  plist.removeEvent(rect);
  EXPECT_EQ(log.count("Alert! lone doesn't have an event to remove"), 1);
  EXPECT_FALSE(fields(*rect).event);
}

class AnchorgroupsTest : public PlistFixture {
 protected:
  Anchorgroups anchorgroups;
};

TEST_F(AnchorgroupsTest, ObjectKeepsItsPlaceAndNamesItsNewAnchor) {
  auto rect = display.newRect(page, 100, 100, 40, 20);
  auto before = rect->contentBounds();
  // A 40 by 20 rect centred on 100, 100 spans 80 to 120 across and 90 to 110 down. Anchor 0, 1 is
  // its left edge and its bottom, so x becomes 80 and y 110 while the bounds stay the same.
  anchorgroups.create(rect, 0, 1);
  EXPECT_EQ(rect->name, "nameless");
  EXPECT_DOUBLE_EQ(rect->x, 80);
  EXPECT_DOUBLE_EQ(rect->y, 110);
  auto after = rect->contentBounds();
  EXPECT_NEAR(after.xMin, before.xMin, 1e-9);
  EXPECT_NEAR(after.yMax, before.yMax, 1e-9);
}

TEST_F(AnchorgroupsTest, GroupIsCentredOnceThenMovedByItsAnchor) {
  auto group = display.newGroup(page);
  display.newRect(group, 300, 200, 100, 50);
  // The child spans 250 to 350 across and 175 to 225 down, so centring puts the group's x at 300,
  // and xOrig records it.
  anchorgroups.create(group);
  EXPECT_TRUE(group->anchorChildren);
  EXPECT_DOUBLE_EQ(group->x, 300);
  EXPECT_DOUBLE_EQ(*fields(*group).xOrig, 300);
  // The group is already centred, so only the anchor moves it: half of 100 to the right gives 350,
  // half of 50 down gives 225. The right edge stays at 350.
  anchorgroups.create(group, 1, 1);
  EXPECT_DOUBLE_EQ(group->x, 350);
  EXPECT_DOUBLE_EQ(group->y, 225);
  EXPECT_NEAR(group->contentBounds().xMax, 350, 1e-9);
}

TEST_F(AnchorgroupsTest, EmptyGroupKeepsItsAnchorAndPosition) {
  auto group = display.newGroup(page);
  group->x = 5;
  // Without children the group has no extent to anchor, so the call leaves it alone: the requested
  // 0 is not taken over and anchorX stays 0.5.
  anchorgroups.create(group, 0, 0);
  EXPECT_FALSE(group->anchorChildren);
  EXPECT_DOUBLE_EQ(group->x, 5);
  EXPECT_DOUBLE_EQ(group->anchorX, 0.5);
}

}  // namespace
}  // namespace book
