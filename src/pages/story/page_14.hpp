#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// Two birds in a tree above a farming valley; one flies off and the picture pans to a
// gathering where a chief opens a scroll before a crowd, and the music plays on into the next
// page.
class Page14 : public StoryPage {
 public:
  explicit Page14(const EngineServices& services) : StoryPage(services, 14) {}

  void setup() override;

 protected:
  void build() override;

 private:
  void declareStages();
  void part1();
  void part2();
  void pan();
  void panEnded();
  void scrollOut(const platform::Event& event);
};

}  // namespace book
