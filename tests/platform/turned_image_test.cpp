#include <gtest/gtest.h>

#include <array>

#include "harness/row_names.hpp"
#include "render_rig.hpp"

namespace platform {
namespace {

using testing::RenderRig;

constexpr int kTolerance = 8;
constexpr int kCentreX = 128, kCentreY = 96;

// A colour expected at an offset from where the image's centre is drawn.
struct Check {
  int dx, dy;
  std::array<int, 3> rgb;
};

constexpr std::array<int, 3> kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kWhite{255, 255, 255};

// A 40-unit image of four quarters (red top left, green top right, blue bottom left, white
// bottom right) in a group at the centre of the window.
struct TurnCase {
  const char* name;
  double parentXScale = 1, parentYScale = 1;
  double rotation = 0;
  double width = 40;  // negative mirrors the image
  double xScale = 1, yScale = 1;
  Color tint{1, 1, 1, 1};
  double alpha = 1;
  std::array<Check, 4> checks;
};

PixelImage quarters() {
  constexpr int kSize = 16;
  PixelImage image(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      bool right = x >= kSize / 2, bottom = y >= kSize / 2;
      const auto& rgb = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
      std::uint8_t* p = image.at(x, y);
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<std::uint8_t>(rgb[static_cast<std::size_t>(c)]);
      p[3] = 255;
    }
  return image;
}

class TurnedImage : public ::testing::TestWithParam<testing::OnBackend<TurnCase>> {};

TEST_P(TurnedImage, QuartersLandWhereTheTransformPutsThem) {
  const TurnCase& turn = GetParam().row;
  RenderRig rig(GetParam().openGl);
  ASSERT_TRUE(rig.renderer.ok());
  rig.writeImage("quarters.png", quarters());
  auto parent = rig.display.newGroup(rig.layer());
  parent->x = kCentreX, parent->y = kCentreY;
  parent->xScale = turn.parentXScale, parent->yScale = turn.parentYScale;
  auto image = rig.display.newImage(parent, "quarters.png", turn.width, 40);
  image->rotation = turn.rotation;
  image->xScale = turn.xScale, image->yScale = turn.yScale;
  image->fill = Paint::solid(turn.tint);
  image->alpha = turn.alpha;
  auto frame = rig.renderer.capture();
  ASSERT_TRUE(frame);
  for (const Check& check : turn.checks)
    EXPECT_PIXEL_NEAR(*frame, kCentreX + check.dx, kCentreY + check.dy, check.rgb[0], check.rgb[1],
                      check.rgb[2], kTolerance);
  EXPECT_PIXEL_NEAR(*frame, kCentreX + 60, kCentreY, 0, 0, 0, kTolerance);
}

// Checks in the order upper left, upper right, lower left, lower right, unless said otherwise.
INSTANTIATE_TEST_SUITE_P(
    Transforms, TurnedImage,
    ::testing::ValuesIn(testing::onEachBackend<TurnCase>(
        {{.name = "upright",
          .checks = {{{-10, -10, kRed}, {10, -10, kGreen}, {-10, 10, kBlue}, {10, 10, kWhite}}}},
         {.name = "turnedAQuarter",
          .rotation = 90,
          .checks = {{{-10, -10, kBlue}, {10, -10, kRed}, {-10, 10, kWhite}, {10, 10, kGreen}}}},
         // Tinted half green, drawn at half alpha over black.
         {.name = "mirroredTurnedTintedAndFaded",
          .rotation = 90,
          .width = -40,
          .tint = {1, 0.5, 1, 1},
          .alpha = 0.5,
          .checks = {{{-10, -10, {128, 64, 128}},
                      {10, -10, {0, 64, 0}},
                      {-10, 10, {0, 0, 128}},
                      {10, 10, {128, 0, 0}}}}},
         {.name = "scaledAndMirroredByANegativeScale",
          .xScale = 1.5,
          .yScale = -1.5,
          .checks = {{{-10, -10, kBlue}, {10, -10, kWhite}, {-10, 10, kRed}, {10, 10, kGreen}}}},
         {.name = "turnedInAMirroringParent",
          .parentYScale = -1,
          .rotation = 90,
          .checks = {{{-10, -10, kWhite}, {10, -10, kGreen}, {-10, 10, kBlue}, {10, 10, kRed}}}},
         // Turned an eighth inside a parent stretched twice as wide: a skewed diamond, with
         // the quarters' centres at its top, right, left and bottom.
         {.name = "skewedByAStretchedParent",
          .parentXScale = 2,
          .rotation = 45,
          .checks = {{{0, -14, kRed}, {28, 0, kGreen}, {-28, 0, kBlue}, {0, 14, kWhite}}}}})),
    harness::rowName);

}  // namespace
}  // namespace platform
