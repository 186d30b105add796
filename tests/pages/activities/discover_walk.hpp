#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "framework/overlays.hpp"
#include "harness/book_harness.hpp"
#include "platform/scene/scene_manager.hpp"

namespace pages_test {

// The reader's way from the home page to the discover face: the panel's DISCOVER, then a tap
// that closes the instructions the first discover face of a run ends with. `homeSettled`
// waits for the home page to take touches.
inline void walkToDiscoverFace(harness::BookHarness& h, const std::function<bool()>& homeSettled) {
  h.tapObject("_bmBtn");
  h.wait(1000);
  h.tapObject("discover");
  h.wait(1500);
  ASSERT_TRUE(homeSettled());
  h.wait(1000);
  ASSERT_EQ(h.platform.scenes->overlayName(), book::overlayPath("discover"));
  h.tap(h.book->device.screenCenterX, h.book->device.screenCenterY);
  h.wait(1500);
  ASSERT_EQ(h.platform.scenes->overlayName(), "");
}

}  // namespace pages_test
