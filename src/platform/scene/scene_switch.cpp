/*
 * Runs a transition between two scenes as two timed halves: the outgoing view is moved or faded
 * first, then the incoming one. begin comes before the first step and puts the outgoing view at
 * its starting value. Each step turns the time since the half began into a fraction from 0 to 1
 * and applies it to that half's view, then swaps halves or, at the end of the second, returns
 * true.
 */
#include "platform/scene/scene_switch.hpp"

#include <algorithm>

#include "platform/scene/scene_events.hpp"

namespace platform {

namespace {

double along(double from, double to, Easing easing, double progress) {
  return from + (to - from) * easing(progress);
}

}  // namespace

SceneSwitch::SceneSwitch(ScenePtr from, ScenePtr to, const SwitchRequest& request,
                         const Runtime& runtime)
    : from_(std::move(from)), to_(std::move(to)), request_(request), runtime_(runtime) {
  startHalf();
}

void SceneSwitch::begin(bool create) {
  emit(runtime_.faults, from_, &Scene::onHide, ScenePhase::Will);
  if (create) emit(runtime_.faults, to_, &Scene::onCreate);
  applyOutgoing(0);
}

bool SceneSwitch::step() {
  double done = progress();
  if (half_ == Half::Outgoing) {
    applyOutgoing(done);
    if (!halfOver(done)) return false;
    half_ = Half::Incoming;
    startHalf();
    emit(runtime_.faults, to_, &Scene::onShow, ScenePhase::Will);
    // The starting value goes in before the view becomes visible, so a cross-fade can't flash the
    // new scene at full alpha.
    applyIncoming(0);
    to_->view->isVisible = true;
    return false;
  }
  applyIncoming(done);
  if (!halfOver(done)) return false;
  if (from_) {
    // A cross-fade leaves this view at alpha 0. It is restored once hidden, so a later switch
    // without a fade doesn't show it transparent.
    from_->view->isVisible = false;
    from_->view->alpha = 1;
  }
  emit(runtime_.faults, from_, &Scene::onHide, ScenePhase::Did);
  emit(runtime_.faults, to_, &Scene::onShow, ScenePhase::Did);
  return true;
}

void SceneSwitch::forget(const ScenePtr& scene) {
  if (from_ == scene) from_ = nullptr;
}

void SceneSwitch::startHalf() {
  halfStart_ = runtime_.now();
  halfFrame_ = runtime_.frameCount();
}

double SceneSwitch::progress() const {
  double half = request_.time / 2;
  // Avoids dividing by zero; halfOver still holds the half until the frame count has moved on.
  if (half <= 0) return 1;
  // The tolerance keeps a half of whole frames from slipping one frame.
  return std::clamp((runtime_.now() - halfStart_ + 1e-6) / half, 0.0, 1.0);
}

bool SceneSwitch::halfOver(double progress) const {
  return progress >= 1 && runtime_.frameCount() > halfFrame_;
}

void SceneSwitch::applyOutgoing(double progress) {
  if (!from_) return;
  const CustomEffect& custom = request_.custom;
  if (request_.effect == SwitchEffect::Custom)
    from_->view->x = along(custom.outFrom, custom.outTo, custom.outEasing, progress);
  else if (request_.effect == SwitchEffect::CrossFade)
    from_->view->alpha = 1 - progress;
}

void SceneSwitch::applyIncoming(double progress) {
  const CustomEffect& custom = request_.custom;
  if (request_.effect == SwitchEffect::Custom)
    to_->view->x = along(custom.inFrom, custom.inTo, custom.inEasing, progress);
  else if (request_.effect == SwitchEffect::CrossFade)
    to_->view->alpha = progress;
}

}  // namespace platform
