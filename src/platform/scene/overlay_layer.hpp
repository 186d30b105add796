#pragma once

#include <optional>
#include <string>

#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

// The one overlay shown above the scenes, in the stage's overlay layer. Its view sits in a
// holder group of its own, behind which a modal overlay keeps a full-screen touch blocker.
// Fades run in the effect step. An overlay's destroy handler runs at the start of the next
// frame, so an overlay may hide itself from its own callbacks.
class OverlayLayer {
 public:
  OverlayLayer(Runtime& runtime, Display& display, Stage& stage);

  // Takes the shown overlay away at once, then runs the new one's create and show(will);
  // its show(did) follows the fade-in.
  void show(const ScenePtr& overlay, const OverlayOptions& options);
  // Runs hide(will), fades out over `time` ms ("fade") or at once, then hide(did) and the
  // destroy. Does nothing with none shown or while the shown one is hiding.
  void hide(const std::string& effect, double time);
  // The shown overlay's hide phases now, whatever it is doing, and its destroy after.
  void removeAtOnce();
  void step();
  ScenePtr shown() const { return shown_ ? shown_->scene : nullptr; }

 private:
  enum class State { FadingIn, Shown, FadingOut };
  struct ShownOverlay {
    ScenePtr scene;
    GroupPtr holder;
    State state = State::Shown;
    double fadeFrom = 0, fadeTo = 1;
    double fadeStart = 0, fadeTime = 0;
  };

  void addBlocker(const GroupPtr& holder);
  void startFade(double to, double time);
  void finish(const ShownOverlay& gone);

  Runtime& runtime_;
  Display& display_;
  Stage& stage_;
  std::optional<ShownOverlay> shown_;
};

}  // namespace platform
