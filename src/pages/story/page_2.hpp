#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// The dive and the forest floor: the reader swipes a diving bird along its line through the
// speed streaks until it shoots off; the scene swaps to the forest floor, where a tap lets
// the bird there eat the grub it watches, and the page turns when it has eaten.
class Page2 : public StoryPage {
 public:
  explicit Page2(const EngineServices& services) : StoryPage(services, 2) {}

  void setup() override;

 protected:
  void build() override;

 private:
  // The drag along the dive.
  double lastX_ = 0;
  double exitX_ = 0;
  bool springing_ = false;  // the spring-back to the start runs
  bool flying_ = false;     // the bird passed three quarters of the screen
  int drag_ = 0;            // the drag's touch listener in the visit
  bool eating_ = false;

  void declareStages();
  void initAni();
  void part1();
  void attachDrag();
  bool onDrag(const platform::TouchEvent& touch);
  void flyOff();
  void part2();
  void forestFloor();
  void eatGrub();
};

}  // namespace book
