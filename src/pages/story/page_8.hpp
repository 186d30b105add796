#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// The bay under a green sky: the sea glints, seven birds sit in the trees and a procession of
// three crowds marches without end from left to right. One tap after the narration turns the
// page.
class Page8 : public StoryPage {
 public:
  explicit Page8(const EngineServices& services) : StoryPage(services, 8) {}

  void setup() override;

 protected:
  void build() override;

 private:
  void declareStages();
  void part1();
  void procession();
};

}  // namespace book
