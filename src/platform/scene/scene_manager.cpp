/*
 * Keeps scenes by name and runs one switch between them at a time. goTo() makes a request that
 * starts at once or, while a switch runs, joins a queue; the runtime's effect step then advances
 * the overlay and the switch, and takes the next request when the switch ends. Scene names are
 * looked up when a request starts, effects when it is made.
 */
#include "platform/scene/scene_manager.hpp"

#include <deque>
#include <map>

#include "platform/scene/overlay_layer.hpp"
#include "platform/scene/scene_events.hpp"
#include "platform/scene/scene_switch.hpp"

namespace platform {

struct SceneManager::Impl {
  struct Entry {
    ScenePtr scene;
    // Belongs to the registration: a scene removed and added again gets its create handler run
    // again when next shown.
    bool created = false;
  };

  Impl(Runtime& runtime, Display& display, Stage& stage, Log& log)
      : runtime(runtime),
        display(display),
        stage(stage),
        log(log),
        overlay(runtime, display, stage) {}

  Runtime& runtime;
  Display& display;
  Stage& stage;
  Log& log;
  std::map<std::string, Entry> scenes;
  std::string current;
  // The map keeps its entries in place and none is erased, so pointers from effect() stay valid
  // while the manager lives.
  std::map<std::string, CustomEffect> effects;
  std::unique_ptr<SceneSwitch> running;
  std::deque<SwitchRequest> waiting;
  OverlayLayer overlay;

  ScenePtr find(const std::string& name) const {
    auto it = scenes.find(name);
    return it == scenes.end() ? nullptr : it->second.scene;
  }

  SwitchRequest request(const std::string& name, const std::string& effect, double time) {
    SwitchRequest request{.to = name, .time = time};
    if (effect == "crossFade") {
      request.effect = SwitchEffect::CrossFade;
    } else if (auto it = effects.find(effect); it != effects.end()) {
      request.effect = SwitchEffect::Custom;
      // A copy: changing the registered effect later leaves a waiting request as it was.
      request.custom = it->second;
    } else if (!effect.empty()) {
      log.print("** SCENE EFFECT NOT FOUND = " + effect);
    }
    return request;
  }

  void start(const SwitchRequest& request) {
    auto it = scenes.find(request.to);
    if (it == scenes.end()) {
      log.print("** SCENE NOT FOUND = " + request.to);
      return;
    }
    if (request.to == current) {
      log.print("** SCENE ALREADY SHOWN = " + request.to);
      return;
    }
    ScenePtr to = it->second.scene;
    bool create = !it->second.created;
    it->second.created = true;
    // Set before any handler runs, so that a switch asked for from one of them waits.
    running = std::make_unique<SceneSwitch>(find(current), to, request, runtime);
    // Changed after find(current) has fetched the outgoing scene, which is null on the first
    // switch.
    current = request.to;
    stage.scenes->insert(to->view);
    to->view->isVisible = false;
    // Runs the overlay's hide handlers; with running already set, a goTo() from one of them is
    // queued.
    overlay.removeAtOnce();
    running->begin(create);
  }

  void step() {
    overlay.step();
    if (!running || !running->step()) return;
    running.reset();
    // A refused request leaves running empty, so the loop tries the next: with B shown and B, C
    // waiting, B is refused and C starts in the same frame.
    while (!running && !waiting.empty()) {
      SwitchRequest next = waiting.front();
      waiting.pop_front();
      start(next);
    }
  }
};

SceneManager::SceneManager(Runtime& runtime, Display& display, Stage& stage, Log& log)
    : impl_(std::make_unique<Impl>(runtime, display, stage, log)) {
  // Impl is on the heap, so this pointer holds for as long as the manager lives. The destructor
  // unhooks the step before Impl goes, which means the runtime must outlive the manager.
  runtime.setEffectStep([impl = impl_.get()] { impl->step(); });
}

SceneManager::~SceneManager() {
  impl_->runtime.setEffectStep({});
}

void SceneManager::add(const ScenePtr& scene) {
  if (!scene || scene->name.empty()) {
    impl_->log.print("** SCENE WITHOUT A NAME");
    return;
  }
  if (impl_->scenes.contains(scene->name)) {
    impl_->log.print("** SCENE NAME IN USE = " + scene->name);
    return;
  }
  if (!scene->view) scene->view = impl_->display.newGroup();
  scene->view->isVisible = false;
  impl_->stage.scenes->insert(0, scene->view);
  impl_->scenes[scene->name] = {.scene = scene};
}

ScenePtr SceneManager::find(const std::string& name) const {
  return impl_->find(name);
}

void SceneManager::remove(const std::string& name) {
  auto it = impl_->scenes.find(name);
  if (it == impl_->scenes.end()) return;
  if (name == impl_->current) {
    impl_->log.print("** CURRENT SCENE NOT REMOVED = " + name);
    return;
  }
  // Held past the erase for the handler and the view. The name is already free when the destroy
  // handler runs, so that handler may add a new scene under it.
  ScenePtr scene = it->second.scene;
  impl_->scenes.erase(it);
  // The outgoing scene stops being current once a switch starts, so it can be removed while the
  // switch still runs.
  if (impl_->running) impl_->running->forget(scene);
  emit(impl_->runtime.faults, scene, &Scene::onDestroy);
  scene->view->removeSelf();
}

std::string SceneManager::currentName() const {
  return impl_->current;
}

void SceneManager::registerEffect(const std::string& name, const CustomEffect& effect) {
  impl_->effects[name] = effect;
}

CustomEffect* SceneManager::effect(const std::string& name) {
  auto it = impl_->effects.find(name);
  return it == impl_->effects.end() ? nullptr : &it->second;
}

void SceneManager::goTo(const std::string& name, const std::string& effect, double time) {
  SwitchRequest request = impl_->request(name, effect, time);
  if (impl_->running)
    impl_->waiting.push_back(request);
  else
    impl_->start(request);
}

bool SceneManager::switching() const {
  return impl_->running != nullptr;
}

void SceneManager::showOverlay(const ScenePtr& overlay, const OverlayOptions& options) {
  impl_->overlay.show(overlay, options);
}

void SceneManager::hideOverlay(const std::string& effect, double time) {
  impl_->overlay.hide(effect, time);
}

std::string SceneManager::overlayName() const {
  auto shown = impl_->overlay.shown();
  return shown ? shown->name : "";
}

ScenePtr SceneManager::overlay() const {
  return impl_->overlay.shown();
}

void SceneManager::bringToTop(const ObjectPtr& object) {
  if (object) impl_->stage.top->insert(object);
}

}  // namespace platform
