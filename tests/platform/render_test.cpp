#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "platform/render/letterbox.hpp"
#include "platform/render/linear_wipe.hpp"
#include "platform/render/pixel_io.hpp"
#include "platform/render/renderer.hpp"
#include "render_rig.hpp"

namespace platform {
namespace {

using testing::Backend;
using testing::filled;
using testing::kBackends;
using testing::OnBackend;
using testing::RenderRig;

constexpr int kTolerance = 8;

TEST(Letterbox, FitsContentWholeAndCentred) {
  Letterbox wide = Letterbox::fit(1000, 500, 1000, 1000);
  EXPECT_DOUBLE_EQ(wide.scale, 1);
  EXPECT_DOUBLE_EQ(wide.offsetX, 0);
  EXPECT_DOUBLE_EQ(wide.offsetY, 250);
  Letterbox tall = Letterbox::fit(500, 1000, 1000, 1000);
  EXPECT_DOUBLE_EQ(tall.scale, 1);
  EXPECT_DOUBLE_EQ(tall.offsetX, 250);
  Point p = tall.toContent(250 + 100, 500);
  EXPECT_DOUBLE_EQ(p.x, 100);
  EXPECT_DOUBLE_EQ(p.y, 500);
  Point q = tall.toPixels().apply(p);
  EXPECT_DOUBLE_EQ(q.x, 350);
  EXPECT_DOUBLE_EQ(q.y, 500);
}

class RenderTest : public ::testing::TestWithParam<Backend> {
 protected:
  RenderRig rig{GetParam().openGl};
  void SetUp() override {
    ASSERT_TRUE(rig.renderer.ok());
    ASSERT_EQ(rig.renderer.backendName(), GetParam().name);
  }
};

TEST_P(RenderTest, DrawsShapesGradientsMirroredImagesGroupAlphaAndText) {
  auto& d = rig.display;
  auto layer = rig.layer();
  d.newRect(layer, 30, 30, 40, 40)->fill = Paint::solid({1, 0, 0, 1});
  d.newRect(layer, 100, 60, 40, 100)->fill = Paint::gradient({0, 0, 0, 1}, {1, 1, 1, 1}, "down");
  d.newRect(layer, 200, 20, 100, 20)->fill = Paint::gradient({0, 0, 1, 1}, {1, 0, 0, 1}, "right");

  PixelImage halves = filled(8, 4, {255, 0, 0, 255});
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) halves.at(x, y)[0] = 0, halves.at(x, y)[2] = 255;
  rig.writeImage("halves.png", halves);
  auto plain = d.newImage(layer, "halves.png", 40, 20);
  plain->x = 40, plain->y = 100;
  auto mirrored = d.newImage(layer, "halves.png", -40, 20);
  mirrored->x = 40, mirrored->y = 130;

  auto outer = d.newGroup(layer);
  outer->alpha = 0.5;
  d.newRect(outer, 190, 80, 20, 20);
  auto inner = d.newGroup(outer);
  inner->alpha = 0.5;
  d.newRect(inner, 230, 80, 20, 20);

  auto text = d.newText(layer, {.text = "IIIII", .x = 200, .y = 150, .fontSize = 30});
  text->fill = Paint::solid({0, 1, 0, 1});

  auto frame = rig.renderer.capture();
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->width, 256);
  EXPECT_PIXEL_NEAR(*frame, 30, 30, 255, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 5, 5, 0, 0, 0, kTolerance);
  // Vertical gradient from black at y 10 to white at y 110.
  EXPECT_PIXEL_NEAR(*frame, 100, 15, 13, 13, 13, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 100, 60, 128, 128, 128, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 100, 105, 242, 242, 242, kTolerance);
  // Horizontal gradient from blue at x 150 to red at x 250.
  EXPECT_PIXEL_NEAR(*frame, 155, 20, 13, 0, 242, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 245, 20, 242, 0, 13, kTolerance);
  // The image: red then blue; mirrored: blue then red.
  EXPECT_PIXEL_NEAR(*frame, 28, 100, 255, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 52, 100, 0, 0, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 28, 130, 0, 0, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 52, 130, 255, 0, 0, kTolerance);
  // Alpha multiplies through groups.
  EXPECT_PIXEL_NEAR(*frame, 190, 80, 128, 128, 128, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 230, 80, 64, 64, 64, kTolerance);

