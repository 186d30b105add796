#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/object.hpp"
#include "platform/runtime/easing.hpp"

namespace platform {

enum class ScenePhase { Will, Did };

// A scene the program makes and names; the manager shows it in the stage's scene layer.
// The handlers are the scene's life-cycle events.
struct Scene {
  std::string name;
  GroupPtr view;
  std::function<void()> onCreate;
  std::function<void(ScenePhase)> onShow;
  std::function<void(ScenePhase)> onHide;
  std::function<void()> onDestroy;
};
using ScenePtr = std::shared_ptr<Scene>;

// A custom scene effect: the outgoing view's x runs from/to with its easing over the first
// half of the switch, then the incoming view's x over the second half, the incoming view
// above the outgoing one and hidden during the first half.
struct CustomEffect {
  double outFrom = 0, outTo = 0;
  Easing outEasing = easeLinear;
  double inFrom = 0, inTo = 0;
  Easing inEasing = easeLinear;
};

// An overlay scene shown above the current scene.
struct OverlayOptions {
  bool isModal = false;  // true: blocks every touch beneath it
  std::string effect;    // "fade" fades it in; "" shows it at once
  double time = 0;       // ms of the fade-in
};

}  // namespace platform
