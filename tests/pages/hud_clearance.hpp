#pragma once

// The screens on which a page's layout is checked against the screen and the HUD, and where the
// HUD's buttons stand on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/book_harness.hpp"
#include "platform/display/geometry.hpp"

namespace pages_test {

struct HudClearanceScreen {
  std::string name;
  int pixelWidth, pixelHeight;
  std::string model;
};

// Two tablets and two phones: on a small screen the bookmark ribbon and the sound button stand
// larger, and the screen is wider in content units.
inline const HudClearanceScreen kHudClearanceScreens[] = {
    {.name = "tablet 1024x768", .pixelWidth = 1024, .pixelHeight = 768, .model = "iPad"},
    {.name = "tablet 2048x1536", .pixelWidth = 2048, .pixelHeight = 1536, .model = "iPad"},
    {.name = "phone 1136x640", .pixelWidth = 1136, .pixelHeight = 640, .model = "iPhone"},
    {.name = "phone 2436x1125", .pixelWidth = 2436, .pixelHeight = 1125, .model = "iPhone"},
};

// The content bounds of the bookmark ribbon's button and of the sound button.
inline std::vector<platform::Bounds> hudButtons(harness::BookHarness& h) {
  std::vector<platform::Bounds> buttons;
  for (const char* name : {"_bmBtn", "_volBtn"}) {
    auto button = h.find(name);
    EXPECT_TRUE(button) << "no " << name;
    if (button) buttons.push_back(button->contentBounds());
  }
  return buttons;
}

inline bool boundsOverlap(const platform::Bounds& a, const platform::Bounds& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

}  // namespace pages_test