  // Text: green ink inside its box, none outside it.
  Bounds box = text->contentBounds();
  int ink = 0, stray = 0;
  for (int y = 135; y < 192; ++y)
    for (int x = 150; x < 256; ++x) {
      bool green = frame->at(x, y)[1] > 128 && frame->at(x, y)[0] < 64;
      bool inside = box.contains({x + 0.5, y + 0.5});
      (inside ? ink : stray) += green ? 1 : 0;
    }
  EXPECT_GT(ink, 50);
  EXPECT_EQ(stray, 0);
}

TEST_P(RenderTest, RoundedCornersCirclesStrokesLinesAndRotation) {
  auto& d = rig.display;
  auto layer = rig.layer();
  d.newRoundRect(layer, 40, 40, 60, 60, 20);
  d.newCircle(layer, 120, 40, 25);
  auto outline = d.newRect(layer, 200, 40, 60, 60);
  outline->fill = Paint{};
  outline->stroke = Paint::solid({0, 0, 1, 1});
  outline->strokeWidth = 6;
  d.newLine(layer, {{10, 120}, {100, 120}})->strokeWidth = 6;
  d.newRect(layer, 160, 140, 40, 40)->rotation = 45;
  rig.writeImage("white.png", filled(4, 4, {255, 255, 255, 255}));
  auto turned = d.newImage(layer, "white.png", 20, 20);
  turned->x = 230, turned->y = 150, turned->rotation = 45, turned->xScale = turned->yScale = 2;

  auto frame = rig.renderer.capture();
  ASSERT_TRUE(frame);
  EXPECT_PIXEL_NEAR(*frame, 40, 40, 255, 255, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 12, 12, 0, 0, 0, kTolerance);  // cut off by the rounded corner
  EXPECT_PIXEL_NEAR(*frame, 40, 12, 255, 255, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 120, 40, 255, 255, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 100, 20, 0, 0, 0, kTolerance);    // inside the circle's box only
  EXPECT_PIXEL_NEAR(*frame, 170, 40, 0, 0, 255, kTolerance);  // the stroke straddles the edge
  EXPECT_PIXEL_NEAR(*frame, 200, 40, 0, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 50, 120, 255, 255, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 50, 126, 0, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 160, 116, 255, 255, 255, kTolerance);  // the diamond's top
  EXPECT_PIXEL_NEAR(*frame, 178, 122, 0, 0, 0, kTolerance);        // the upright square's corner
  EXPECT_PIXEL_NEAR(*frame, 230, 124, 255, 255, 255, kTolerance);  // the turned image's top
  EXPECT_PIXEL_NEAR(*frame, 248, 132, 0, 0, 0, kTolerance);
}

struct BlendCase {
  const char* name;
  const char* mode;
  std::array<int, 3> expected;  // grey 0.5 over red
};

class BlendTest : public ::testing::TestWithParam<OnBackend<BlendCase>> {};

TEST_P(BlendTest, GreyOverRed) {
  const BlendCase& blend = GetParam().row;
  RenderRig rig(GetParam().openGl);
  rig.display.newRect(rig.layer(), 50, 50, 60, 60)->fill = Paint::solid({1, 0, 0, 1});
  auto top = rig.display.newRect(rig.layer(), 50, 50, 20, 20);
  top->fill = Paint::solid({0.5, 0.5, 0.5, 1});
  top->blendMode = blend.mode;
  auto frame = rig.renderer.capture();
  ASSERT_TRUE(frame);
  EXPECT_PIXEL_NEAR(*frame, 50, 50, blend.expected[0], blend.expected[1], blend.expected[2],
                    kTolerance);
}

// A turned image takes the blend mode too, tinted grey and drawn in one piece.
TEST_P(BlendTest, TurnedGreyImageOverRed) {
  const BlendCase& blend = GetParam().row;
  RenderRig rig(GetParam().openGl);
  rig.writeImage("white.png", filled(8, 8, {255, 255, 255, 255}));
  rig.display.newRect(rig.layer(), 50, 50, 60, 60)->fill = Paint::solid({1, 0, 0, 1});
  auto top = rig.display.newImage(rig.layer(), "white.png", 20, 20);
  top->x = 50, top->y = 50, top->rotation = 30;
  top->fill = Paint::solid({0.5, 0.5, 0.5, 1});
  top->blendMode = blend.mode;
  auto frame = rig.renderer.capture();
  ASSERT_TRUE(frame);
  EXPECT_PIXEL_NEAR(*frame, 50, 50, blend.expected[0], blend.expected[1], blend.expected[2],
                    kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 50, 36, 255, 0, 0, kTolerance);  // beside the turned square
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendTest,
                         ::testing::ValuesIn(testing::onEachBackend<BlendCase>({
                             {.name = "normal", .mode = "", .expected = {128, 128, 128}},
                             {.name = "add", .mode = "add", .expected = {255, 128, 128}},
                             {.name = "multiply", .mode = "multiply", .expected = {128, 0, 0}},
                             {.name = "screen", .mode = "screen", .expected = {255, 128, 128}},
                         })),
                         harness::rowName);

