#include "framework/overlays.hpp"

#include <algorithm>

namespace book {

Overlays::~Overlays() {
  for (const auto& overlay : loaded_) overlay->destroy();
}

void Overlays::add(const std::string& path, Factory factory) {
  factories_[path] = std::move(factory);
}

void Overlays::show(const std::string& path, const OverlayRequest& request) {
  auto factory = factories_.find(path);
  if (factory == factories_.end()) {
    services_.platform.log.print("no overlay module " + path + ": nothing is shown");
    return;
  }
  loaded_.push_back(factory->second(services_));
  OverlayScene* overlay = loaded_.back().get();
  auto scene = std::make_shared<platform::Scene>();
  scene->name = path;
  scene->view = services_.platform.display.newGroup();
  // The scene's handlers find their module by address: a module already unloaded is skipped.
  auto find = [this, overlay]() -> OverlayScene* {
    for (const auto& loaded : loaded_)
      if (loaded.get() == overlay) return overlay;
    return nullptr;
  };
  scene->onCreate = lifetime_.guard([find, params = request.params] {
    if (auto* module = find()) module->create(params);
  });
  scene->onShow = lifetime_.guard([find](platform::ScenePhase phase) {
    if (auto* module = find(); module && phase == platform::ScenePhase::Did) module->show();
  });
  scene->onHide = lifetime_.guard([find](platform::ScenePhase phase) {
    if (auto* module = find(); module && phase == platform::ScenePhase::Will) module->hide();
  });
  scene->onDestroy = lifetime_.guard([this, find] {
    if (auto* module = find()) {
      module->destroy();
      unload(module);
    }
  });
  overlay->attach(scene);
  services_.platform.scenes->showOverlay(
      scene, {.isModal = request.isModal, .effect = request.effect, .time = request.time});
  lowerBlack();
}

// The black a gate raised on its way here lifts, whichever overlay takes its place: the one
// it led to, or another gate shown before the raise ended (whose end was then dropped).
void Overlays::lowerBlack() {
  Gal& gal = services_.gal;
  if (!gal.fadeBlack) return;
  gal.fadeBlack = false;
  services_.control.blackFade({.time = 0.25, .alpha = 0});
}

void Overlays::hide(double ms) {
  services_.platform.scenes->hideOverlay("fade", ms);
}

OverlayScene* Overlays::shown() const {
  auto scene = services_.platform.scenes->overlay();
  for (const auto& loaded : loaded_)
    if (scene && loaded->scene() == scene) return loaded.get();
  return nullptr;
}

void Overlays::unload(const OverlayScene* overlay) {
  std::erase_if(loaded_, [overlay](const auto& loaded) { return loaded.get() == overlay; });
}

}  // namespace book
