/*
 * Checks the named colour schemes, both as applied to a bird and as looked up directly with
 * findScheme. The parameterized test passes a scheme name to the fixture's make and reads the
 * resulting slot colours off the skeleton. The other tests compare the rows of a scheme with
 * expected colours, counts and slot names; the gull test needs no skeleton for that.
 */
#include "presets/spine_schemes.hpp"

#include <gtest/gtest.h>

#include "framework/spinetrigger_fixture.hpp"
#include "harness/row_names.hpp"

namespace book {
namespace {

class SpineSchemesTest : public testing_support::SpinetriggerFixture {
 protected:
  SpineSchemesTest() : SpinetriggerFixture(testing_support::kBookAssets) {}
};

struct SchemeRowCase {
  std::string name;
  std::string scheme;
  std::string slot;
  std::array<int, 3> rgb;  // 8-bit values
};

class SchemeColourTest : public SpineSchemesTest,
                         public ::testing::WithParamInterface<SchemeRowCase> {};

TEST_P(SchemeColourTest, BirdTakesTheSchemeColourOfTheSlot) {
  const auto& row = GetParam();
  auto bird = make({.name = "bird", .data = "zeko_big", .suffix = "@half", .scheme = row.scheme});
  ASSERT_TRUE(bird->skeleton);
  const auto& color = bird->skeleton->findSlot(row.slot)->color;
  // Slot colours run from 0 to 1, so the 8-bit values of the row are divided by 255: 240 becomes
  // about 0.941.
  EXPECT_DOUBLE_EQ(color.r, row.rgb[0] / 255.0);
  EXPECT_DOUBLE_EQ(color.g, row.rgb[1] / 255.0);
  EXPECT_DOUBLE_EQ(color.b, row.rgb[2] / 255.0);
  EXPECT_DOUBLE_EQ(color.a, 1);
  EXPECT_EQ(log.count("SKELETON"), 0);
}

const SchemeRowCase kSchemeRows[] = {
    {.name = "albino body", .scheme = "albino", .slot = "zeko_big/body", .rgb = {240, 240, 240}},
    {.name = "albino eye", .scheme = "albino", .slot = "zeko_big/eye_open", .rgb = {95, 80, 69}},
    {.name = "page1 feathers", .scheme = "page1", .slot = "zeko_big/feathers", .rgb = {63, 73, 56}},
    {.name = "page1 shadow", .scheme = "page1", .slot = "shadow", .rgb = {69, 70, 22}},
};
INSTANTIATE_TEST_SUITE_P(Rows, SchemeColourTest, ::testing::ValuesIn(kSchemeRows),
                         harness::rowName);

TEST(SpineSchemesTableTest, GullSchemeColoursItsFiveSlots) {
  const Scheme* gull = findScheme("gull1");
  ASSERT_TRUE(gull);
  ASSERT_EQ(gull->size(), 5u);
  for (const auto& row : *gull)
    EXPECT_EQ(row.color, (Components{103 / 255.0, 135 / 255.0, 102 / 255.0})) << row.slot;
  EXPECT_EQ(gull->back().slot, "seagull1/wingr2");
  // An unknown name gives a null result, so callers have to test the pointer before using the
  // rows.
  EXPECT_FALSE(findScheme("page4"));
}

TEST_F(SpineSchemesTest, EveryBirdSchemeNamesOnlySlotsOfTheBirdSkeleton) {
  auto bird = make({.name = "bird", .data = "zeko_big"});
  ASSERT_TRUE(bird->skeleton);
  EXPECT_EQ(log.count("skipped"), 0);
  // The names are listed by hand, so a new bird scheme is checked only once it is added here. A
  // slot name in a row that the skeleton lacks is printed by the failing check.
  for (const char* name : {"albino", "page1", "page2", "page3", "page5", "page7", "page9", "page10",
                           "page10b", "page11", "page13", "page14", "page17", "page18"}) {
    const Scheme* scheme = findScheme(name);
    ASSERT_TRUE(scheme) << name;
    EXPECT_EQ(scheme->size(), 17u) << name;
    for (const auto& row : *scheme) EXPECT_TRUE(bird->skeleton->findSlot(row.slot)) << row.slot;
  }
}

}  // namespace
}  // namespace book
