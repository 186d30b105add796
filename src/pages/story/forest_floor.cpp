/*
 * Builds the forest floor's stage list from fixed canvas numbers, the caller's tints and the
 * caller's screen placement.
 */
#include "pages/story/forest_floor.hpp"

namespace book {

StageList forestFloor(const ForestTints& tints, double screenCenterX, double screenWidth) {
  // Only this record names the group and carries the layer's `gX` and `gW`, so it has to stay
  // first.
  StageRecord sky{.gen = "rect",
                  .name = "sky",
                  .group = "bg2",
                  .x = 1024,
                  .y = 768,
                  .w = 2048,
                  .h = 1536,
                  .gX = screenCenterX,
                  .gW = screenWidth};
  sky.fill.value = tints.sky;
  StageRecord ground{.gen = "rect", .name = "ground1", .x = 1024, .y = 1286, .w = 2048, .h = 500};
  ground.fill.value = tints.ground;
  StageRecord growth =
      imageRecord(tints.growthDark, "pg2/growthdark", 1024, 1236, 2048, 600, {0, 0, 0});
  growth.alpha = 0.1;
  // A negative size mirrors a glow: `stress_topR` at x 1536 with width -1024 covers 1024 to 2048,
  // the flip of `stress_topL` over 0 to 1024.
  return {
      sky,
      imageRecord("forest2", "pg2/forest2", 1024, 430, 2048, 860, tints.forest2),
      imageRecord("forest1", "pg2/forest1", 1024, 720, 2048, 1000, tints.forest1),
      imageRecord("forest1_shad", "pg2/forest1_shad", 1024, 1060, 2048, 260, tints.shade),
      ground,
      imageRecord("stress_topL", "shared/grad1", 512, 200, 1024, 400, tints.glow),
      imageRecord("stress_topR", "shared/grad1", 1536, 200, -1024, 400, tints.glow),
      imageRecord("stress_lowL", "shared/grad1", 512, 1336, 1024, -400, tints.glow),
      imageRecord("stress_lowR", "shared/grad1", 1536, 1336, -1024, -400, tints.glow),
      growth,
  };
}

}  // namespace book
