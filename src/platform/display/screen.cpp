/*
 * Fits the content area to the screen's aspect ratio and picks the image set for its resolution.
 */
#include "platform/display/screen.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

Screen screenFor(const ScreenConfig& config, int pixelWidth, int pixelHeight) {
  const double longSide = std::max(pixelWidth, pixelHeight);
  const double shortSide = std::min(pixelWidth, pixelHeight);
  Screen screen;
  screen.contentHeight = config.contentShortSide;
  // 1920 by 1080 pixels with a short side of 1536 gives 2730.67, floored to 2730.
  screen.contentWidth = std::floor(config.contentShortSide * longSide / shortSide);
  const double ratio = shortSide / config.contentShortSide;
  const ImageSet* chosen = nullptr;
  for (const auto& set : config.imageSets) {
    // The strict comparison keeps the first of equal thresholds.
    if (ratio >= set.fromRatio && (!chosen || set.fromRatio > chosen->fromRatio)) chosen = &set;
  }
  if (chosen) screen.imageSuffix = chosen->suffix;
  return screen;
}

}  // namespace platform
