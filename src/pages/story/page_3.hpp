#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// The canoe: two large birds on a forested hill above the sea; a tap sends them flying off
// either way while the view pans up to the horizon, where gulls drift away and a canoe comes
// into sight; the last tap starts the tune that carries over to page 4 and turns to black.
class Page3 : public StoryPage {
 public:
  explicit Page3(const EngineServices& services) : StoryPage(services, 3) {}

  void setup() override;

 protected:
  void build() override;
  void leave() override;

 private:
  void declareStages();
  void part1();
  void part2();
  void takeOff(const std::string& bird, double x);
  void pan();
  void gullsAway();
};

}  // namespace book
