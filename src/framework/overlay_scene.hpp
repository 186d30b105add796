#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/anchorgroups.hpp"
#include "framework/audiolist.hpp"
#include "framework/bm_overlay.hpp"
#include "framework/device.hpp"
#include "framework/engine_services.hpp"
#include "framework/gal.hpp"
#include "framework/overlay_request.hpp"
#include "framework/plist.hpp"
#include "framework/ui.hpp"
#include "framework/visit_scope.hpp"
#include "platform/platform.hpp"
#include "platform/scene/scene_manager.hpp"
#include "presets/animpresets.hpp"
#include "presets/tiles.hpp"

namespace book {

// The common form of an overlay scene. Made when the overlay is shown (a derived class
// registers its global-event listeners in its constructor), built at create, closed by
// `hideOverlay` (its exit, then the hide with the fade), gone at destroy: the destroy ends its
// visit, with its listeners and every timer and tween it started. Its timers and tweens are
// its own: a page's cancel leaves them running.
class OverlayScene : protected VisitScope {
 public:
  OverlayScene(const EngineServices& services, std::string path);
  virtual ~OverlayScene();
  OverlayScene(const OverlayScene&) = delete;
  OverlayScene& operator=(const OverlayScene&) = delete;

  const std::string& path() const { return path_; }
  void attach(platform::ScenePtr scene) { scene_ = std::move(scene); }
  const platform::ScenePtr& scene() const { return scene_; }
  const platform::GroupPtr& view() const { return scene_->view; }

  // Scene events.
  virtual void create(const OverlayParams& params) = 0;
  virtual void show() {}
  virtual void hide() {}
  void destroy();

  // Runs the exit, then hides the overlay with its fade. Only the first call closes.
  void hideOverlay();
  // The same with a fade of `ms` in place of the overlay's own.
  void hideOverlay(double ms);
  bool closing() const { return closing_; }

  using VisitScope::group;

 protected:
  // The overlay's own exit before the hide; none by default.
  virtual void exit(std::function<void()> done) { done(); }
  // Called at destroy, before the listeners go: stops what the overlay runs of its own.
  virtual void onDestroy() {}

  // Builds a stage list into the overlay's view and returns the shared registry.
  Registry& build(const StageList& list, const std::string& name = "stage");

  // The drop-in panel: from y -600 and alpha 0 back to its place; and away again.
  void panelEntry(const platform::GroupPtr& panel);
  void panelExit(const platform::GroupPtr& panel, double delay, std::function<void()> done);

  const EngineServices& services;

 private:
  std::string path_;
  platform::ScenePtr scene_;
  bool closing_ = false;
};

}  // namespace book
