/*
 * Carries an overlay through building, closing and teardown, and slides its panel in and out.
 * Closing runs the derived class's exit first, and the exit's completion asks the scene manager
 * for the hide. The scene must be attached before anything is built, because the view comes from
 * it.
 */
#include "framework/overlay_scene.hpp"

#include "framework/overlay_request.hpp"

namespace book {

OverlayScene::OverlayScene(const EngineServices& services, std::string path)
    : VisitScope(services, this), services(services), path_(std::move(path)) {}

OverlayScene::~OverlayScene() = default;

void OverlayScene::destroy() {
  onDestroy();
  endVisit();
}

void OverlayScene::hideOverlay() {
  const OverlayFade* fade = overlayFade(path_);
  hideOverlay(fade ? fade->hideFade : kDefaultHideFade);
}

void OverlayScene::hideOverlay(double ms) {
  // Set before the exit starts, so a second call during the exit animation neither replays it nor
  // hides twice.
  if (closing_) return;
  closing_ = true;
  exit(guard([this, ms] {
    // Another overlay may have taken over during the exit; hiding then would close the wrong one.
    if (services.platform.scenes->overlay() != scene_) return;
    services.platform.scenes->hideOverlay("fade", ms);
  }));
}

Registry& OverlayScene::build(const StageList& list, const std::string& name) {
  root = view();
  return buildStage(list, name);
}

void OverlayScene::panelEntry(const platform::GroupPtr& panel) {
  // Read before the panel is moved, since this is where the tween must end.
  const double place = panel->y;
  panel->y = -600;
  panel->alpha = 0;
  tween({.obj = panel, .tag = "panelIn", .time = 0.5, .y = place, .alpha = 1, .ease = "outBack"});
}

void OverlayScene::panelExit(const platform::GroupPtr& panel, double delay,
                             std::function<void()> done) {
  services.audiolist.play({.name = "btn_select"});
  tween({.obj = panel,
         .tag = "panelOut",
         .time = 0.5,
         .delay = delay,
         .y = -600,
         .alpha = 0,
         .ease = "inBack",
         .onComplete = [done = std::move(done)](const platform::ObjectPtr&) { done(); }});
}

}  // namespace book
