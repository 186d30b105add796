#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// The feather: a duke comes ashore between two crowds; a hand glides in and places a bird's
// feather in his hat, the crowds burst out, and the hunting begins again.
class Page16 : public StoryPage {
 public:
  explicit Page16(const EngineServices& services) : StoryPage(services, 16) {}

  void setup() override;

 protected:
  void build() override;

 private:
  // What the hand's button waits for: the hand in place, and the part told (with narration
  // on) or the duke's look-up over (with narration off then, or after the telling).
  bool arrived_ = false;
  bool told_ = false;           // part 1's narration has completed
  bool toldAloud_ = false;      // ... and narration was on then
  bool lookedUp_ = false;       // "lookUp" has ended
  bool lookedUpQuiet_ = false;  // ... and narration was off then
  bool tapped_ = false;         // the hand has been tapped

  void declareStages();
  void part1();
  void part2();
  void arrive();
  void openHand();
  void plantF(const platform::Event& event);
  void plantFeather();
  void handAway();
};

}  // namespace book
