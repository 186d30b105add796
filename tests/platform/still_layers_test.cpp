// The renderer keeps still runs drawn between frames and leaves out draws that cannot show;
// what it draws stays what a plain renderer, drawing every draw of every frame, draws.
#include <gtest/gtest.h>

#include <functional>

#include "harness/row_names.hpp"
#include "platform/render/renderer.hpp"
#include "render_rig.hpp"

namespace platform {
namespace {

using testing::filled;
using testing::largestDifference;
using testing::OnBackend;
using testing::onEachBackend;
using testing::RenderRig;

constexpr int kWidth = 256, kHeight = 192;
// Kept runs above the lowest hold colours multiplied by alpha in eight bits: a channel may
// round apart by a step or two.
constexpr int kRounding = 3;
constexpr int kFrames = 8;

// The rig's stage drawn by its renderer and by a plain one.
struct LayersRig {
  explicit LayersRig(bool openGl)
      : rig(openGl, kWidth, kHeight),
        plain(rig.log, rig.display, rig.stage,
              {.window = false,
               .pixelWidth = kWidth,
               .pixelHeight = kHeight,
               .allowOpenGl = openGl,
               .plain = true},
              rig.runtime) {}

  // The largest channel difference between the two renderers' frames of the stage now.
  int difference() {
    auto kept = rig.renderer.capture();
    auto reference = plain.capture();
    if (!kept || !reference) return 256;
    return largestDifference(*kept, *reference);
  }

  std::shared_ptr<Rect> rect(double x, double y, double w, double h, Color color) {
    auto r = rig.display.newRect(rig.layer(), x, y, w, h);
    r->fill = Paint::solid(color);
    return r;
  }
  // A full-screen layer of translucent stripes, clear between them.
  std::shared_ptr<Image> stripes(const std::string& file, std::uint8_t r, std::uint8_t g) {
    PixelImage pixels(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        std::uint8_t* p = pixels.at(x, y);
        p[0] = r, p[1] = g, p[2] = static_cast<std::uint8_t>(x);
        p[3] = (x / 16 + y / 16) % 3 == 0 ? 0 : static_cast<std::uint8_t>(60 + y);
      }
    rig.writeImage(file, pixels);
    auto image = rig.display.newImage(rig.layer(), file, kWidth, kHeight);
    image->x = kWidth / 2.0, image->y = kHeight / 2.0;
    return image;
  }

