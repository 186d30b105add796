#pragma once

#include "pages/story/story_page.hpp"

namespace book {

// The escape: a hand opens the cage in the papered room while a clock ticks; the bird flies
// out through the door and the ticking ends with a gong; then, in the sky, the bird turns
// about the sun, shrinking and fading, while twelve counts sound and the sun's rays open.
class Page19 : public StoryPage {
 public:
  explicit Page19(const EngineServices& services) : StoryPage(services, 19) {}

  void setup() override;

 protected:
  void build() override;

 private:
  bool voDone_ = false;     // part 1 has been told
  bool handDone_ = false;   // the hand has opened the door and withdrawn
  bool grabbed_ = false;    // the hand's "grab" has completed
  bool gongDue_ = false;    // the tick loop's next pass plays the gong
  bool ticksOver_ = false;  // the room is covered: the tick loop ends
  int count_ = 1;           // the next count of the flight

  void declareStages();
  StageList room();
  StageList sky() const;
  void part1();
  void part2();
  void part3();
  void handIn();
  void openBird();
  void tickLoop();
  void endTicks();
  void flight();
  void counted(int n);
  void sunRays();
};

}  // namespace book
