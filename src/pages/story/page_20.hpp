#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// The fantail leaves the painted landscape: a rat walks in under the branch, a tap on the
// fantail fades the landscape to show the town behind it, the bird flies out to the left and
// its button grows to cover the screen for the turn onto the last page.
//
// Sections: the stage list (`declareStages`), setup, part 1, the tap on `next`, part 2.
class Page20 : public StoryPage {
 public:
  explicit Page20(const EngineServices& services) : StoryPage(services, 20) {}

  void setup() override;

 protected:
  void build() override;

 private:
  void declareStages();
  void part1();
  void onNext(const TapRecord& tap);
  void part2();
  void growNext();
};

}  // namespace book
