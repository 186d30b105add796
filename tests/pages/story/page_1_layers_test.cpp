// Page 1's second part, drawn frame by frame while its scene zooms in and once it stands
// idle with its birds moving, shows the same pixels whether the renderer keeps its still runs
// and leaves out what is hidden or draws every draw of every frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "harness/book_harness.hpp"
#include "harness/graphics_drivers.hpp"
#include "pages/page_rig.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render_rig.hpp"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr double kFrameMs = 1000.0 / 60;
// Kept runs above the lowest hold colours multiplied by alpha in eight bits.
constexpr int kRounding = 3;

struct Page1LayersTest : testing::Test {
  pages_test::ContentFolder content;
  std::unique_ptr<harness::BookHarness> h;
  std::unique_ptr<platform::Renderer> plain;

  void SetUp() override {
    // The book's own pictures: its frame, open in the middle, shows the page through it.
    std::filesystem::copy(pages_test::kBookAssets / "images", content.path() / "images",
                          std::filesystem::copy_options::recursive);
    harness::keepGraphicsDriversLoaded();
    auto options = pages_test::optionsFor(content.path());
    options.render = true;
    options.pixelWidth = kWidth;
    options.pixelHeight = kHeight;
    h = std::make_unique<harness::BookHarness>(options);
    ASSERT_TRUE(h->platform.renderer && h->platform.renderer->ok());
    plain = std::make_unique<platform::Renderer>(
        h->platform.log, h->platform.display, h->platform.stage,
        platform::RendererOptions{.pixelWidth = kWidth, .pixelHeight = kHeight, .plain = true},
        h->platform.runtime);
    ASSERT_TRUE(plain->ok());
    h->start();
    ASSERT_TRUE(
        waitFor([&] { return h->find("start") && h->find("start")->hasTouchListener(); }, 20000));
    h->tapObject("start");
    ASSERT_TRUE(waitFor([&] { return part() == 2; }, 8000)) << h->state();
  }

  bool waitFor(const std::function<bool()>& done, double ms) {
    for (double spent = 0; spent < ms; spent += kFrameMs) {
      if (done()) return true;
      h->wait(kFrameMs);
    }
    return done();
  }
  int part() { return h->gal().part ? std::get<int>(*h->gal().part) : 0; }

  // Frames in a row, each drawn both ways and compared.
  void compareFrames(int frames, const std::string& when) {
    for (int i = 0; i < frames; ++i) {
      h->wait(kFrameMs);
      auto kept = h->platform.renderer->capture();
      auto reference = plain->capture();
      ASSERT_TRUE(kept && reference);
      EXPECT_LE(platform::testing::largestDifference(*kept, *reference), kRounding)
          << when << ", frame " << i;
    }
  }
};

TEST_F(Page1LayersTest, KeptAndCulledFramesMatchThePlainOnes) {
  h->wait(2500);  // the zoom is under way
  compareFrames(6, "zooming");
  h->wait(6000);  // the zoom is over, the birds idle
  compareFrames(8, "idle");
  EXPECT_GT(h->platform.renderer->lastPlan().keptRuns, 0);
}

}  // namespace
