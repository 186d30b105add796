#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// The hunters: eleven birds in the trees round a bay welcome the canoe that bobs on the water;
// a tap on the canoe brings three hunters up from behind the bushes, and each tap on one sends
// it sinking out of sight; the page turns when the third has gone.
class Page4 : public StoryPage {
 public:
  explicit Page4(const EngineServices& services) : StoryPage(services, 4) {}

  void setup() override;

 protected:
  void build() override;
  void leave() override;

 private:
  int taps_ = 0;
  int gone_ = 0;

  void declareStages();
  void bob();
  void part1();
  void part2();
  void play2(const platform::Event& event);
};

}  // namespace book
