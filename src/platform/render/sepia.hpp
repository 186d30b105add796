#pragma once

#include "platform/render/filters.hpp"
#include "platform/render/worker_pool.hpp"

namespace platform {

inline constexpr const char* kSepiaEffect = "filter.sepia";

// The sepia tone as the renderer registers it under kSepiaEffect: `intensity` 0 leaves the
// colours as they are, 1 tones them fully; alpha is kept. Bands of rows are toned on the
// workers' threads.
FilterDefinition sepiaFilter(WorkerPool& workers);

}  // namespace platform
