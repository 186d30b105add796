#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// An image set: its file-name suffix and the screen pixels per content unit from which it
// is chosen.
struct ImageSet {
  std::string suffix;
  double fromRatio = 0;
};

// The build configuration of the screen, read before anything else runs: the content area's
// short side in units (its long side keeps the screen's aspect ratio) and the image sets.
struct ScreenConfig {
  double contentShortSide = 1536;
  std::vector<ImageSet> imageSets{{"", 1.1}, {"@2", 0.3}};
};

// What follows from the screen and the configuration, computed once for the run.
struct Screen {
  double contentWidth = 0;  // landscape, in content units
  double contentHeight = 0;
  // The suffix of the image set with the highest threshold that the screen reaches; none
  // below the lowest threshold.
  std::optional<std::string> imageSuffix;
};

// The screen of `pixelWidth` by `pixelHeight` pixels, given either way round: the book runs
// in landscape.
Screen screenFor(const ScreenConfig& config, int pixelWidth, int pixelHeight);

}  // namespace platform
