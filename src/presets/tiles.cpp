/*
 * Fills a group with columns of image tiles, working out from the screen size and the tile pitch
 * how many are needed.
 */
#include "presets/tiles.hpp"

#include <cmath>

#include "framework/device.hpp"

namespace book {

namespace {

// The smallest whole number n from 1 up with n x pitch greater than the length.
int countPast(double length, double pitch) {
  // Length 320 with pitch 100 gives 3 + 1 = 4. An exact fit of 300 also gives 4, since the result
  // must go past the length.
  return std::max(1, static_cast<int>(std::floor(length / pitch)) + 1);
}

}  // namespace

Tiles::Tiles(platform::Display& display, platform::Log& log, const Device& device)
    : display_(display),
      log_(log),
      screenWidth_(device.screenWidth),
      screenHeight_(device.screenHeight) {}

void Tiles::wPaper(const WPaperParams& p) {
  if (!p.group) return;
  // Both sums are divisors in countPast, so zero or less can't give a usable count.
  if (p.w + p.xGap <= 0 || p.h + p.yGap <= 0) {
    log_.print("wPaper: tile width plus gap and height plus gap must be above 0; nothing built");
    return;
  }
  int columns = countPast(screenWidth_, p.w + p.xGap);
  int rows = countPast(screenHeight_, p.h + p.yGap);
  log_.print("cNum, rNum = " + std::to_string(columns) + " " + std::to_string(rows));
  for (int i = 1; i <= columns; ++i) {
    auto column = display_.newGroup();
    // A negative height flips the tiles of even columns upside down.
    double h = i % 2 == 0 ? -p.h : p.h;
    for (int j = 1; j <= rows; ++j) {
      auto tile = display_.newImage(column, p.obj, p.w, h);
      tile->name = "paper_" + std::to_string(i) + "_" + std::to_string(j);
      tile->x = p.w / 2 + (i - 1) * (p.w + p.xGap);
      tile->y = p.h / 2 + (j - 1) * p.h;
    }
    p.group->insert(column);
  }
}

}  // namespace book