TEST_P(RenderTest, LetterboxScalesContentIntoTheWindow) {
  rig.stage.contentWidth = 512;  // twice as wide as the window: half scale, bars above and below
  rig.stage.contentHeight = 192;
  rig.display.newRect(rig.layer(), 256, 96, 512, 192)->fill = Paint::solid({0, 1, 0, 1});
  auto frame = rig.renderer.capture();
  ASSERT_TRUE(frame);
  EXPECT_PIXEL_NEAR(*frame, 128, 96, 0, 255, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 128, 40, 0, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 128, 150, 0, 0, 0, kTolerance);
  Point p = rig.renderer.toContent(128, 96);
  EXPECT_DOUBLE_EQ(p.x, 256);
  EXPECT_DOUBLE_EQ(p.y, 96);  // (96 - 48) / 0.5
}

TEST_P(RenderTest, SavesPngOfTheFrame) {
  rig.display.newRect(rig.layer(), 128, 96, 20, 20)->fill = Paint::solid({0, 0, 1, 1});
  auto file = rig.folder.path() / "frame.png";
  ASSERT_TRUE(rig.renderer.savePng(file.string()));
  auto saved = loadPixels(file);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->width, 256);
  EXPECT_PIXEL_NEAR(*saved, 128, 96, 0, 0, 255, kTolerance);
  EXPECT_FALSE(rig.renderer.savePng((rig.folder.path() / "no/such/folder/frame.png").string()));
}

TEST_P(RenderTest, CaptureAfterAChangeShowsTheChange) {
  auto rect = rig.display.newRect(rig.layer(), 128, 96, 40, 40);
  rect->fill = Paint::solid({1, 0, 0, 1});
  auto before = rig.renderer.captureScreen();
  ASSERT_TRUE(before);
  rect->fill = Paint::solid({0, 1, 0, 1});
  rect->x = 60;
  auto after = rig.renderer.capture();
  ASSERT_TRUE(after);
  EXPECT_PIXEL_NEAR(*after, 60, 96, 0, 255, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*after, 128, 96, 0, 0, 0, kTolerance);

  // The captured image keeps what the screen showed then, and can be shown itself.
  EXPECT_EQ(before->width(), 256);
  EXPECT_EQ(before->height(), 192);
  ASSERT_TRUE(rig.renderer.pixelsOf(*before));
  EXPECT_PIXEL_NEAR(*rig.renderer.pixelsOf(*before), 128, 96, 255, 0, 0, kTolerance);
  rect->removeSelf();
  rig.layer()->insert(before);
  auto shown = rig.renderer.capture();
  EXPECT_PIXEL_NEAR(*shown, 128, 96, 255, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*shown, 60, 96, 0, 0, 0, kTolerance);
}

// The content area's capture of a letterboxed stage is the window's picture without the bars,
// and the captured image goes through an effect as pixels in memory do.
TEST_P(RenderTest, CapturedContentAreaIsTheWindowsPictureAndTakesEffects) {
  rig.stage.contentWidth = 512;  // half scale: bars of 48 pixels above and below
  rig.stage.contentHeight = 192;
  auto left = rig.display.newRect(rig.layer(), 128, 96, 256, 192);
  auto right = rig.display.newRect(rig.layer(), 384, 96, 256, 192);
  left->fill = Paint::solid({0, 1, 0, 1});
  right->fill = Paint::solid({0, 0, 1, 1});
  auto window = rig.renderer.capture();
  auto area = rig.renderer.captureScreen();
  ASSERT_TRUE(window && area);
  const PixelImage* pixels = rig.renderer.pixelsOf(*area);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 256);
  EXPECT_EQ(pixels->height, 96);
  EXPECT_EQ(pixels->rgba, crop(*window, 0, 48, 256, 96).rgba);

  left->removeSelf();
  right->removeSelf();
  rig.renderer.filters().add(kLinearWipeEffect, linearWipeFilter());
  rig.layer()->insert(area);
  area->effect = kLinearWipeEffect;
  area->effectParams = {
      {"directionX", 0}, {"directionY", -1}, {"smoothness", 0.001}, {"progress", 0.5}};
  auto wiped = rig.renderer.capture();
  EXPECT_PIXEL_NEAR(*wiped, 64, 130, 0, 255, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*wiped, 192, 130, 0, 0, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*wiped, 64, 60, 0, 0, 0, kTolerance);
}

