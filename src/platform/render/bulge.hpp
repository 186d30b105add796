#pragma once

#include "platform/render/filters.hpp"

namespace platform {

inline constexpr const char* kBulgeEffect = "filter.bulge";

// The bulge as the renderer registers it under kBulgeEffect. Distances are measured from the
// image's middle pixel, normalised so that the ellipse through the middles of the edge pixels
// lies at 1. A pixel at distance r < 1 shows the source at distance r^intensity along the same
// ray: `intensity` 1 leaves the image as it is, above 1 the middle swells, below 1 it shrinks.
// The middle, the rim and everything beyond it stay.
FilterDefinition bulgeFilter();

}  // namespace platform
