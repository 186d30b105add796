#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "test_pages.hpp"

namespace book {
namespace {

using testing_pages::addWholeBook;
using testing_pages::Journal;

TEST(BookStepsTest, TouchablesNameWhatATapWouldReachFrontToBack) {
  harness::BookHarness h;
  addWholeBook(*h.book, std::make_shared<Journal>());
  h.start();
  auto& display = h.platform.display;
  int nextTaps = 0;
  auto listen = [](const platform::ObjectPtr& object, int* taps = nullptr) {
    object->addTouchListener([taps](platform::TouchEvent& e) {
      if (taps && e.phase == platform::TouchPhase::Ended) ++*taps;
      return true;
    });
  };
  // 1024 x 768 pixels over 2048 x 1536 units: half a pixel a unit.
  auto next = display.newRect(h.platform.stage.top, 1900, 1400, 100, 60);
  next->alpha = 0;
  next->isHitTestable = true;
  listen(next, &nextTaps);
  h.book->plist.registry()["next"] = next;
  listen(display.newCircle(h.platform.stage.top, 100, 200, 30));
  auto hidden = display.newRect(h.platform.stage.top, 500, 500, 10, 10);
  hidden->isVisible = false;
  listen(hidden);

  h.printed.clear();
  ASSERT_TRUE(h.runner.run("touchables # every button").ok);
  ASSERT_GE(h.printed.size(), 2u);
  // Centre and size in content units, then in screen pixels.
  EXPECT_EQ(h.printed[0], "- circle 100 200 60 60 px 50 100 30 30");
  EXPECT_EQ(h.printed[1], "next rect 1900 1400 100 60 px 950 700 50 30");
  // A centre copied from the line into a tap reaches the object.
  ASSERT_TRUE(h.runner.run("tap 1900 1400").ok);
  EXPECT_EQ(nextTaps, 1);

  EXPECT_EQ(h.runner.run("touchables now").message,
            "line 1: touchables: takes no arguments, not 1 argument");
  EXPECT_EQ(h.runner.run("state x").message, "line 1: state: takes no arguments, not 1 argument");
}

}  // namespace
}  // namespace book
