/*
 * Ties timers, tweens and event, touch and frame listeners to one visit, so that endVisit or the
 * destructor can drop them together. Callbacks registered here are wrapped by lifetime_.guard, and
 * timer, tween, touch and frame handles are recorded in this object; timers and tweens are also
 * filed in gal_ under holder_. The stage helpers build through plist_ and look up layers and
 * objects by name.
 */
#include "framework/visit_scope.hpp"

#include <algorithm>

namespace book {

VisitScope::VisitScope(const EngineServices& services, Gal::Holder holder)
    : platform_(services.platform),
      gal_(services.gal),
      plist_(services.plist),
      animpresets_(services.animpresets),
      holder_(holder) {}

VisitScope::~VisitScope() {
  endVisit();
}

void VisitScope::endVisit() {
  // A new lifetime first: whatever the cancelling below sets off finds the visit over.
  lifetime_.end();
  cancelOwn();
  platform_.runtime.events.removeOwner(this);
  // The map is emptied before the removals run, so a call back into this scope during them finds
  // nothing left to remove twice. clear() follows because a moved-from container has no guaranteed
  // content.
  auto touches = std::move(touches_);
  touches_.clear();
  for (const auto& [id, touch] : touches)
    if (auto object = touch.object.lock()) object->removeTouchListener(touch.listener);
  auto frames = std::move(frames_);
  frames_.clear();
  for (const auto& [id, registration] : frames) platform_.runtime.removeFrameListener(registration);
}

// Unlike endVisit, this leaves the lifetime and the event, touch and frame listeners in place, so
// the visit goes on.
void VisitScope::cancelMotion() {
  cancelOwn();
  gal_.cancelHeld(holder_);
}

void VisitScope::cancelTimers() {
  auto timers = std::move(timers_);
  timers_.clear();
  for (const auto& timer : timers) platform::Timers::cancel(timer);
  gal_.cancelHeldTimers(holder_);
}

void VisitScope::cancelOwn() {
  auto timers = std::move(timers_);
  auto tweens = std::move(tweens_);
  timers_.clear();
  tweens_.clear();
  for (const auto& timer : timers) platform::Timers::cancel(timer);
  for (const auto& tween : tweens) platform::Tweens::cancel(tween);
}

void VisitScope::keep(const platform::TimerHandle& timer) {
  // Finished timers are dropped at each addition, so a long visit does not pile up dead handles.
  std::erase_if(timers_, [](const auto& kept) { return !kept->pending(); });
  timers_.push_back(timer);
}

platform::TimerHandle VisitScope::after(const std::string& key, double ms,
                                        std::function<void()> action) {
  auto timer = platform_.runtime.timers.schedule(
      ms, lifetime_.guard([action = std::move(action)](platform::TimerEvent&) { action(); }));
  gal_.stashTimer(key, timer, holder_);
  keep(timer);
  return timer;
}

platform::TimerHandle VisitScope::every(const std::string& key, double ms, int count,
                                        std::function<void(int)> action) {
  // The action receives the event's count; a negative `count` is passed to the scheduler as 0.
  auto timer = platform_.runtime.timers.schedule(
      ms, lifetime_.guard([action = std::move(action)](platform::TimerEvent& event) {
        action(event.count);
      }),
      std::max(0, count));
  gal_.stashTimer(key, timer, holder_);
  keep(timer);
  return timer;
}

void VisitScope::tween(TweenRequest request) {
  if (!request.obj) return;
  if (request.onComplete) request.onComplete = lifetime_.guard(std::move(request.onComplete));
  // The tag is the key for finding the new tween in gal_ after create; without one the object's
  // name serves.
  const std::string tag = request.tag.value_or(request.obj->name);
  const bool autoTag = request.autoTag;
  animpresets_.create(request);
  // With autoTag no handle is looked up or kept, so just the guard on onComplete ties the tween to
  // the visit.
  if (autoTag) return;
  auto handle = gal_.transition(tag);
  // The panel's pause holds the page's tweens: one the page starts while it is open waits too.
  if (handle && !holder_ && gal_.isPaused) platform_.runtime.tweens.pause(handle);
  if (handle && handle->running()) {
    gal_.holdTransition(handle, holder_);
    std::erase_if(tweens_, [](const auto& kept) { return !kept->running(); });
    tweens_.push_back(handle);
  }
}

void VisitScope::listen(const std::string& event,
                        std::function<void(const platform::Event&)> handler) {
  platform_.runtime.events.addListener(event, lifetime_.guard(std::move(handler)), this);
}

void VisitScope::stopListening(const std::string& event) {
  platform_.runtime.events.removeListener(event, this);
}

int VisitScope::onTouch(const platform::ObjectPtr& object, platform::TouchListener listener,
                        TouchFocus focus) {
  if (!object) return 0;
  // The listener is stored on the object, so a strong pointer inside it would form a cycle and
  // keep the object alive.
  std::weak_ptr<platform::DisplayObject> weak = object;
  auto guarded = lifetime_.guard(
      [this, weak, focus, listener = std::move(listener)](platform::TouchEvent& event) {
        if (focus == TouchFocus::Take && event.phase == platform::TouchPhase::Began)
          if (auto held = weak.lock()) platform_.touches.setFocus(held, event.id);
        return listener(event);
      });
  // Touches and frames share one counter, so an id of one kind does not match an entry of the
  // other.
  const int id = nextId_++;
  touches_[id] = {weak, object->addTouchListener(std::move(guarded))};
  return id;
}

void VisitScope::removeTouch(int id) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  if (auto object = it->second.object.lock()) object->removeTouchListener(it->second.listener);
  touches_.erase(it);
}

int VisitScope::onFrame(std::function<void(double now)> listener) {
  const int id = nextId_++;
  frames_[id] = platform_.runtime.addFrameListener(lifetime_.guard(std::move(listener)));
  return id;
}

void VisitScope::removeFrame(int id) {
  auto it = frames_.find(id);
  if (it == frames_.end()) return;
  platform_.runtime.removeFrameListener(it->second);
  frames_.erase(it);
}

Registry& VisitScope::buildStage(const StageList& list, const std::string& imgMode) {
  CreateParams params{.list = list, .group = group, .pageGroup = root};
  if (!imgMode.empty()) params.imgMode = imgMode;
  // Kept so that object() searches this stage's registry; before the first build it falls back to
  // the plist's.
  registry = &plist_.createObj(params);
  return *registry;
}

platform::GroupPtr VisitScope::layer(const std::string& key) const {
  auto it = group.find(key);
  return it == group.end() ? nullptr : it->second;
}

void VisitScope::removeLayer(const std::string& key) {
  // Removed from the display first, then from the table; an unknown key changes nothing.
  if (auto gone = layer(key)) gone->removeSelf();
  group.erase(key);
}

platform::ObjectPtr VisitScope::object(const std::string& name) const {
  const Registry& objects = registry ? *registry : plist_.registry();
  auto it = objects.find(name);
  return it == objects.end() ? nullptr : it->second;
}

}  // namespace book
