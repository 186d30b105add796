#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "harness/row_names.hpp"
#include "platform/render/page_curl.hpp"
#include "render_rig.hpp"

namespace platform {
namespace {

using testing::Backend;
using testing::filled;
using testing::kBackends;
using testing::RenderRig;

constexpr int kTolerance = 8;

class FilteredTexturesDrawn : public ::testing::TestWithParam<Backend> {
 protected:
  RenderRig rig{GetParam().openGl};
  int writes = 0;
  void SetUp() override { ASSERT_TRUE(rig.renderer.ok()); }

  // A filter that paints the picture red at `level`, counting the times it runs; it writes
  // nothing while `failing`, as a picture whose texture cannot be made.
  void addTint(std::size_t kept, const bool* failing = nullptr) {
    rig.renderer.filters().add(
        "filter.tint",
        {.defaults = {{"level", 0}},
         .write =
             [this, failing](const PixelImage& in, const FilterParams& p, FilterOutput& out) {
               ++writes;
               out.pixels = failing && *failing ? PixelImage() : in;
               for (std::size_t i = 0; i < out.pixels.rgba.size(); i += 4)
                 out.pixels.rgba[i] = static_cast<std::uint8_t>(p.at("level") * 255);
             },
         .steps = {{"level", 0.01}},
         .texturesKept = kept});
  }
  std::shared_ptr<Image> picture() {
    auto image = rig.display.newImage(rig.layer(), "", 40, 40);
    image->pixels = std::make_shared<PixelImage>(filled(8, 8, {0, 0, 255, 255}));
    image->x = image->y = 60;
    image->effect = "filter.tint";
    return image;
  }
};

// Levels within a step share a texture; a level whose texture is kept is drawn again without
// filtering; beyond the kept number the one used longest ago makes room.
TEST_P(FilteredTexturesDrawn, AKeptParameterSetIsDrawnWithoutFilteringAgain) {
  addTint(2);
  auto image = picture();
  struct Step {
    double level;
    int writes;
  };
  for (Step step : std::vector<Step>{
           {0.5, 1}, {0.501, 1}, {0.8, 2}, {0.5, 2}, {0.8, 2}, {0.3, 3}, {0.5, 4}, {0.3, 4}}) {
    image->effectParams["level"] = step.level;
    auto shown = rig.renderer.capture();
    EXPECT_EQ(writes, step.writes) << "at level " << step.level;
    SCOPED_TRACE(step.level);
    EXPECT_PIXEL_NEAR(*shown, 60, 60, static_cast<int>(step.level * 255), 0, 255, kTolerance);
  }
}

// A filtered texture that cannot be made leaves the picture drawn unfiltered, and is tried
// again at the next frame.
TEST_P(FilteredTexturesDrawn, ATextureThatCannotBeMadeIsTriedAgain) {
  bool failing = true;
  addTint(1, &failing);
  auto image = picture();
  image->effectParams["level"] = 1;
  EXPECT_PIXEL_NEAR(*rig.renderer.capture(), 60, 60, 0, 0, 255, kTolerance);
  failing = false;
  EXPECT_PIXEL_NEAR(*rig.renderer.capture(), 60, 60, 255, 0, 255, kTolerance);
  EXPECT_EQ(writes, 2);
}

// The curl's texture, written in place frame after frame over only the part that can have
// changed, shows what a texture made afresh for each frame shows.
TEST_P(FilteredTexturesDrawn, ACurlWrittenInPlaceShowsWhatAFreshOneShows) {
  rig.display.newRect(rig.layer(), 128, 96, 256, 192)->fill = Paint::solid({1, 0, 0, 1});
  PixelImage page(128, 96);
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      std::uint8_t* p = page.at(x, y);
      p[0] = static_cast<std::uint8_t>(x * 2), p[1] = static_cast<std::uint8_t>(y * 2);
      p[2] = 90, p[3] = 255;
    }
  auto pixels = std::make_shared<PixelImage>(page);
  auto curled = [&] {
    auto capture = std::make_shared<Image>("", 512, 384);
    capture->pixels = pixels;
    capture->effect = kPageCurlEffect;
    return place(rig.layer(), capture, 128, 96);
  };
  auto kept = curled();
  for (int frame = 0; frame < 30; frame += 4) {
    const double p = 1 - frame / 29.0;
    const FilterParams params{{"u", p - 0.2}, {"angle", p}};
    kept->isVisible = true;
    kept->effectParams = params;
    auto inPlace = rig.renderer.capture();
    kept->isVisible = false;
    auto fresh = curled();
    fresh->effectParams = params;
    auto made = rig.renderer.capture();
    fresh->removeSelf();
    ASSERT_EQ(inPlace->rgba, made->rgba) << "at frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, FilteredTexturesDrawn, ::testing::ValuesIn(kBackends),
                         harness::rowName);

}  // namespace
}  // namespace platform
