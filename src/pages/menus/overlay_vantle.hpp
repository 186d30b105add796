#pragma once

#include "framework/overlay_scene.hpp"

namespace book {

// Stands in for the maker's information overlay, which ships apart from the book: a card
// with the lines of text-table key "vantle" and a close control. It lowers the black screen
// that the parental gate raised before showing it.
class OverlayVantle : public OverlayScene {
 public:
  explicit OverlayVantle(const EngineServices& services);
  void create(const OverlayParams& params) override;
};

}  // namespace book
