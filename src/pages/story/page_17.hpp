#pragma once

#include <map>
#include <string>

#include "pages/story/story_page.hpp"

namespace book {

// Two birds grooming in their nest under the night sky; then eleven hunters and their
// animals close in on the nest, and the reader taps each of them away.
class Page17 : public StoryPage {
 public:
  explicit Page17(const EngineServices& services) : StoryPage(services, 17) {}

  void setup() override;

 protected:
  void build() override;

 private:
  struct Point {
    double x = 0, y = 0;
  };

  std::size_t predatorCount_ = 0;
  int sentBack_ = 0;
  bool turning_ = false;
  std::map<std::string, Point> returnPoints_;

  void declareStages();
  void part1();
  void tapNest(const TapRecord& tap);
  void part2();
  void closeIn(const platform::ObjectPtr& predator, const platform::GroupPtr& into,
               platform::Point place);
  void rtnCrowd(const platform::Event& event);
  void returned();
};

}  // namespace book
