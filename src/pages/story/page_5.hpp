#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// Ten birds gather nest material on the sunlit forest floor; a tap on the flax brings a dog
// that picks up their scent, three birds turn to it and the calls change to the alarm. A tap on
// the dog plays its last move, at whose end the page turns.
class Page5 : public StoryPage {
 public:
  explicit Page5(const EngineServices& services) : StoryPage(services, 5) {}

  void setup() override;

 protected:
  void build() override;

 private:
  bool flaxOn_ = true;  // the flax plays its loop again at each end while set

  void declareStages();
  void part1();
  void part2();
  void heroTurn(int n);
  void onFlax(const TapRecord& tap);
  void onDog(const TapRecord& tap);
};

}  // namespace book
