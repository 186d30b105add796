#pragma once

#include "framework/overlay_scene.hpp"

namespace book {

// The help sheet: a still picture that explains the controls of the bookmark HUD beside
// where they stand, closed by the overlay ribbon.
class OverlayHelp : public OverlayScene {
 public:
  explicit OverlayHelp(const EngineServices& services);
  void create(const OverlayParams& params) override;
};

}  // namespace book