// A capture drawn into the texture of one that has gone is a new picture: a frame showing it
// where the frame before showed the one gone is presented, and shows it.
TEST_P(RenderTest, ACaptureInTheTextureOfOneGoneIsANewPicture) {
  auto rect = rig.display.newRect(rig.layer(), 128, 96, 256, 192);
  rect->fill = Paint::solid({1, 0, 0, 1});
  auto first = rig.renderer.captureScreen();
  rect->isVisible = false;
  rig.layer()->insert(first);
  EXPECT_TRUE(rig.renderer.render());
  EXPECT_FALSE(rig.renderer.render());
  first->removeSelf();
  first.reset();

  rect->fill = Paint::solid({0, 1, 0, 1});
  rect->isVisible = true;
  auto second = rig.renderer.captureScreen();
  rect->isVisible = false;
  rig.layer()->insert(second);
  EXPECT_TRUE(rig.renderer.render());
  auto shown = rig.renderer.capture();
  EXPECT_PIXEL_NEAR(*shown, 128, 96, 0, 255, 0, kTolerance);
}

TEST_P(RenderTest, MissingImageIsReportedOnceAndDrawnAsAStandInOfItsSize) {
  auto first = rig.display.newImage(rig.layer(), "images/absent.png", 80, 60);
  first->x = 60, first->y = 60;
  auto second = rig.display.newImage(rig.layer(), "images/absent.png", 40, 40);
  second->x = 200, second->y = 150;
  EXPECT_EQ(rig.log.count("** IMAGE NOT FOUND = images/absent.png"), 1);
  auto frame = rig.renderer.capture();
  ASSERT_TRUE(frame);
  EXPECT_EQ(rig.log.count("** IMAGE NOT FOUND = images/absent.png"), 1);
  // Face inside, outline on the edge, nothing outside the asked size.
  EXPECT_PIXEL_NEAR(*frame, 30, 40, 199, 204, 214, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 21, 60, 64, 64, 77, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 18, 60, 0, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 60, 92, 0, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 185, 137, 199, 204, 214, kTolerance);
  // The label: dark ink near the middle of the larger box.
  int ink = 0;
  for (int y = 50; y < 70; ++y)
    for (int x = 25; x < 95; ++x) ink += frame->at(x, y)[0] < 120 ? 1 : 0;
  EXPECT_GT(ink, 10);
}

// A rectangle's image fill whose file is missing looks like a missing image; a fill, found or
// not, is tinted by its colour, so a black fill colour draws a silhouette.
TEST_P(RenderTest, ImageFillsAreTintedAndAMissingOneIsAStandIn) {
  rig.writeImage("red.png", filled(4, 4, {255, 0, 0, 255}));
  auto found = rig.display.newRect(rig.layer(), 60, 60, 80, 60);
  found->fill = Paint::image("red.png");
  found->fill.color = {0.5, 0.5, 0.5, 1};
  auto missing = rig.display.newRect(rig.layer(), 190, 60, 80, 60);
  missing->fill = Paint::image("images/absent_fill.png");
  auto silhouette = rig.display.newRect(rig.layer(), 190, 150, 60, 40);
  silhouette->fill = Paint::image("images/absent_fill.png");
  silhouette->fill.color = {0, 0, 0, 1};
  auto frame = rig.renderer.capture();
  ASSERT_TRUE(frame);
  EXPECT_PIXEL_NEAR(*frame, 60, 60, 128, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 160, 40, 199, 204, 214, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 151, 60, 64, 64, 77, kTolerance);  // the outline
  EXPECT_PIXEL_NEAR(*frame, 166, 135, 0, 0, 0, kTolerance);
  int ink = 0;  // the label
  for (int y = 50; y < 70; ++y)
    for (int x = 155; x < 225; ++x) ink += frame->at(x, y)[0] < 120 ? 1 : 0;
  EXPECT_GT(ink, 10);
}

