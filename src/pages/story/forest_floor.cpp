#include "pages/story/forest_floor.hpp"

namespace book {

StageList forestFloor(const ForestTints& tints, double screenCenterX, double screenWidth) {
  auto image = [](const char* name, const char* file, double x, double y, double w, double h,
                  const Components& tint) {
    StageRecord record{.gen = "imageRect", .name = name, .x = x, .y = y, .w = w, .h = h};
    record.fill.value = tint;
    record.imgFile = file;
    return record;
  };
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
      image(tints.growthDark.c_str(), "pg2/growthdark", 1024, 1236, 2048, 600, {0, 0, 0});
  growth.alpha = 0.1;
  return {
      sky,
      image("forest2", "pg2/forest2", 1024, 430, 2048, 860, tints.forest2),
      image("forest1", "pg2/forest1", 1024, 720, 2048, 1000, tints.forest1),
      image("forest1_shad", "pg2/forest1_shad", 1024, 1060, 2048, 260, tints.shade),
      ground,
      image("stress_topL", "shared/grad1", 512, 200, 1024, 400, tints.glow),
      image("stress_topR", "shared/grad1", 1536, 200, -1024, 400, tints.glow),
      image("stress_lowL", "shared/grad1", 512, 1336, 1024, -400, tints.glow),
      image("stress_lowR", "shared/grad1", 1536, 1336, -1024, -400, tints.glow),
      growth,
  };
}

}  // namespace book
