#pragma once

#include <vector>

#include "framework/overlay_scene.hpp"
#include "platform/display/geometry.hpp"

namespace book {

// Where the page grid's thumbnails stand: 3 columns and 7 rows in the width left of the
// open navigation panel, margins of 100 and gaps of 40.
struct PageGridLayout {
  static constexpr int kColumns = 3, kRows = 7, kCells = kColumns * kRows;
  static constexpr double kMargin = 100, kGap = 40, kTop = 80;

  double thumbWidth = 0, thumbHeight = 0;

  PageGridLayout(double screenWidth, double screenHeight, double navWidth);
  // The grid point of cell n (1 to 21): the top-left corner of its frame.
  platform::Point cellPoint(int n) const;
};

// Thumbnails of the story pages beside the open navigation panel; a tap turns to that page
// with the curl. Not modal: the HUD closes it with its panel.
class OverlayPages : public OverlayScene {
 public:
  explicit OverlayPages(const EngineServices& services);
  void create(const OverlayParams& params) override;

  const std::vector<platform::GroupPtr>& cells() const { return cells_; }

 private:
  void makeCell(const PageGridLayout& layout, int n);
  void highlight(int n, bool on);
  void tick();
  void pop();
  void choose(const platform::Event& event);

  std::vector<platform::GroupPtr> cells_;
  int ticks_ = 0;
  int popped_ = 0;
  double stagger_ = 25;
};

}  // namespace book
