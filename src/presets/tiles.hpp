#pragma once

#include <string>

#include "platform/display/display.hpp"

namespace book {

struct Device;

struct WPaperParams {
  platform::GroupPtr group;  // receives the columns
  std::string obj;           // the image path, used as it stands
  double w = 0, h = 0;       // tile size
  double xGap = 0;           // space between columns
  double yGap = 0;           // counts into the number of rows only
};

// Covers the screen with copies of one image, in upright and mirrored columns by turns.
class Tiles {
 public:
  Tiles(platform::Display& display, platform::Log& log, const Device& device);
  void wPaper(const WPaperParams& params);

 private:
  platform::Display& display_;
  platform::Log& log_;
  double screenWidth_, screenHeight_;
};

}  // namespace book
