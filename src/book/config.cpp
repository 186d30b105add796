/*
 * Holds the build settings as one constant and derives the content width and image suffix from
 * them.
 */
#include "book/config.hpp"

#include <cmath>

namespace book {

const Config& config() {
  static const Config kConfig;
  return kConfig;
}

double contentWidthFor(double shortSide, double longSide) {
  // For 1080 by 1920 pixels: 1536 * 1920 / 1080 = 2730.67, so 2730.
  return std::floor(config().contentShortSide * longSide / shortSide);
}

std::optional<std::string> chooseImageSuffix(double ratio) {
  const ImageSet* chosen = nullptr;
  for (const auto& set : config().imageSets) {
    // Thresholds are inclusive and list order is irrelevant: 0.7 reaches only 0.3 and gets "@2".
    if (ratio >= set.fromRatio && (!chosen || set.fromRatio > chosen->fromRatio)) chosen = &set;
  }
  if (!chosen) return std::nullopt;
  return chosen->suffix;
}

}  // namespace book
