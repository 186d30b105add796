#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/engine_services.hpp"
#include "framework/visit_scope.hpp"
#include "platform/display/object.hpp"

// The cards of the memory game: a card's build with its face picked by the game mode, its
// touch, its two half-turns and the deal memory the faces of one deal share.
namespace book {

class Card;

// One card on the table: a group holding its shadow, back, tint and face.
class MemoryCard : public std::enable_shared_from_this<MemoryCard> {
 public:
  MemoryCard(Card& module, int index, int num) : index(index), num(num), module_(module) {}

  // Turns the card over once: by touch (not silent) it plays "turn_over" and sends
  // "onFlippedCard" when it lies face up; silent, it plays "match_not" and sends nothing.
  void flip(bool silent = false);

  const int index;  // 1..24 in the order the cards were made; names its half-turns
  const int num;    // the value the pair check compares
  bool isFlipping = false;
  bool isFaceUp = false;
  platform::GroupPtr view;
  platform::ObjectPtr back;   // takes every touch on the card
  platform::ObjectPtr image;  // the face, hidden while the card lies face down
  std::string face;           // the face picture's name, "pm_7" or "fp_7_1"

 private:
  Card& module_;
};
using CardPtr = std::shared_ptr<MemoryCard>;

// The card module: builds the cards of one deal. The faces of a deal depend on the cards made
// before (the second card of a value finds the first's art), so the module remembers them
// until `dispose`.
class Card {
 public:
  // The card sends its global event and stashes its half-turns through the services; its
  // touch listener and completions belong to `visit`, and go quiet with it.
  Card(const EngineServices& services, VisitScope& visit) : s_(services), visit_(visit) {}

  // A face-down card of value `num`, w x h, centred at (x, y) in `group`, for the game mode
  // in gal `gameState`.
  CardPtr create(const platform::GroupPtr& group, double x, double y, double w, double h, int num);
  // Forgets the deal's faces: the next card starts a new deal.
  void dispose();

  // The draws of mode "bc" so far, per art mode.
  int pmDraws() const { return pmCount_; }
  int fpDraws() const { return fpCount_; }

 private:
  friend class MemoryCard;

  const EngineServices& s_;
  VisitScope& visit_;
  int made_ = 0;
  std::vector<int> seen_;
  std::vector<int> fpFaces_;
  std::vector<std::pair<int, std::string>> artRecords_;  // value, art mode
  int pmCount_ = 0;
  int fpCount_ = 0;

  // "pm_7", "fp_7_1", ...: the face for a card of value `num`.
  std::string faceFor(int num);
  std::string drawArtMode();
  void flip(MemoryCard& card, bool silent);
  void halfTurn(const CardPtr& card, bool silent, int half);
};

}  // namespace book
