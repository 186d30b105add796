#include "platform/render/sepia.hpp"

#include <gtest/gtest.h>

#include "harness/row_names.hpp"

namespace {

struct SepiaRow {
  std::string name;
  double intensity;
  std::array<int, 4> in, out;
};

const SepiaRow kRows[] = {
    {.name = "none leaves the colour",
     .intensity = 0,
     .in = {40, 120, 200, 255},
     .out = {40, 120, 200, 255}},
    {.name = "full tones it",
     .intensity = 1,
     .in = {40, 120, 200, 255},
     .out = {145, 129, 101, 255}},
    {.name = "half lies between",
     .intensity = 0.5,
     .in = {40, 120, 200, 255},
     .out = {93, 125, 150, 255}},
    {.name = "white saturates and alpha stays",
     .intensity = 1,
     .in = {255, 255, 255, 90},
     .out = {255, 255, 239, 90}},
};

struct SepiaTest : testing::TestWithParam<SepiaRow> {};

TEST_P(SepiaTest, TonesByIntensity) {
  const SepiaRow& row = GetParam();
  platform::PixelImage pixels(1, 1);
  for (int c = 0; c < 4; ++c) pixels.rgba[c] = static_cast<std::uint8_t>(row.in[c]);
  auto out = platform::sepiaFilter().apply(pixels, {{"intensity", row.intensity}});
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(out.rgba[c], row.out[c], 1) << "component " << c;
}

INSTANTIATE_TEST_SUITE_P(Intensity, SepiaTest, testing::ValuesIn(kRows), harness::rowName);

}  // namespace
