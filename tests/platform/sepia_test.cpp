/*
 * Checks the sepia filter by colour rows: a small image is filled with one input colour, toned on
 * four workers and compared byte by byte with the row's output.
 */
#include "platform/render/sepia.hpp"

#include <gtest/gtest.h>

#include "harness/row_names.hpp"

namespace {

struct SepiaRow {
  std::string name;
  double intensity;
  // Red, green, blue and alpha, 0 to 255. Half intensity is the midpoint of the input and the full
  // tone: red (40 + 145) / 2 = 92.5, listed as 93.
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

// Every pixel of an image taller than the bands the rows are toned in, the last band short.
TEST_P(SepiaTest, TonesByIntensity) {
  const SepiaRow& row = GetParam();
  platform::PixelImage pixels(3, 70);
  for (std::size_t i = 0; i < pixels.rgba.size(); ++i)
    pixels.rgba[i] = static_cast<std::uint8_t>(row.in[i % 4]);
  platform::WorkerPool workers(4);
  auto out = platform::sepiaFilter(workers).apply(pixels, {{"intensity", row.intensity}});
  // Guards the loop below, which indexes by the output's size; the tolerance of 1 there leaves
  // room for rounding.
  ASSERT_EQ(out.rgba.size(), pixels.rgba.size());
  for (std::size_t i = 0; i < out.rgba.size(); ++i)
    ASSERT_NEAR(out.rgba[i], row.out[i % 4], 1) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Intensity, SepiaTest, testing::ValuesIn(kRows), harness::rowName);

}  // namespace
