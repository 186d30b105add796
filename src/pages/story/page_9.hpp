#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// A night in the tree: stars, a moon, seven sleepy birds and falling leaves; then a possum
// climbs into the tree. One full-screen button brings the possum in and, once it is there,
// turns the page.
class Page9 : public StoryPage {
 public:
  explicit Page9(const EngineServices& services) : StoryPage(services, 9) {}

  void setup() override;

 protected:
  void build() override;

 private:
  static constexpr int kLeaves = 10;
  static constexpr int kLaterBursts = 10;  // after the first one

  void declareStages();
  void part1();
  void leafBurst();
  platform::ObjectPtr makeLeaf(int i);
  void tapPossum(const TapRecord& tap);
  void part2();
};

}  // namespace book
