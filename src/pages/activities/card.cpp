/*
 * Builds memory-game cards and turns them over in two chained tweens. `create` picks a face from
 * the mode and the cards made earlier in the deal, then hangs a touch listener on the back. A
 * touch raises `isFlipping` and goes through `MemoryCard::flip` to the module, whose `halfTurn`
 * swaps the picture at the narrow point, calls itself for the second half and then settles the
 * flags. The deal's memory lives in the module, so `dispose` must run between deals.
 */
#include "pages/activities/card.hpp"

#include "pages/activities/game_modes.hpp"
#include "platform/runtime/easing.hpp"
#include "presets/sc_table.hpp"

namespace book {
namespace {

// Time of one half; a full turn takes 500 ms.
constexpr double kHalfTurnMs = 250;
constexpr double kNarrowScale = 0.05;
constexpr int kDrawsPerArt = 12;

std::string imagePath(const std::string& name) {
  return "images/game/" + name + ".png";
}

}  // namespace

void MemoryCard::flip(bool silent) {
  module_.flip(*this, silent);
}

CardPtr Card::create(const platform::GroupPtr& group, double x, double y, double w, double h,
                     int num) {
  auto& display = s_.platform.display;
  auto card = std::make_shared<MemoryCard>(*this, ++made_, num);
  card->face = faceFor(num);
  card->view = display.newGroup(group);
  card->view->name = "card" + std::to_string(card->index);
  card->view->x = x;
  card->view->y = y;

  auto shadow = display.newImage(card->view, imagePath("cardshad"), w * 1.109, h * 1.072);
  shadow->alpha = 0.4;
  shadow->x = shadow->y = 8;
  card->back = display.newImage(card->view, imagePath("back"), w, h);
  auto tint = display.newRoundRect(card->view, 0, 0, w, h, 22);
  const GameMode* mode = gameMode(s_.gal.gameState);
  tint->fill = platform::Paint::solid(
      platform::colorFromComponents(mode ? mode->color : Components{1, 1, 1}));
  tint->blendMode = "screen";
  card->image = display.newImage(card->view, imagePath(card->face), w, h);
  card->image->isVisible = false;

  // The listener holds the card weakly, so it does not keep it alive; once the card is gone,
  // touches do nothing.
  std::weak_ptr<MemoryCard> weak = card;
  visit_.onTouch(
      card->back,
      [weak](platform::TouchEvent& touch) {
        auto held = weak.lock();
        if (!held || held->isFlipping || held->isFaceUp) return true;
        if (touch.phase == platform::TouchPhase::Ended) {
          // Raised before the flip: it selects the "turn_over" sound and blocks further touches
          // until the second half completes.
          held->isFlipping = true;
          held->flip();
        }
        return true;
      },
      TouchFocus::None);
  return card;
}

void Card::dispose() {
  // Card indexes start from 1 again, so the half-turn tags repeat from deal to deal.
  made_ = 0;
  seen_.clear();
  fpFaces_.clear();
  artRecords_.clear();
  pmCount_ = fpCount_ = 0;
}

// A draw of "bc": either art mode at even odds, but neither more than twelve times a deal, so
// that the 24 draws of a deal split twelve and twelve at worst.
std::string Card::drawArtMode() {
  // The counters count draws, including those switched to the other mode, and a switched draw does
  // not raise the other counter. With 15 ones and 9 twos, the last 3 ones are switched, giving 12
  // and 9 + 3 = 12.
  int draw = s_.platform.runtime.random.between(1, 2);
  if (draw == 1 && ++pmCount_ > kDrawsPerArt)
    draw = 2;
  else if (draw == 2 && ++fpCount_ > kDrawsPerArt)
    draw = 1;
  return draw == 1 ? kPredatorMatch.name : kFindThePairs.name;
}

std::string Card::faceFor(int num) {
  std::string art = s_.gal.gameState.value_or(kPredatorMatch.name);
  if (art == kBeatTheClock.name) {
    art = drawArtMode();
    // The first card of a value records its art; the second still uses up a draw but takes the
    // recorded art, so a pair always matches in style.
    if (ScTable::addUnique(seen_, num)) {
      artRecords_.emplace_back(num, art);
    } else {
      for (const auto& [value, recorded] : artRecords_)
        if (value == num) art = recorded;
    }
  }
  const std::string value = std::to_string(num);
  if (art != kFindThePairs.name) return art + "_" + value;
  // The two cards of a value show different pictures here: the first 7 gets "_7_1", the second
  // "_7_2".
  return art + "_" + value + (ScTable::addUnique(fpFaces_, num) ? "_1" : "_2");
}

void Card::flip(MemoryCard& card, bool silent) {
  // The sound follows `isFlipping`, not `silent`. A flip called directly leaves the flag down, yet
  // a face-up card still refuses touches, because `isFaceUp` holds until the turn ends.
  if (card.isFlipping)
    s_.audiolist.play({.name = "turn_over", .volume = 0.7});
  else
    s_.audiolist.play({.name = "match_not", .volume = 1});
  halfTurn(card.shared_from_this(), silent, 1);
}

// The first half narrows the card to an edge, the second opens it again with the other side
// up. Each half is stashed under its own card's tag, so the panel's pause holds every card
// that is turning and the page's teardown cancels them all.
void Card::halfTurn(const CardPtr& card, bool silent, int half) {
  std::weak_ptr<MemoryCard> weak = card;
  auto done = visit_.guard([this, weak, silent, half](const platform::ObjectPtr&) {
    auto held = weak.lock();
    if (!held) return;
    // The picture is toggled while the card is at its narrowest, which hides the swap.
    if (half == 1) {
      held->image->isVisible = !held->image->isVisible;
      halfTurn(held, silent, 2);
      return;
    }
    // Both flags settle before the event goes out, so its listeners see the finished state.
    held->isFlipping = false;
    held->isFaceUp = !held->isFaceUp;
    if (!silent)
      s_.platform.runtime.events.dispatch(
          {.name = "onFlippedCard", .target = held->view, .payload = held});
  });
  auto tween = s_.platform.runtime.tweens.to(
      card->view, {.to = {{platform::Prop::XScale, half == 1 ? kNarrowScale : 1.0}},
                   .time = kHalfTurnMs,
                   .easing = platform::easingByName(half == 1 ? "inCirc" : "outCirc"),
                   .onComplete = std::move(done)});
  // The half is a single digit, so tags stay distinct: "flip112" is the first half of card 12.
  s_.gal.stashTransition("flip" + std::to_string(half) + std::to_string(card->index), tween);
}

}  // namespace book
