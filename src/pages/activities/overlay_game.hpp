#pragma once

#include <optional>
#include <string>

#include "framework/overlay_scene.hpp"

namespace book {

// The memory game's menu. "welcome": pick one of the three modes, read its instructions and
// press GO. "options", during a game or after it: NEW GAME, DISCOVER, STORY and, while the
// game still runs, RETURN to GAME; after a game it shows the result. GO and RETURN lift the
// menu away and send "playGame"; the other options turn the page.
class OverlayGame : public OverlayScene {
 public:
  explicit OverlayGame(const EngineServices& services);
  void create(const OverlayParams& params) override;

 protected:
  void onDestroy() override;

 private:
  std::string imgMode_;
  bool picked_ = false;  // a mode row, once; a row cannot be changed in this menu
  bool gone_ = false;    // GO or an option, once
  platform::TweenHandle rays_;

  void instructions(const platform::Event& event);
  void btnEvents(const platform::Event& event);
  void pressGo();
  void pickOption(const std::string& option);
  // The picked row or option turns light grey: its icon and the first line of its label.
  void greyOut(const std::string& name);
  void showResult(const std::optional<std::string>& optionType);
  // The menu lifts away; then "playGame" and the overlay closes.
  void closeAndPlay();
};

}  // namespace book
