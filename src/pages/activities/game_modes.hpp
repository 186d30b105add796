#pragma once

#include <optional>
#include <string>

#include "framework/stage_record.hpp"

// The three modes of the memory game, shared by its page, its menu and its cards.
namespace book {

struct GameMode {
  std::string name;  // the value of gal `gameState`
  int line = 0;      // its line of the text key "games"
  Components color;  // tints the card backs, the menu row and GO
  bool clock = false;
};

inline const GameMode kPredatorMatch{.name = "pm", .line = 1, .color = {0, 0.8, 1}};
inline const GameMode kFindThePairs{.name = "fp", .line = 2, .color = {1, 0.8, 0}};
inline const GameMode kBeatTheClock{.name = "bc", .line = 3, .color = {0, 0.6, 0.2}, .clock = true};

// The mode of that name; none for anything else.
inline const GameMode* gameMode(const std::optional<std::string>& name) {
  for (const GameMode* mode : {&kPredatorMatch, &kFindThePairs, &kBeatTheClock})
    if (name && mode->name == *name) return mode;
  return nullptr;
}

// A picked row and a pressed GO turn light grey.
inline const Components kPickedGrey{220 / 255.0, 209 / 255.0, 205 / 255.0};

}  // namespace book
