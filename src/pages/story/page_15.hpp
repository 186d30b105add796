#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// The ship: two birds sing in the flowering branches at sunrise over the sea, until a ship
// with two smoke plumes comes in on it; the reader drags the ship away to the left.
class Page15 : public StoryPage {
 public:
  explicit Page15(const EngineServices& services) : StoryPage(services, 15) {}

  void setup() override;

 protected:
  void build() override;

 private:
  double lastX_ = 0;  // x of the last touch event the drag saw
  int drag_ = 0;      // the drag's touch listener in the visit

  void declareStages();
  void part1();
  void part2();
  void startDrag();
  bool onDrag(platform::TouchEvent& touch);
  void sailAway();
};

}  // namespace book