// A stand-in is displaced with its image's corners, as the image itself would be.
TEST_P(RenderTest, AStandInFollowsItsCornerOffsets) {
  auto image = rig.display.newImage(rig.layer(), "images/absent.png", 60, 60);
  image->x = 40, image->y = 96;
  // All four corners 120 to the right, and the right-hand ones 40 lower.
  image->corners = {120, 0, 120, 0, 120, 40, 120, 40};
  auto frame = rig.renderer.capture();
  ASSERT_TRUE(frame);
  EXPECT_PIXEL_NEAR(*frame, 40, 96, 0, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 140, 88, 199, 204, 214, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 185, 72, 0, 0, 0, kTolerance);  // above the lowered right edge
  EXPECT_PIXEL_NEAR(*frame, 185, 155, 199, 204, 214, kTolerance);
}

// A missing file given as a shape's image fill is a stand-in too, labelled with the file's
// name, so that two fills that differ only in their files look different.
TEST_P(RenderTest, MissingImageFillIsAStandInNamingItsFile) {
  auto& d = rig.display;
  auto on = d.newRect(rig.layer(), 64, 96, 120, 100);
  on->fill = Paint::image("images/ui/text_on.png");
  auto off = d.newRect(rig.layer(), 192, 96, 120, 100);
  off->fill = Paint::image("images/ui/text_off.png");
  auto frame = rig.renderer.capture();
  ASSERT_TRUE(frame);
  EXPECT_PIXEL_NEAR(*frame, 20, 60, 199, 204, 214, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 5, 96, 64, 64, 77, kTolerance);
  int differing = 0;
  for (int y = 80; y < 112; ++y)
    for (int x = -50; x < 50; ++x) differing += frame->at(64 + x, y)[0] != frame->at(192 + x, y)[0];
  EXPECT_GT(differing, 10);
}

struct StandInWipeRow {
  const char* name;
  double progress;
  bool topShown, bottomShown;
};

class StandInEffectTest : public ::testing::TestWithParam<OnBackend<StandInWipeRow>> {
 protected:
  RenderRig rig{GetParam().openGl};
};

// A stand-in goes through its image's filter effect like the image would: a wipe rising from the
// bottom shows the stand-in's lower part first.
TEST_P(StandInEffectTest, StandInShowsItsEffect) {
  const StandInWipeRow& row = GetParam().row;
  ASSERT_TRUE(rig.renderer.ok());
  rig.renderer.filters().add(kLinearWipeEffect, linearWipeFilter());
  auto& d = rig.display;
  d.newRect(rig.layer(), 128, 96, 256, 192)->fill = Paint::solid({1, 0, 0, 1});
  auto fill = d.newImage(rig.layer(), "images/absent.png", 160, 160);
  fill->x = 128, fill->y = 96;
  fill->effect = kLinearWipeEffect;
  fill->effectParams = {
      {"directionX", 0}, {"directionY", -1}, {"smoothness", 0.001}, {"progress", row.progress}};
  auto frame = rig.renderer.capture();
  ASSERT_TRUE(frame);
  auto shown = [&](int y) { return frame->at(128 - 40, y)[1] > 150; };  // the face, not red
  EXPECT_EQ(shown(40), row.topShown);
  EXPECT_EQ(shown(150), row.bottomShown);
}

const std::vector<StandInWipeRow> kStandInWipes = {
    {.name = "empty", .progress = 0, .topShown = false, .bottomShown = false},
    {.name = "half", .progress = 0.5, .topShown = false, .bottomShown = true},
    {.name = "full", .progress = 1, .topShown = true, .bottomShown = true},
};

INSTANTIATE_TEST_SUITE_P(Wipes, StandInEffectTest,
                         ::testing::ValuesIn(testing::onEachBackend(kStandInWipes)),
                         harness::rowName);

// Draws of one texture are drawn together only where nothing else lies between them, and
// a draw reaching off the window is still drawn where it is on it.
TEST_P(RenderTest, DrawsSharingATextureKeepTheirOrder) {
  rig.writeImage("red.png", filled(4, 4, {255, 0, 0, 255}));
  rig.writeImage("blue.png", filled(4, 4, {0, 0, 255, 255}));
  auto& d = rig.display;
  for (auto [file, x] : {std::pair{"red.png", 100}, {"blue.png", 120}, {"red.png", 140}}) {
    auto image = d.newImage(rig.layer(), file, 30, 30);
    image->x = x, image->y = 96;
  }
  auto edge = d.newImage(rig.layer(), "blue.png", 30, 30);
  edge->x = 0, edge->y = 30;
  auto frame = rig.renderer.capture();
  ASSERT_TRUE(frame);
  EXPECT_PIXEL_NEAR(*frame, 90, 96, 255, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 110, 96, 0, 0, 255, kTolerance);  // blue over the first red
  EXPECT_PIXEL_NEAR(*frame, 130, 96, 255, 0, 0, kTolerance);  // the second red over blue
  EXPECT_PIXEL_NEAR(*frame, 5, 30, 0, 0, 255, kTolerance);
}

