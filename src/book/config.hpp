#pragma once

#include <optional>
#include <string>
#include <vector>

namespace book {

// An image set: the file-name suffix and the screen's pixels per content unit from which the
// platform chooses it.
struct ImageSet {
  std::string suffix;
  double fromRatio = 0;
};

// The build configuration the platform reads before anything else runs.
struct Config {
  double contentShortSide = 1536;  // the landscape content area's height in units
  std::string scaling = "letterbox";
  int fps = 60;
  std::vector<ImageSet> imageSets{{"", 1.1}, {"@2", 0.3}};
  std::string version = "1.6";
};

const Config& config();

// The content area's long side for a screen of short side `shortSide` and long side
// `longSide` pixels: the screen's aspect ratio kept, rounded down to whole units.
double contentWidthFor(double shortSide, double longSide);

// The suffix of the image set with the highest threshold that `ratio` reaches; none below
// the lowest threshold.
std::optional<std::string> chooseImageSuffix(double ratio);

}  // namespace book
