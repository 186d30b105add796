#pragma once

#include <memory>
#include <string>

#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/runtime/log.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

// Named scenes, switches with effects, and one overlay at a time. The order of one switch
// from O to S is: O hide(will), S create (the first time S is shown since it was added),
// the outgoing half, S show(will), the incoming half, O hide(did), S show(did). O stays
// registered, hidden, until the program removes it. The effects run in the runtime's effect
// step; each half lasts half the duration and at least one frame.
class SceneManager {
 public:
  SceneManager(Runtime& runtime, Display& display, Stage& stage, Log& log);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Registers a scene made by the program under its name and places its view, hidden, in
  // stage.scenes (a scene without a view gets an empty group). A name in use is refused
  // with a diagnostic line.
  void add(const ScenePtr& scene);
  ScenePtr find(const std::string& name) const;
  // Destroys a scene that is not current at once: its destroy handler runs, then its view
  // is removed. Removing the current scene is refused with a diagnostic line.
  void remove(const std::string& name);
  // The scene shown, or being switched to; "" before the first switch.
  std::string currentName() const;

  void registerEffect(const std::string& name, const CustomEffect& effect);
  CustomEffect* effect(const std::string& name);
  // Goes to a registered scene with a registered custom effect, "crossFade" or "" (none),
  // over `time` ms. A request made while a switch runs waits until it has finished. A scene
  // not registered, or the current one, is refused with a diagnostic line; an effect not
  // registered is reported and the switch runs without one. A shown overlay is removed
  // when the switch starts.
  void goTo(const std::string& name, const std::string& effect, double time);
  bool switching() const;

  // Overlays, in stage.overlay: showing one hides and destroys the one shown, then runs
  // the new one's create and show(will), and its show(did) once faded in; a scene change
  // removes it at once. An overlay's destroy handler runs at the start of the next frame,
  // after the callback that asked for it has returned.
  void showOverlay(const ScenePtr& overlay, const OverlayOptions& options);
  // Fades the shown overlay out over `time` ms ("fade"), or at once (""), then destroys it.
  // Hiding with none shown, or while one is hiding, does nothing.
  void hideOverlay(const std::string& effect = "", double time = 0);
  // The overlay shown (also while it fades out); "" and null when there is none.
  std::string overlayName() const;
  ScenePtr overlay() const;

  // Puts an object in front of everything else, in stage.top.
  void bringToTop(const ObjectPtr& object);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
