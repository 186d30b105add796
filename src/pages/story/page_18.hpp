#pragma once

#include <array>

#include "pages/story/story_page.hpp"

namespace book {

// The caged bird: a close-up of a single bird on a hanging perch behind bars, calling for her
// mate; then, under a cream cover, the room around her cage, where fine ladies and gentlemen
// look on and blink.
class Page18 : public StoryPage {
 public:
  explicit Page18(const EngineServices& services) : StoryPage(services, 18) {}

  void setup() override;

 protected:
  void build() override;
  // The bird calls' sequence on channel 5 ends with the page, and so does the call it plays.
  void leave() override;

 private:
  static constexpr int kLids = 7;
  std::array<double, kLids> lidWaits_{};  // each eyelid's next wait, ms

  void declareStages();
  StageList closeUp();
  StageList room();
  void part1();
  void part2();
  void buildRoom();
  void blink(int lid);
};

}  // namespace book
