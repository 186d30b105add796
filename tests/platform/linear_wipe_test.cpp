/*
 * Checks the linear wipe at two levels: linearWipeAt, which gives the shown fraction at one point,
 * through a table of points and wipes, and the filter, which applies a wipe to a whole picture.
 * The filter tests read the result back from the alpha of the output pixels.
 */
#include "platform/render/linear_wipe.hpp"

#include <gtest/gtest.h>

#include "harness/row_names.hpp"

namespace platform {
namespace {

// The point is given as fractions of the picture, s rightward and t downward, so the bottom edge
// is t = 1; shown runs from 0, hidden, to 1.
struct WipeCase {
  const char* name;
  double s, t;
  LinearWipe wipe;
  double shown;
};

class LinearWipeKernelTest : public ::testing::TestWithParam<WipeCase> {};

TEST_P(LinearWipeKernelTest, ShownFraction) {
  const WipeCase& c = GetParam();
  EXPECT_NEAR(linearWipeAt(c.s, c.t, c.wipe), c.shown, 1e-9);
}

// The fill of the activity boxes: upward on the screen, with a hard edge.
constexpr LinearWipe upward(double progress) {
  return {.directionX = 0, .directionY = -1, .smoothness = 0.001, .progress = progress};
}

// The first two rows lie 0.0001 from an edge, nearer than the smoothness of 0.001, so the soft
// band must be wholly off the picture at progress 0 and 1. The 3/7 rows stand 0.01 to either side
// of the edge at t = 4/7, well clear of the band.
const WipeCase kWipeCases[] = {
    {.name = "progress 0 shows not even the starting edge",
     .s = 0.5,
     .t = 0.9999,
     .wipe = upward(0),
     .shown = 0},
    {.name = "progress 1 shows the far edge", .s = 0.5, .t = 0.0001, .wipe = upward(1), .shown = 1},
    {.name = "upward 3/7 shows a point just below 3/7 from the bottom",
     .s = 0.2,
     .t = 1 - 3.0 / 7 + 0.01,
     .wipe = upward(3.0 / 7),
     .shown = 1},
    {.name = "upward 3/7 hides a point just above 3/7 from the bottom",
     .s = 0.8,
     .t = 1 - 3.0 / 7 - 0.01,
     .wipe = upward(3.0 / 7),
     .shown = 0},
    {.name = "rightward half shows the left half",
     .s = 0.4,
     .t = 0.5,
     .wipe = {.directionX = 1, .directionY = 0, .smoothness = 0.001, .progress = 0.5},
     .shown = 1},
    {.name = "rightward half hides the right half",
     .s = 0.6,
     .t = 0.5,
     .wipe = {.directionX = 1, .directionY = 0, .smoothness = 0.001, .progress = 0.5},
     .shown = 0},
    {.name = "a soft edge shows half at its middle",
     .s = 0.5,
     .t = 0.5,
     .wipe = {.directionX = 1, .directionY = 0, .smoothness = 0.2, .progress = 0.5},
     .shown = 0.5},
    {.name = "a diagonal sweep starts at its corner",
     .s = 0.05,
     .t = 0.05,
     .wipe = {.directionX = 1, .directionY = 1, .smoothness = 0.001, .progress = 0.1},
     .shown = 1},
    {.name = "a diagonal sweep has not reached the far corner",
     .s = 0.95,
     .t = 0.95,
     .wipe = {.directionX = 1, .directionY = 1, .smoothness = 0.001, .progress = 0.9},
     .shown = 0},
};

INSTANTIATE_TEST_SUITE_P(Kernel, LinearWipeKernelTest, testing::ValuesIn(kWipeCases),
                         harness::rowName);

TEST(LinearWipeFilterTest, ScalesAlphaAndKeepsColour) {
  PixelImage picture(2, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 2; ++x) {
      std::uint8_t* p = picture.at(x, y);
      p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
    }
  const FilterDefinition filter = linearWipeFilter();
  FilterParams params = filter.defaults;
  params["directionX"] = 0;
  params["directionY"] = -1;
  params["smoothness"] = 0.001;
  params["progress"] = 0.3;
  const PixelImage out = filter.apply(picture, params);
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 10);
  for (int y = 0; y < 10; ++y) {
    const std::uint8_t* p = out.at(1, y);
    // Colour is checked in the hidden rows too: it must stay 200 where alpha is 0, not be
    // multiplied by it.
    EXPECT_EQ(p[0], 200);
    // The edge lies at 1 - 0.3 = 0.7 of the height: the middle of row 7, at 0.75, is past it and
    // shown, that of row 6, at 0.65, is not.
    EXPECT_EQ(p[3], y >= 7 ? 255 : 0) << "row " << y;
  }
}

TEST(LinearWipeFilterTest, DefaultsShowNothing) {
  const FilterDefinition filter = linearWipeFilter();
  PixelImage picture(4, 4);
  // Starting opaque, the picture can only get its zero alpha from the filter.
  for (auto& byte : picture.rgba) byte = 255;
  const PixelImage out = filter.apply(picture, filter.defaults);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(out.at(x, y)[3], 0);
}

}  // namespace
}  // namespace platform
