#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pages/activities/activity_page.hpp"
#include "pages/activities/card.hpp"
#include "pages/activities/huds.hpp"

namespace book {

// The memory game: 24 cards face down on a wooden table; the player turns two at a time and
// a matching pair leaves play. The menu (the overlay "game") picks the mode and ends each
// game; in mode "bc" a clock counts the time down.
class PageGame : public ActivityPage {
 public:
  explicit PageGame(const EngineServices& services);

  // Opens the menu: the welcome menu until the first game starts, then the options menu.
  void setup() override;

  // What the game stands at, for the menu's tests and the walk.
  const std::vector<CardPtr>& cards() const { return cards_; }
  std::size_t liveCount() const { return live_.size(); }
  const std::optional<std::string>& lastResult() const { return result_; }
  bool firstPlay() const { return firstPlay_; }
  const Huds& clock() const { return clock_; }
  const Card& deck() const { return card_; }

 protected:
  void build() override;
  void leave() override;

 private:
  Card card_;
  Huds clock_;
  bool firstPlay_ = true;
  bool over_ = false;  // the first game over of a build ends the game for good
  std::optional<std::string> result_;
  std::vector<CardPtr> cards_;  // in the order they were made: column by column
  std::vector<CardPtr> live_;   // the cards not yet matched
  std::vector<CardPtr> turned_;
  int mismatches_ = 0;
  int rows_ = 4;

  void declareStages();
  void playGame(const platform::Event& event);
  void onFlippedCard(const platform::Event& event);
  void onGameOver(const platform::Event& event);
  void startPlay();
  void dealBoard();
  void showScenery();
  void turnBack(const CardPtr& first, const CardPtr& second);
};

}  // namespace book
