#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// A rainy canopy with four hidden hearts; then the canopy slides away under a dark fade to
// the forest floor, where a chief walks in, presents his gift and leaves the page.
class Page7 : public StoryPage {
 public:
  explicit Page7(const EngineServices& services) : StoryPage(services, 7) {}

  void setup() override;

 protected:
  void build() override;

 private:
  int hearts_ = 0;
  bool toldPart2_ = false;  // part 2's narration has completed
  bool walkedIn_ = false;   // the chief has set off
  int cloudDrift_ = 0;      // the clouds' frame listener

  void declareStages();
  void part1();
  void showHeart(const platform::Event& event);
  void part2();
  void changeScene();
  void settle(const platform::GroupPtr& layer, double drop);
  void walkIn();
  void openChief();
  void tapChief(const TapRecord& tap);
  void part3();
  void tapLast(const TapRecord& tap);
};

}  // namespace book
