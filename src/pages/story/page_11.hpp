#pragma once

#include <set>
#include <string>

#include "pages/story/story_page.hpp"

namespace book {

// Five birds in a tree under a green sky; in the second part a weasel, a stoat and a ferret
// come in one after another, the calls turn to alarm, and the reader taps each animal away.
class Page11 : public StoryPage {
 public:
  explicit Page11(const EngineServices& services) : StoryPage(services, 11) {}

  void setup() override;

 protected:
  void build() override;

 private:
  int tapCount_ = 0;              // mustelid taps, numbering their sounds
  int hidden_ = 0;                // mustelids faded out
  bool told_ = false;             // part 2's narration has completed
  bool ferretLooping_ = false;    // the last entrance is over
  int entered_ = 0;               // entrances that have reached their loop
  std::set<std::string> tapped_;  // the animals tapped away

  void declareStages();
  void part1();
  void part2();
  void enter(std::size_t entrance);
  void arrived(std::size_t entrance);
  void narrationTold();
  void mustelidButtonsOn();
  void play2(const platform::Event& event);
  void faded();
};

}  // namespace book
