/*
 * Opens pages at two screen sizes and compares the centre of a target's content bounds with the
 * bounds of two HUD buttons. Each table row gives a page, a target and a screen; a target that is
 * built later also names the object to tap first. The target itself is not tapped, so a failure
 * here means an overlap in layout.
 */
#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "pages/page_rig.hpp"

namespace {

struct TargetRow {
  std::string name;
  int page;
  std::string target;
  std::string opener;  // tapped first to build part 2; "" for a target of part 1
  int pixelWidth, pixelHeight;
};

const TargetRow kTargetRows[] = {
    {"page 5 flax", 5, "flaxBtn", "", 1024, 768},
    {"page 5 dog", 5, "dogBtn", "flaxBtn", 1024, 768},
    {"page 5 dog on a phone", 5, "dogBtn", "flaxBtn", 2436, 1125},
    {"page 6 branch", 6, "branchBtn", "", 1024, 768},
    {"page 6 branch on a phone", 6, "branchBtn", "", 2436, 1125},
    {"page 6 rat", 6, "ratBtn", "branchBtn", 1024, 768},
    {"page 6 rat on a phone", 6, "ratBtn", "branchBtn", 2436, 1125},
    {"page 8 next", 8, "btn_next", "", 1024, 768},
    {"page 10 cat", 10, "catBtn", "", 1024, 768},
    {"page 10 cat on a phone", 10, "catBtn", "", 2436, 1125},
};

struct TapTargetTest : pages_test::StoryRig, testing::WithParamInterface<TargetRow> {
  // The edges count as inside, so a centre exactly on a button's border fails the test.
  static bool inside(const platform::Bounds& box, double x, double y) {
    return x >= box.xMin && x <= box.xMax && y >= box.yMin && y <= box.yMax;
  }
};

// A tap on the centre of a page's target reaches the target, not the ribbon or the sound button.
TEST_P(TapTargetTest, TheTargetsCentreLiesOutsideTheHudsButtons) {
  const TargetRow& row = GetParam();
  writeList("global", 300);
  writeList("p_" + std::to_string(row.page), 60000);
  pixelWidth = row.pixelWidth;
  pixelHeight = row.pixelHeight;
  open(row.page, false, true);
  if (!row.opener.empty()) {
    // The opener must be listening before it is tapped, or the target of part 2 would not get
    // built.
    ASSERT_TRUE(waitFor([&] { return takesTaps(row.opener); }, 3000));
    h->tap(row.opener);
    h->wait(1100);
  }
  auto target = h->find(row.target);
  ASSERT_TRUE(target);
  platform::Bounds box = target->contentBounds();
  const double x = box.centerX(), y = box.centerY();
  for (const char* hud : {"_bmBtn", "_volBtn"})
    EXPECT_FALSE(inside(h->find(hud)->contentBounds(), x, y)) << hud << " at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Pages, TapTargetTest, testing::ValuesIn(kTargetRows), harness::rowName);

}  // namespace