  RenderRig rig;
  Renderer plain;
};

// A scene, and what changes in it from frame to frame.
using Change = std::function<void(int frame)>;

struct SceneRow {
  std::string name;
  std::function<Change(LayersRig&)> build;
  bool keepsRuns;  // some still run is kept by the last frame
};

// An opaque sky; still layers with movers between them, one mover under a still draw that
// lies above it; an added glow; text.
Change interleaved(LayersRig& s) {
  s.rig.writeImage("sky.png", filled(8, 8, {40, 90, 200, 255}));
  auto sky = s.rig.display.newImage(s.rig.layer(), "sky.png", kWidth, kHeight);
  sky->x = kWidth / 2.0, sky->y = kHeight / 2.0;
  s.stripes("hills.png", 30, 160);
  s.rect(128, 96, 256, 192, {1, 0.8, 0.6, 0.3});
  auto low = s.rect(20, 150, 30, 30, {1, 0, 0, 1});
  s.stripes("trees.png", 120, 60);
  s.rect(128, 96, 256, 192, {0.2, 0.2, 0.1, 0.4});
  auto under = s.rect(200, 40, 30, 30, {0, 1, 0, 1});
  s.rect(200, 40, 20, 60, {1, 1, 1, 0.7});  // still, above the mover below it
  auto glow = s.rect(128, 96, 256, 192, {0.3, 0.1, 0.4, 0.5});
  glow->blendMode = "add";
  s.stripes("fog.png", 200, 200)->alpha = 0.5;
  s.rig.display.newText(s.rig.layer(), {.text = "still words", .x = 128, .y = 170, .fontSize = 20});
  return [=](int frame) {
    low->x = 20 + frame * 9;
    under->y = 40 + frame * 3;
  };
}

// Everything moves every frame.
Change allMoving(LayersRig& s) {
  std::vector<std::shared_ptr<Rect>> rects;
  for (int i = 0; i < 6; ++i)
    rects.push_back(s.rect(128, 96, 256 - i * 20, 192 - i * 20, {0.2 * i, 0.5, 1 - 0.1 * i, 0.5}));
  return [=](int frame) {
    for (std::size_t i = 0; i < rects.size(); ++i) rects[i]->x = 128 + frame * int(i + 1);
  };
}

// A still layer changes at one frame, and holds still again after.
Change runChanges(LayersRig& s) {
  s.stripes("hills.png", 30, 160);
  s.rect(128, 96, 256, 192, {1, 0.8, 0.6, 0.4});
  auto mover = s.rect(40, 40, 30, 30, {1, 0, 0, 1});
  auto haze = s.rect(128, 96, 256, 192, {0, 0, 1, 0.3});
  s.stripes("fog.png", 200, 200);
  return [=](int frame) {
    mover->x = 40 + frame * 7;
    if (frame == kFrames / 2) haze->fill = Paint::solid({0, 1, 0, 0.6});
  };
}

// A full-screen multiply between still layers, with a mover under it.
Change multiplyBetween(LayersRig& s) {
  s.stripes("hills.png", 30, 160);
  s.rect(128, 96, 256, 192, {1, 0.8, 0.6, 0.4});
  auto mover = s.rect(40, 40, 30, 30, {1, 1, 1, 1});
  auto filter = s.rect(128, 96, 256, 192, {1, 0.7, 0.5, 0.35});
  filter->blendMode = "multiply";
  s.stripes("trees.png", 120, 60);
  s.rect(128, 96, 256, 192, {0.5, 0.2, 0.1, 0.4});
  return [=](int frame) { mover->x = 40 + frame * 7; };
}

const std::vector<SceneRow> kScenes = {
    {.name = "movers between still layers", .build = interleaved, .keepsRuns = true},
    {.name = "every draw moves", .build = allMoving, .keepsRuns = false},
    {.name = "a still run changes", .build = runChanges, .keepsRuns = true},
    {.name = "multiply between still layers", .build = multiplyBetween, .keepsRuns = true},
};

class StillLayersTest : public ::testing::TestWithParam<OnBackend<SceneRow>> {};

TEST_P(StillLayersTest, DrawsWhatThePlainRendererDraws) {
  LayersRig s(GetParam().openGl);
  ASSERT_TRUE(s.rig.renderer.ok());
  ASSERT_TRUE(s.plain.ok());
  Change change = GetParam().row.build(s);
  for (int frame = 0; frame < kFrames; ++frame) {
    change(frame);
    EXPECT_LE(s.difference(), kRounding) << "frame " << frame;
  }
  EXPECT_EQ(s.rig.renderer.lastPlan().keptRuns > 0, GetParam().row.keepsRuns);
}

INSTANTIATE_TEST_SUITE_P(Scenes, StillLayersTest, ::testing::ValuesIn(onEachBackend(kScenes)),
                         harness::rowName);

// A scene of draws, some of which cannot show, and how many draws a frame of it plays.
struct HiddenRow {
  std::string name;
  std::function<void(LayersRig&)> build;
  int draws;
};

// Three rects below a full-screen picture, one above it.
void underPicture(LayersRig& s, const std::string& file, PixelImage pixels,
                  const std::function<void(Image&)>& adjust) {
  s.rect(60, 60, 80, 80, {1, 0, 0, 1});
  s.rect(128, 96, 256, 192, {0, 1, 0, 0.5});
  s.rect(200, 150, 40, 40, {0, 0, 1, 1});
  s.rig.writeImage(file, pixels);
  auto picture = s.rig.display.newImage(s.rig.layer(), file, kWidth, kHeight);
  picture->x = kWidth / 2.0, picture->y = kHeight / 2.0;
  adjust(*picture);
  s.rect(128, 96, 20, 20, {1, 1, 0, 1});
}

PixelImage opaquePicture() {
  PixelImage pixels = filled(16, 12, {90, 140, 60, 255});
  pixels.at(3, 3)[0] = 250;
  return pixels;
}

const std::vector<HiddenRow> kHidden = {
    {.name = "an opaque picture hides what lies below",
     .build = [](LayersRig& s) { underPicture(s, "opaque.png", opaquePicture(), [](Image&) {}); },
     .draws = 2},
    {.name = "a faded picture hides nothing",
     .build =
         [](LayersRig& s) {
           underPicture(s, "opaque.png", opaquePicture(), [](Image& i) { i.alpha = 0.6; });
         },
     .draws = 5},
    {.name = "a picture with a clear pixel hides nothing",
     .build =
         [](LayersRig& s) {
           PixelImage pixels = opaquePicture();
           pixels.at(8, 6)[3] = 0;
           underPicture(s, "holed.png", pixels, [](Image&) {});
         },
     .draws = 5},
    {.name = "a turned picture hides nothing",
     .build =
         [](LayersRig& s) {
           underPicture(s, "opaque.png", opaquePicture(), [](Image& i) { i.rotation = 10; });
         },
     .draws = 5},
    {.name = "an added picture hides nothing",
     .build =
         [](LayersRig& s) {
           underPicture(s, "opaque.png", opaquePicture(), [](Image& i) { i.blendMode = "add"; });
         },
     .draws = 5},
    {.name = "a clipped picture hides only inside its clip",
     .build =
         [](LayersRig& s) {
           s.rect(30, 30, 20, 20, {1, 0, 0, 1});    // outside the clip
           s.rect(150, 100, 20, 20, {0, 0, 1, 1});  // inside it
           auto clip = s.rig.display.newContainer(s.rig.layer(), 160, 120);
           clip->x = 150, clip->y = 100;
           s.rig.writeImage("opaque.png", opaquePicture());
           s.rig.display.newImage(clip, "opaque.png", kWidth, kHeight);
         },
     .draws = 2},
    {.name = "a draw too faint to show is left out",
     .build =
         [](LayersRig& s) {
           s.rect(128, 96, 256, 192, {1, 0, 0, 1});
           s.rect(128, 96, 100, 100, {1, 1, 1, 1})->alpha = 0.001;
         },
     .draws = 1},
};

class HiddenDrawsTest : public ::testing::TestWithParam<OnBackend<HiddenRow>> {};

TEST_P(HiddenDrawsTest, AreLeftOutAndChangeNothing) {
  LayersRig s(GetParam().openGl);
  ASSERT_TRUE(s.rig.renderer.ok());
  GetParam().row.build(s);
  EXPECT_LE(s.difference(), kRounding);
  EXPECT_EQ(s.rig.renderer.lastPlan().draws, GetParam().row.draws);
}

INSTANTIATE_TEST_SUITE_P(Scenes, HiddenDrawsTest, ::testing::ValuesIn(onEachBackend(kHidden)),
                         harness::rowName);

TEST(StillLayersRenderTest, PresentsOnlyFramesThatDiffer) {
  RenderRig rig(true, kWidth, kHeight);
  ASSERT_TRUE(rig.renderer.ok());
  auto box = rig.display.newRect(rig.layer(), 60, 60, 40, 40);
  box->fill = Paint::solid({1, 0, 0, 1});
  EXPECT_TRUE(rig.renderer.render());
  EXPECT_FALSE(rig.renderer.render());
  box->x = 61;
  EXPECT_TRUE(rig.renderer.render());
  EXPECT_FALSE(rig.renderer.render());
  box->fill = Paint::solid({1, 0, 0, 0.5});
  EXPECT_TRUE(rig.renderer.render());
  rig.renderer.redraw();  // the window lost its picture
  EXPECT_TRUE(rig.renderer.render());
  EXPECT_FALSE(rig.renderer.render());
}

}  // namespace
}  // namespace platform
