#pragma once

#include <optional>
#include <string>

#include "pages/story/story_page.hpp"

namespace book {

// Mountains with three birds and a swelling bank of mist; in the second part the mist fades
// and a man of science comes out of it with two companions, moving up and down until the
// reader taps him.
class Page13 : public StoryPage {
 public:
  explicit Page13(const EngineServices& services) : StoryPage(services, 13) {}

  void setup() override;

 protected:
  void build() override;

 private:
  std::string position_;     // "up" or "down", as the figure's events last named it
  std::string heard_;        // the position whose move was last heard
  std::optional<int> mist_;  // the frame listener that swells the mist

  void declareStages();
  void startMist();
  void stopMist();
  void part1();
  void part2();
  void figureLoop();
  void figureEvent(const AnimationPayload& payload);
  void tapFigure(const platform::ObjectPtr& button);
};

}  // namespace book
