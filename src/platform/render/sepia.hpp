#pragma once

#include "platform/render/filters.hpp"

namespace platform {

inline constexpr const char* kSepiaEffect = "filter.sepia";

// The sepia tone as the renderer registers it under kSepiaEffect: `intensity` 0 leaves the
// colours as they are, 1 tones them fully; alpha is kept.
FilterDefinition sepiaFilter();

}  // namespace platform
