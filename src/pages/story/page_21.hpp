#pragma once

#include <array>
#include <string>
#include <vector>

#include "pages/story/story_page.hpp"

namespace book {

// The end of the book: page 1's forest hung with twelve changing portraits while a drum beats
// under the last verse; then trees frame a green ground that turns into a sepia picture, the
// credits roll over it, and an end menu leads to the cover, the discover face or, through the
// parental gate, the maker's information.
//
// Sections: the stage list and the portrait slots (`declareStages`, `arrangeLayers`,
// `buildPortraits`), setup, part 1 with the drum and the portrait cycle, part 2's closing
// chain, the end menu (`navOut`).
class Page21 : public StoryPage {
 public:
  explicit Page21(const EngineServices& services) : StoryPage(services, 21) {}

  void setup() override;

 protected:
  void build() override;

 private:
  static constexpr std::size_t kSlots = 12;

  bool isEnding_ = false;
  int changeCount_ = 0;
  std::vector<int> firstPictures_;  // rows drawn for the slots' first pictures
  std::vector<int> fadeInOrder_;    // slots drawn for part 1's fade-in
  std::array<std::string, kSlots> slotType_;

  void declareStages();
  void arrangeLayers();
  void pinTreesOnNull();
  void buildPortraits();
  void showPicture(std::size_t slot, std::size_t row);

  void part1();
  void lightShafts();
  void drumLoop();
  void fadeInPortraits();
  void portraitCycle(std::size_t slot);
  void changePortrait(std::size_t slot);

  void part2();
  void slideFrameIn();
  void captureFrame();
  void rollCredits();
  void popEndMenu();
  void navOut(const platform::Event& event);
  void leaveBy(const std::string& icon);
};

}  // namespace book
