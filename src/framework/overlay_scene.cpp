#include "framework/overlay_scene.hpp"

#include <algorithm>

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
  if (closing_) return;
  closing_ = true;
  exit(guard([this, ms] {
    if (services.platform.scenes->overlay() != scene_) return;
    services.platform.scenes->hideOverlay("fade", ms);
  }));
}

Registry& OverlayScene::build(const StageList& list, const std::string& name) {
  root = view();
  return buildStage(list, name);
}

void OverlayScene::turnPage(const std::string& key, double ms, const PageArg& page) {
  PageControl& control = services.control;
  services.gal.stashTimer(
      key, services.platform.runtime.timers.schedule(
               ms, [&control, page](platform::TimerEvent&) { control.changePage(page); }));
}

void OverlayScene::scalePanel(const platform::GroupPtr& panel) {
  // What a card keeps clear of each edge of the screen.
  constexpr double kScreenMargin = 16;
  const Device& d = services.device;
  panel->xScale = panel->yScale = 1;
  const platform::Bounds box = panel->contentBounds();
  const platform::Point pivot = panel->parent()
                                    ? panel->parent()->localToContent({panel->x, panel->y})
                                    : platform::Point{panel->x, panel->y};
  double scale = d.scale;
  // Each side of the card may grow only as far as its edge of the screen, less the margin.
  auto limit = [&scale](double room, double reach) {
    if (reach > 0) scale = std::min(scale, std::max(0.0, room) / reach);
  };
  limit(pivot.x - d.screenLeft - kScreenMargin, pivot.x - box.xMin);
  limit(d.screenRight - kScreenMargin - pivot.x, box.xMax - pivot.x);
  limit(pivot.y - d.screenTop - kScreenMargin, pivot.y - box.yMin);
  limit(d.screenBottom - kScreenMargin - pivot.y, box.yMax - pivot.y);
  panel->xScale = panel->yScale = scale;
}

void OverlayScene::panelEntry(const platform::GroupPtr& panel) {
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
