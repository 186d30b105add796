#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pages/story/story_page.hpp"

namespace book {

// A nest of four birds in a tree at the left of a landscape wider than the screen; the reader
// drags it along to the fire and the men at its far end, and taps the men to douse one flame.
class Page12 : public StoryPage {
 public:
  explicit Page12(const EngineServices& services) : StoryPage(services, 12) {}

  void setup() override;

 protected:
  void build() override;

 private:
  // One layer of the pan and how far it moves left at each leftward touch event.
  struct PanStep {
    std::string layer;
    double step = 0;
  };

  double lastX_ = 0;            // the drag's last x
  std::vector<PanStep> steps_;  // computed when the second list is built
  std::optional<int> drag_;     // the drag listener on `nextPart`

  void declareStages();
  void part1();
  void buildFire();
  void computeSteps();
  void startDrag();
  bool dragged(const platform::TouchEvent& touch);
  void endPan();
  void part2();
  void douse(const platform::ObjectPtr& button);
};

}  // namespace book
