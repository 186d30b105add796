#include "platform/render/page_curl.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "harness/render_backends.hpp"
#include "harness/row_names.hpp"
#include "render_rig.hpp"

namespace platform {
namespace {

using Kind = CurlPixel::Kind;

// A page point (q) as texture coordinates of the doubled rectangle.
double texture(double q) {
  return (q + 0.5) / 2;
}

struct CurlCase {
  const char* name;
  double s, t;
  PageCurl curl;
  Kind kind;
  std::optional<double> shade;  // checked when given
};

class PageCurlKernelTest : public ::testing::TestWithParam<CurlCase> {};

TEST_P(PageCurlKernelTest, PixelKindAndShade) {
  const CurlCase& c = GetParam();
  const CurlPixel pixel = pageCurlAt(c.s, c.t, c.curl);
  EXPECT_EQ(pixel.kind, c.kind);
  if (c.shade) {
    EXPECT_NEAR(pixel.shade, *c.shade, 1e-9);
  }
}

// The first frame of the turn: the axis through (0.8, 1) at 1 radian.
constexpr PageCurl kFirstFrame{0.8, 1, 1};
// An upright axis at page x 0.88: the part in front of it curls off the page.
constexpr PageCurl kUpright{0.88, 0.5, 0};
// An upright axis left of the page, through -R: a pixel at page x 0 is exactly R in front.
constexpr PageCurl kJustBeforeThePage{-kPageCurlRadius, 0.5, 0};
// An upright axis through the middle, at the page's bottom edge.
constexpr PageCurl kMiddle{0.5, 1, 0};

const CurlCase kCurlCases[] = {
    {.name = "corner 1,1 at the first frame is clear",
     .s = texture(1),
     .t = texture(1),
     .curl = kFirstFrame,
     .kind = Kind::Clear},
    {.name = "centre at the first frame is the page itself",
     .s = texture(0.5),
     .t = texture(0.5),
     .curl = kFirstFrame,
     .kind = Kind::Page,
     .shade = 1},
    {.name = "exactly R in front of the axis is not clear",
     .s = texture(0),
     .t = texture(0.5),
     .curl = kJustBeforeThePage,
     .kind = Kind::Back},
    {.name = "just beyond R is clear",
     .s = std::nextafter(texture(0), 1.0),
     .t = texture(0.5),
     .curl = kJustBeforeThePage,
     .kind = Kind::Clear},
    {.name = "under the cylinder half way up is shaded",
     .s = texture(0.88 + kPageCurlRadius / 2),
     .t = texture(0.5),
     .curl = kUpright,
     .kind = Kind::Page,
     .shade = std::exp(-0.271 * 0.25)},
    {.name = "near the top of the curl the shade nears 0.7626",
     .s = texture(0.88 + 0.99 * kPageCurlRadius),
     .t = texture(0.5),
     .curl = kUpright,
     .kind = Kind::Page,
     .shade = std::exp(-0.271 * 0.99 * 0.99)},
    {.name = "folded point on the border shows the back",
     .s = texture(0.4),
     .t = texture(1),
     .curl = kMiddle,
     .kind = Kind::Back},
    {.name = "folded point just past the border shows the page off the page",
     .s = texture(0.4),
     .t = std::nextafter(texture(1), 1.0),
     .curl = kMiddle,
     .kind = Kind::Page,
     .shade = 0},
    {.name = "off the page and not folded",
     .s = texture(-0.3),
     .t = texture(0.5),
     .curl = kFirstFrame,
     .kind = Kind::Page,
     .shade = 0},
    {.name = "u below its range still curls",
     .s = texture(0.5),
     .t = texture(0.5),
     .curl = {-0.2, 1, 0},
     .kind = Kind::Clear},
};

INSTANTIATE_TEST_SUITE_P(Pixels, PageCurlKernelTest, ::testing::ValuesIn(kCurlCases),
                         harness::rowName);

TEST(PageCurlFilter, SamplesThePageAndWritesShadeAsAlpha) {
  PixelImage page = testing::filled(40, 30, {0, 0, 200, 255});
  WorkerPool workers(3);
  FilterOutput written;
  applyPageCurl(page, kUpright, 2, workers, written);
  const PixelImage& out = written.pixels;
  ASSERT_EQ(out.width, 80);
  ASSERT_EQ(out.height, 60);
  // The page's own pixels stand unchanged in the middle half.
  EXPECT_EQ(testing::pixelAt(out, 40, 30), (std::array<int, 4>{0, 0, 200, 255}));
  // Outside the page: clear.
  EXPECT_EQ(testing::pixelAt(out, 5, 30)[3], 0);
  // Under the cylinder, 0.88 + R / 2 across the page: the colour stays, alpha takes the shade.
  const int col = static_cast<int>(texture(0.88 + kPageCurlRadius / 2) * 80);
  const auto shaded = testing::pixelAt(out, col, 30);
  EXPECT_EQ(shaded[2], 200);
  EXPECT_NEAR(shaded[3], 255 * std::exp(-0.271 * 0.25), 8);
}

// Frames of a curl written one after another into one output, as the renderer keeps it.
struct CurlFramesCase {
  std::string name;
  std::vector<PageCurl> frames;
};

// The frames of the book's turn: p from 1 to 0 (or back), u = p - 0.2, angle = p.
std::vector<PageCurl> turn(bool backwards) {
  std::vector<PageCurl> frames;
  for (int i = 0; i < 30; ++i) {
    const double p = backwards ? i / 29.0 : 1 - i / 29.0;
    frames.push_back({p - 0.2, 1, p});
  }
  return frames;
}

const CurlFramesCase kCurlFrames[] = {
    {.name = "the turn", .frames = turn(false)},
    {.name = "the turn run backwards", .frames = turn(true)},
    {.name = "axes all round and off the page",
     .frames = {{0.5, 0.5, 3.1},
                {0.3, 0.1, -2.2},
                {0.9, 0.4, -0.8},
                {1.4, -0.3, 2},
                {-0.6, 0.5, 0},
                {0.2, 0.8, -6},
                {0.5, 0.5, 1.57}}},
};

class PageCurlFramesTest : public ::testing::TestWithParam<CurlFramesCase> {};

// Each frame's output is what the curl shows at every pixel, whatever the frame before left,
// and the part said to be shown holds every pixel that is not clear, with a clear pixel beside
// it on each side for smoothed samples.
TEST_P(PageCurlFramesTest, EveryPixelIsTheCurlsAndLiesInTheShownPart) {
  const PixelImage page = testing::filled(48, 36, {0, 0, 200, 255});
  WorkerPool workers(3);
  FilterOutput out;
  for (const PageCurl& curl : GetParam().frames) {
    applyPageCurl(page, curl, 2, workers, out);
    ASSERT_EQ(out.pixels.width, 96);
    ASSERT_TRUE(out.shown);
    const SDL_Rect shown = *out.shown;
    for (int y = 0; y < out.pixels.height; ++y)
      for (int x = 0; x < out.pixels.width; ++x) {
        const CurlPixel pixel =
            pageCurlAt((x + 0.5) / out.pixels.width, (y + 0.5) / out.pixels.height, curl);
        std::array<int, 4> expected{0, 0, 0, 0};
        if (pixel.kind == Kind::Back) expected = {230, 230, 230, 255};
        if (pixel.kind == Kind::Page && pixel.shade > 0)
          expected = {0, 0, 200, static_cast<int>(std::lround(255 * pixel.shade))};
        ASSERT_EQ(testing::pixelAt(out.pixels, x, y), expected)
            << "at " << x << "," << y << " for u " << curl.u << " v " << curl.v << " angle "
            << curl.angle;
        if (expected[3] == 0) continue;
        ASSERT_TRUE((x == 0 || x - 1 >= shown.x) && (x == 95 || x + 1 < shown.x + shown.w) &&
                    (y == 0 || y - 1 >= shown.y) && (y == 71 || y + 1 < shown.y + shown.h))
            << "outside the shown part at " << x << "," << y << " for u " << curl.u;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, PageCurlFramesTest, ::testing::ValuesIn(kCurlFrames),
                         harness::rowName);

TEST(PageCurlFilter, APictureOfAnotherSizeGetsANewOutput) {
  WorkerPool workers(2);
  FilterOutput out;
  applyPageCurl(testing::filled(48, 36, {0, 0, 200, 255}), kMiddle, 2, workers, out);
  applyPageCurl(testing::filled(20, 10, {200, 0, 0, 255}), kUpright, 2, workers, out);
  ASSERT_EQ(out.pixels.width, 40);
  ASSERT_EQ(out.pixels.height, 20);
  EXPECT_EQ(testing::pixelAt(out.pixels, 20, 10), (std::array<int, 4>{200, 0, 0, 255}));
  EXPECT_EQ(testing::pixelAt(out.pixels, 2, 2)[3], 0);
}

TEST(PageCurlFilter, RegisteredDefaultsAndReducedResolutionOfLargePictures) {
  WorkerPool workers(2);
  const FilterDefinition filter = pageCurlFilter(workers, 100 * 100);
  EXPECT_EQ(filter.defaults, (FilterParams{{"u", 1}, {"v", 1}, {"angle", 0}}));
  const PixelImage small = filter.apply(PixelImage(20, 10), filter.defaults);
  EXPECT_EQ(small.width, 40);
  const PixelImage large = filter.apply(PixelImage(200, 100), filter.defaults);
  EXPECT_LE(large.width * large.height, 100 * 100);
  EXPECT_GE(large.width * large.height, 90 * 90);
}

class PageCurlRenderTest : public ::testing::TestWithParam<harness::RenderBackend> {};

// A frame of the curl drawn over a red page behind: the corner (1, 1) of the picture has curled
// away, the grey back of the page lies over it near the axis, and the centre is unchanged.
TEST_P(PageCurlRenderTest, DrawsTheCurlAtOneFrame) {
  testing::RenderRig rig(GetParam().openGl);
  ASSERT_TRUE(rig.renderer.ok());
  rig.display.newRect(rig.layer(), 128, 96, 256, 192)->fill = Paint::solid({1, 0, 0, 1});
  auto capture = std::make_shared<Image>("", 512, 384);
  capture->pixels = std::make_shared<PixelImage>(testing::filled(256, 192, {0, 0, 255, 255}));
  capture->effect = kPageCurlEffect;
  capture->effectParams = {{"u", 0.55}, {"angle", 0.75}};
  place(rig.layer(), capture, 128, 96);

  rig.renderer.render();
  const auto shown = rig.renderer.capture();
  ASSERT_TRUE(shown);
  EXPECT_PIXEL_NEAR(*shown, 254, 190, 255, 0, 0, 8);
  EXPECT_PIXEL_NEAR(*shown, static_cast<int>(0.775 * 256), static_cast<int>(0.75 * 192), 230, 230,
                    230, 8);
  EXPECT_PIXEL_NEAR(*shown, 128, 96, 0, 0, 255, 8);
}

INSTANTIATE_TEST_SUITE_P(Backends, PageCurlRenderTest, harness::renderBackends(), harness::rowName);

}  // namespace
}  // namespace platform
