#pragma once

#include <string>
#include <vector>

#include "pages/story/story_page.hpp"

namespace book {

// The opening of the story: a sepia title picture that comes alive as a forest, twelve birds
// the reader counts by tapping them, and the day breaking over the other forest birds.
class Page1 : public StoryPage {
 public:
  explicit Page1(const EngineServices& services) : StoryPage(services, 1) {}

  void setup() override;

 protected:
  void build() override;

 private:
  int count_ = 0;
  std::vector<std::string> numbers_;  // the number texts shown so far, by name
  double treesForeX_ = 0, treesForeY_ = 0;
  double foliageXScale_ = 1;

  void declareStages();
  void sepiaFrame();
  void part1();
  void swapInForest();
  void part2();
  void flyFrameApart();
  void play1(const platform::Event& event);
  void showNumber(const platform::ObjectPtr& button);
  void vanishNumbers();
  void part3();
};

}  // namespace book
