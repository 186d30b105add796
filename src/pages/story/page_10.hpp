#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// A sunlit forest with five small birds, a large bird in front and a swaying bush; one button
// over the bush first brings out a cat that hisses and prowls, and then turns the page.
class Page10 : public StoryPage {
 public:
  explicit Page10(const EngineServices& services) : StoryPage(services, 10) {}

  void setup() override;

 protected:
  void build() override;

 private:
  int role_ = 1;  // 1: the button starts part 2; 0: it turns the page

  void declareStages();
  void part1();
  void part2();
  void startle();
  void onCat(const TapRecord& tap);
};

}  // namespace book
