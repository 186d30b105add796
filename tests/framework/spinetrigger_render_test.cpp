#include <gtest/gtest.h>

#include <filesystem>

#include "framework/spinetrigger.hpp"
#include "framework/spinetrigger_fixture.hpp"
#include "harness/headless_platform.hpp"
#include "platform/render/renderer.hpp"

namespace book {
namespace {

// The stand-in bird, drawn off-screen without its images: every attachment is a stand-in box
// of its size in the scheme's colour, placed by the pose.
TEST(SpinetriggerRenderTest, StandInBirdIsDrawnInItsPose) {
  auto options = harness::headlessOptions(true);
  options.assets = testing_support::kBookAssets;
  harness::HeadlessPlatform headless(options);
  auto& platform = headless.platform;
  ASSERT_TRUE(platform.renderer);
  Gal gal{platform.runtime};
  Device device;
  Spinetrigger spinetrigger{platform.display, platform.runtime, platform.log, gal, device};
  auto holder = std::make_shared<platform::Group>();
  auto bird = spinetrigger.create({.name = "bird",
                                   .x = 1024,
                                   .y = 1150,
                                   .data = "zeko_big",
                                   .suffix = "@half",
                                   .scheme = "albino",
                                   .pose = "look"},
                                  platform.stage.scenes, holder);
  ASSERT_TRUE(bird->skeleton);
  headless.wait(50);
  std::string shot = testing::TempDir() + "stand_in_bird.png";
  headless.shot(shot);
  EXPECT_TRUE(std::filesystem::remove(shot));
  auto frame = platform.renderer->capture();
  ASSERT_TRUE(frame);
  double toPixels = frame->width / 2048.0;

  auto pixel = [&](platform::Point content) {
    const std::uint8_t* p =
        frame->at(static_cast<int>(content.x * toPixels), static_cast<int>(content.y * toPixels));
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // A point of an attachment's box, away from its label and outline.
  auto within = [&](const std::string& attachment) {
    for (const auto& child : bird->skeleton->group()->children()) {
      auto* found = dynamic_cast<platform::Image*>(child.get());
      if (found && found->path == "spineData/" + attachment + "@half.png")
        return found->localToContent({-0.3 * found->width(), -0.3 * found->height()});
    }
    ADD_FAILURE() << attachment;
    return platform::Point{};
  };
  // The head, turned down by the pose: the stand-in face tinted with the albino's white.
  // The pose lowers the neck by 20 degrees: the head sits lower than in the setup pose.
  platform::Point head = within("zeko_big/head");
  bird->skeleton->setToSetupPose();
  bird->skeleton->updateWorldTransform();
  EXPECT_LT(within("zeko_big/head").y, head.y - 15);
  auto headColour = pixel(head);
  EXPECT_NEAR(headColour[0], 0.78 * 240, 8);
  EXPECT_NEAR(headColour[2], 0.84 * 240, 8);
  auto shadow = pixel(within("shadow"));
  EXPECT_NEAR(shadow[0], 0.78 * 69, 8);
  EXPECT_NEAR(shadow[2], 0.84 * 22, 8);
  EXPECT_EQ(pixel({100, 100}), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace book
