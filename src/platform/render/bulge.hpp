#pragma once

#include <cstddef>

#include "platform/render/filters.hpp"

namespace platform {

inline constexpr const char* kBulgeEffect = "filter.bulge";
// The intensity is taken in steps of 0.001: rounding it moves no sample by more than a fifth of
// a pixel in an image 2048 pixels wide. The textures of 31 steps are kept for one object, so
// a mist that swells from 1 to 1.03 and back is filtered once at each step and then only drawn.
inline constexpr double kBulgeStep = 0.001;
inline constexpr std::size_t kBulgeTexturesKept = 31;

// The bulge as the renderer registers it under kBulgeEffect. Distances are measured from the
// image's middle pixel, normalised so that the ellipse through the middles of the edge pixels
// lies at 1. A pixel at distance r < 1 shows the source at distance r^intensity along the same
// ray: `intensity` 1 leaves the image as it is, above 1 the middle swells, below 1 it shrinks.
// The middle, the rim and everything beyond it stay.
FilterDefinition bulgeFilter();

}  // namespace platform
