#pragma once

// The memory game page over the whole book: opened, played by taps on its cards and its menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/overlays.hpp"
#include "harness/book_harness.hpp"
#include "pages/activities/overlay_game.hpp"
#include "pages/activities/page_game.hpp"
#include "platform/scene/scene_manager.hpp"

namespace game_test {

namespace fs = std::filesystem;

inline platform::PlatformOptions gameOptions(const std::string& model = "iPad7,1", int width = 2048,
                                             int height = 1536) {
  auto options = harness::headlessOptions();
  options.assets = fs::path(BOOK_FIXTURES) / ".." / ".." / "assets";
  options.model = model;
  options.pixelWidth = width;
  options.pixelHeight = height;
  options.seed = 35;
  return options;
}

class GameRig {
 public:
  explicit GameRig(const platform::PlatformOptions& options = gameOptions()) : h(options) {}

  // Boots the book and turns straight to the game; its welcome menu is in place after.
  void open() {
    h.start();
    h.control().changePage(book::PageId(std::string("game")));
    h.wait(2000);
  }
  book::PageGame* page() const {
    return dynamic_cast<book::PageGame*>(h.book->pageMachine.currentModule());
  }
  book::OverlayGame* menu() const {
    return dynamic_cast<book::OverlayGame*>(h.book->overlays.shown());
  }
  std::string overlay() const { return h.platform.scenes->overlayName(); }
  platform::ObjectPtr object(const std::string& name) const {
    auto& registry = h.book->plist.registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
  }

  // Picks a mode, presses GO and waits until the menu is gone and the deal is over.
  void play(const std::string& mode) {
    h.tapObject(mode);
    h.wait(100);
    h.tapObject("_btnGo");
    h.wait(2500);
  }
  // The options menu from the ribbon, in place.
  void ribbon() {
    h.tapObject("_bmBtn");
    h.wait(1500);
  }
  void option(const std::string& name) { h.tapObject(name); }

  const book::CardPtr& card(int index) const {
    return page()->cards().at(static_cast<std::size_t>(index - 1));
  }
  void lift(const book::CardPtr& c) {
    auto box = c->view->contentBounds();
    h.tap(box.centerX(), box.centerY());
  }
  // The indexes of the two cards of a value, and of a card of another value.
  std::vector<int> cardsOf(int value) const {
    std::vector<int> found;
    for (const auto& c : page()->cards())
      if (c->num == value) found.push_back(c->index);
    return found;
  }
  // Turns both cards of the value and lets them finish.
  void matchPair(int value) {
    for (int index : cardsOf(value)) {
      lift(card(index));
      h.wait(550);
    }
  }
  int plays(const std::string& file) const {
    int n = 0;
    for (const auto& r : h.mixer())
      if (r.what == "play" && r.sound.find(file) != std::string::npos) ++n;
    return n;
  }
  double lastPlay(const std::string& file) const {
    double at = -1;
    for (const auto& r : h.mixer())
      if (r.what == "play" && r.sound.find(file) != std::string::npos) at = r.time;
    return at;
  }

  harness::BookHarness h;
};

}  // namespace game_test
