#pragma once

#include "platform/display/pixels.hpp"
#include "platform/render/filters.hpp"

namespace platform {

// The linear-wipe filter: a straight edge sweeps across the picture in `direction` (x to the
// right, y down, in the picture's own axes) and shows what it has passed. `progress` 0 shows
// nothing, 1 the whole picture, 0.3 the first 30 % of it along the direction; `smoothness` is
// the width of the soft edge as a fraction of the sweep.
inline constexpr const char* kLinearWipeEffect = "filter.linearWipe";

struct LinearWipe {
  double directionX = 1, directionY = 0;
  double smoothness = 0.5;
  double progress = 0;
};

// How much of the pixel at texture coordinates (s, t) (0 to 1 across, 0 to 1 down) shows.
double linearWipeAt(double s, double t, const LinearWipe& wipe);

// The picture with each pixel's alpha multiplied by what of it shows.
PixelImage applyLinearWipe(const PixelImage& picture, const LinearWipe& wipe);

// The filter as the renderer registers it under kLinearWipeEffect, with its parameters
// "directionX", "directionY", "smoothness" and "progress".
FilterDefinition linearWipeFilter();

}  // namespace platform
