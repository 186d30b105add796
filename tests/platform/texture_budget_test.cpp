#include <gtest/gtest.h>

#include <string>

#include "harness/row_names.hpp"
#include "platform/render/aged_cache.hpp"
#include "platform/render/page_curl.hpp"
#include "platform/runtime/runtime.hpp"
#include "render_rig.hpp"

namespace platform {
namespace {

using testing::Backend;
using testing::filled;
using testing::kBackends;
using testing::RenderRig;

// Two caches under one budget of 100 bytes, their entries named, on the virtual clock.
struct BudgetRig {
  Runtime runtime;
  CacheBudget budget{100, 2000};
  AgedCache<std::string, int> pictures{budget};
  AgedCache<std::string, int> words{budget};

  void sweep() { budget.sweep(runtime.now()); }
};

TEST(TextureBudget, AnEntryUnusedForLongerThanTheAgeGoesHoweverFewTheSweeps) {
  BudgetRig rig;
  rig.pictures.put("sky", 1, 10);
  rig.pictures.put("tree", 2, 10);
  rig.sweep();
  // A run that draws only for its screenshots sweeps seldom: the clock decides.
  rig.runtime.advance(1500);
  rig.pictures.find("tree");
  rig.sweep();
  rig.runtime.advance(600);
  rig.sweep();
  EXPECT_FALSE(rig.pictures.contains("sky"));
  EXPECT_TRUE(rig.pictures.contains("tree"));
  EXPECT_EQ(rig.budget.bytes(), 10u);
  rig.runtime.advance(2100);
  rig.sweep();
  EXPECT_EQ(rig.pictures.size(), 0u);
  EXPECT_EQ(rig.budget.bytes(), 0u);
}

TEST(TextureBudget, BeyondTheBytesTheEntryUnusedLongestGoesAcrossCachesSaveThisFramesOwn) {
  BudgetRig rig;
  rig.pictures.put("sky", 1, 40);
  rig.sweep();
  rig.runtime.advance(100);
  rig.words.put("title", 2, 40);
  rig.sweep();
  rig.runtime.advance(100);
  rig.pictures.put("tree", 3, 40);
  rig.sweep();  // 120 bytes: the sky, unused longest, goes
  EXPECT_FALSE(rig.pictures.contains("sky"));
  EXPECT_TRUE(rig.words.contains("title"));
  EXPECT_EQ(rig.budget.bytes(), 80u);

  // What the frame used stays, even beyond the bound.
  rig.runtime.advance(100);
  rig.pictures.put("hill", 4, 90);
  rig.pictures.find("tree");
  rig.sweep();
  EXPECT_FALSE(rig.words.contains("title"));
  EXPECT_TRUE(rig.pictures.contains("tree"));
  EXPECT_TRUE(rig.pictures.contains("hill"));
  EXPECT_EQ(rig.budget.bytes(), 130u);
}

TEST(TextureBudget, EntriesDroppedOrResizedAreCountedAtOnce) {
  BudgetRig rig;
  rig.pictures.put("sky", 1, 30);
  rig.pictures.put("sea", 2, 20);
  rig.pictures.resize("sea", 25);
  EXPECT_EQ(rig.budget.bytes(), 55u);
  rig.pictures.dropIf([](int value) { return value == 1; });
  EXPECT_EQ(rig.budget.bytes(), 25u);
  rig.pictures.put("sea", 3, 5);
  EXPECT_EQ(rig.budget.bytes(), 5u);
}

class TextureBudgetDrawn : public ::testing::TestWithParam<Backend> {
 protected:
  RenderRig rig{GetParam().openGl};
  void SetUp() override { ASSERT_TRUE(rig.renderer.ok()); }
};

// Headless, the renderer draws only for captures: a picture left behind goes once it has been
// unused for two seconds of the run's clock, however few frames were drawn meanwhile.
TEST_P(TextureBudgetDrawn, APictureLeftBehindGoesByTheClockNotByFramesDrawn) {
  rig.writeImage("page.png", filled(64, 64, {0, 200, 0, 255}));
  auto picture = rig.display.newImage(rig.layer(), "page.png", 64, 64);
  picture->x = picture->y = 64;
  rig.renderer.capture();
  const std::size_t withPicture = rig.renderer.keptBytes();
  EXPECT_GE(withPicture, 64u * 64 * 4);

  picture->removeSelf();
  rig.runtime.advance(1000);
  rig.renderer.capture();
  EXPECT_EQ(rig.renderer.keptBytes(), withPicture);
  rig.runtime.advance(1500);
  rig.renderer.capture();
  EXPECT_LE(rig.renderer.keptBytes() + 64 * 64 * 4, withPicture);
}

// A capture that has gone frees its textures and its filter's output at the next frame.
TEST_P(TextureBudgetDrawn, ACaptureThatHasGoneFreesItsTexturesAtOnce) {
  const std::size_t empty = rig.renderer.keptBytes();
  auto capture = std::make_shared<Image>("", 256, 192);
  capture->pixels = std::make_shared<PixelImage>(filled(128, 96, {0, 0, 255, 255}));
  capture->effect = kPageCurlEffect;
  capture->effectParams = {{"u", 0.55}, {"angle", 0.75}};
  place(rig.layer(), capture, 128, 96);
  rig.renderer.capture();
  EXPECT_GT(rig.renderer.keptBytes(), empty);
  capture->removeSelf();
  capture.reset();
  rig.renderer.capture();
  EXPECT_EQ(rig.renderer.keptBytes(), empty);
}

INSTANTIATE_TEST_SUITE_P(Backends, TextureBudgetDrawn, ::testing::ValuesIn(kBackends),
                         harness::rowName);

}  // namespace
}  // namespace platform
