#include "platform/render/bulge.hpp"

#include <gtest/gtest.h>

#include "harness/row_names.hpp"

namespace {

// 257 x 129 pixels: red counts the columns (up to 255), green the rows, so that a pixel's
// colour tells where in the source it was taken from. The middle pixel is (128, 64); half way
// to the rim lies 64 columns or 32 rows away from it.
platform::PixelImage ruler() {
  platform::PixelImage image(257, 129);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = static_cast<std::uint8_t>(std::min(x, 255));
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 77;
      p[3] = 255;
    }
  return image;
}

struct BulgeRow {
  std::string name;
  double intensity;
  int x, y;            // the pixel looked at
  double column, row;  // the source place its colour must come from
};

const BulgeRow kRows[] = {
    {.name = "the middle stays", .intensity = 1.5, .x = 128, .y = 64, .column = 128, .row = 64},
    {.name = "the left rim stays", .intensity = 1.5, .x = 0, .y = 64, .column = 0, .row = 64},
    {.name = "the right rim stays", .intensity = 1.5, .x = 256, .y = 64, .column = 255, .row = 64},
    {.name = "the top rim stays", .intensity = 1.5, .x = 128, .y = 0, .column = 128, .row = 0},
    {.name = "a corner beyond the rim stays",
     .intensity = 1.5,
     .x = 3,
     .y = 2,
     .column = 3,
     .row = 2},
    // 0.5^1.03 = 0.48944: the pixel half way out shows what lay a little further in.
    {.name = "half way right at 1.03",
     .intensity = 1.03,
     .x = 192,
     .y = 64,
     .column = 128 + 128 * 0.48944,
     .row = 64},
    {.name = "half way down at 1.03",
     .intensity = 1.03,
     .x = 128,
     .y = 96,
     .column = 128,
     .row = 64 + 64 * 0.48944},
    {.name = "half way up at 2", .intensity = 2, .x = 128, .y = 32, .column = 128, .row = 64 - 16},
    {.name = "below 1 the middle shrinks",
     .intensity = 0.5,
     .x = 64,
     .y = 64,
     .column = 128 - 128 * 0.70711,
     .row = 64},
};

struct BulgeTest : testing::TestWithParam<BulgeRow> {};

TEST_P(BulgeTest, SamplesTheSourceAtTheRadiusToTheIntensity) {
  const BulgeRow& row = GetParam();
  auto out = platform::bulgeFilter().apply(ruler(), {{"intensity", row.intensity}});
  const std::uint8_t* p = out.at(row.x, row.y);
  EXPECT_NEAR(p[0], row.column, 0.51);
  EXPECT_NEAR(p[1], row.row, 0.51);
  EXPECT_EQ(p[2], 77);
  EXPECT_EQ(p[3], 255);
}

INSTANTIATE_TEST_SUITE_P(Intensity, BulgeTest, testing::ValuesIn(kRows), harness::rowName);

TEST(BulgeFilter, IntensityOneLeavesEveryPixelAndTheDefaultIsOne) {
  platform::PixelImage noise(31, 17);
  for (std::size_t i = 0; i < noise.rgba.size(); ++i)
    noise.rgba[i] = static_cast<std::uint8_t>(i * 7919 % 251);
  auto definition = platform::bulgeFilter();
  EXPECT_EQ(definition.defaults.at("intensity"), 1);
  auto out = definition.apply(noise, {{"intensity", 1}});
  EXPECT_EQ(out.rgba, noise.rgba);
  EXPECT_NE(out.version, noise.version);
}

TEST(BulgeFilter, AThinImageBulgesAlongItsLength) {
  platform::PixelImage line(257, 1);
  for (int x = 0; x < line.width; ++x)
    line.at(x, 0)[0] = static_cast<std::uint8_t>(std::min(x, 255));
  auto out = platform::bulgeFilter().apply(line, {{"intensity", 2}});
  EXPECT_NEAR(out.at(192, 0)[0], 128 + 32, 0.51);
  EXPECT_EQ(out.at(0, 0)[0], 0);
}

}  // namespace
