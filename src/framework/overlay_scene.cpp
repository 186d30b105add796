#include "framework/overlay_scene.hpp"

#include "framework/overlay_request.hpp"

namespace book {

OverlayScene::OverlayScene(const EngineServices& services, std::string path)
    : services(services), path_(std::move(path)) {}

OverlayScene::~OverlayScene() {
  services.platform.runtime.events.removeOwner(this);
}

void OverlayScene::destroy() {
  onDestroy();
  services.platform.runtime.events.removeOwner(this);
  for (const auto& timer : timers_) platform::Timers::cancel(timer);
  for (const auto& tween : tweens_) platform::Tweens::cancel(tween);
  timers_.clear();
  tweens_.clear();
  lifetime_.end();
}

void OverlayScene::hideOverlay() {
  if (closing_) return;
  closing_ = true;
  exit(lifetime_.guard([this] {
    if (services.platform.scenes->overlay() != scene_) return;
    const OverlayFade* fade = overlayFade(path_);
    services.platform.scenes->hideOverlay("fade", fade ? fade->hideFade : kDefaultHideFade);
  }));
}

Registry& OverlayScene::build(const StageList& list, const std::string& name) {
  return services.plist.createObj(
      {.list = list, .group = group, .pageGroup = view(), .imgMode = name});
}

void OverlayScene::listen(const std::string& event,
                          std::function<void(const platform::Event&)> handler) {
  services.platform.runtime.events.addListener(event, lifetime_.guard(std::move(handler)), this);
}

void OverlayScene::schedule(const std::string& key, double ms, std::function<void()> callback) {
  auto timer = services.platform.runtime.timers.schedule(
      ms, lifetime_.guard([callback = std::move(callback)](platform::TimerEvent&) { callback(); }));
  services.gal.stashTimer(key, timer);
  timers_.push_back(timer);
}

void OverlayScene::tween(TweenRequest request) {
  if (!request.obj) return;
  if (request.onComplete) request.onComplete = lifetime_.guard(std::move(request.onComplete));
  const std::string tag = request.tag.value_or(request.obj->name);
  services.animpresets.create(request);
  if (auto handle = services.gal.transition(tag)) tweens_.push_back(handle);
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