// A picture's clear margins are left out of its draw, which changes no pixel: it looks as the
// same picture with margins all but clear does, turned, scaled and mirrored alike.
TEST_P(RenderTest, ClearMarginsChangeNothing) {
  PixelImage clear = filled(32, 32, {0, 0, 0, 0});
  for (int y = 10; y < 22; ++y)
    for (int x = 8; x < 20; ++x) {
      std::uint8_t* p = clear.at(x, y);
      p[0] = 255, p[1] = static_cast<std::uint8_t>(x * 12), p[3] = y < 12 ? 128 : 255;
    }
  PixelImage faint = clear;
  for (std::size_t i = 3; i < faint.rgba.size(); i += 4)
    faint.rgba[i] = std::max<std::uint8_t>(faint.rgba[i], 1);
  rig.writeImage("clear.png", clear);
  rig.writeImage("faint.png", faint);
  rig.display.newRect(rig.layer(), 128, 96, 256, 192)->fill = Paint::solid({0, 0.5, 1, 1});
  for (auto [file, x] : {std::pair{"clear.png", 64}, {"faint.png", 192}}) {
    auto image = rig.display.newImage(rig.layer(), file, -96, 96);
    image->x = x, image->y = 96, image->rotation = 30;
  }
  auto frame = rig.renderer.capture();
  ASSERT_TRUE(frame);
  int differing = 0;
  for (int y = 40; y < 152; ++y)
    for (int x = 8; x < 120; ++x)
      for (int c = 0; c < 3; ++c)
        differing += std::abs(frame->at(x, y)[c] - frame->at(x + 128, y)[c]) > 2 ? 1 : 0;
  EXPECT_EQ(differing, 0);
}

// The renderer keeps what stays the same drawn between frames; what it shows still follows
// the tree when a kept draw changes, and when something that changes comes under a kept draw.
TEST_P(RenderTest, KeptDrawsFollowTheTree) {
  auto& d = rig.display;
  auto back = d.newRect(rig.layer(), 128, 96, 256, 192);
  back->fill = Paint::solid({1, 0, 0, 1});
  auto haze = d.newRect(rig.layer(), 128, 96, 256, 192);
  haze->fill = Paint::solid({0, 0, 1, 0.5});
  auto wash = d.newRect(rig.layer(), 128, 96, 256, 192);
  wash->fill = Paint::solid({0, 1, 0, 0.5});
  auto mover = d.newRect(rig.layer(), 40, 40, 20, 20);
  auto label = d.newRect(rig.layer(), 200, 150, 20, 20);
  label->fill = Paint::solid({0, 0, 0, 1});
  auto settle = [&] {
    std::shared_ptr<PixelImage> frame;
    for (int i = 0; i < 5; ++i) {
      mover->x += 1;
      frame = rig.renderer.capture();
    }
    return frame;
  };

  // Red, then half blue, then half green.
  auto settled = settle();
  ASSERT_TRUE(settled);
  EXPECT_PIXEL_NEAR(*settled, 128, 96, 64, 128, 64, kTolerance);
  EXPECT_PIXEL_NEAR(*settled, 45, 40, 255, 255, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*settled, 200, 150, 0, 0, 0, kTolerance);

  haze->fill = Paint::solid({0, 0, 1, 1});
  auto changed = rig.renderer.capture();
  EXPECT_PIXEL_NEAR(*changed, 128, 96, 0, 128, 128, kTolerance);

  settle();
  mover->x = 205, mover->y = 150;  // under the label, which lies above it
  auto under = rig.renderer.capture();
  EXPECT_PIXEL_NEAR(*under, 200, 150, 0, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*under, 212, 150, 255, 255, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*under, 40, 40, 0, 128, 128, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Backends, RenderTest, ::testing::ValuesIn(kBackends), harness::rowName);

}  // namespace
}  // namespace platform
