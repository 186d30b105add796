#pragma once

#include "framework/overlay_scene.hpp"

namespace book {

// The bare form of an overlay: a dimmer alone, closed by `hideOverlay` with a 250 ms fade,
// bound to no event.
class OverlayTemplate : public OverlayScene {
 public:
  explicit OverlayTemplate(const EngineServices& services);
  void create(const OverlayParams& params) override;
};

}  // namespace book
