#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// A stormy forest: clouds drift, lightning flashes in bursts, rain falls and a branch sways
// above nine birds. A tap on the branch springs it back and brings a rat in from the right while
// the rain grows heavier; a tap on the rat plays its last move, at whose end the page turns.
class Page6 : public StoryPage {
 public:
  explicit Page6(const EngineServices& services) : StoryPage(services, 6) {}

  void setup() override;

 protected:
  void build() override;

 private:
  int flashCount_ = 1;
  double flashWait_ = 10000;  // ms before the next burst, drawn at every flash step

  void declareStages();
  void part1();
  void flashStep();
  void burst();
  void onBranch(const TapRecord& tap);
  void part2();
  void ratIn();
  void onRat(const TapRecord& tap);
};

}  // namespace book
