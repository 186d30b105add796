#pragma once

#include "framework/stage_record.hpp"

namespace book {

// The tints of the forest floor that pages 5 and 10 borrow from page 2's art.
struct ForestTints {
  Components sky, forest2, forest1, shade, ground, glow;
  std::string growthDark = "growthDark";  // the registry name of the dark undergrowth
};

// The layer `bg2` of page 2's forest floor, drawn on the 2048-wide canvas: sky, the two rows
// of forest, the ground, four glows of "shared/grad1" mirrored in pairs and the dark
// undergrowth at alpha 0.1. The layer is centred on the screen and stretched to its width.
StageList forestFloor(const ForestTints& tints, double screenCenterX, double screenWidth);

}  // namespace book
