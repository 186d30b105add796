/*
 * Shows one overlay at a time and moves it through fading in, shown and fading out, with shown_
 * empty when there is none. show() and hide() set up a fade; step() works out the alpha from the
 * frame time and sends the phase that follows the fade's end. Handlers may call back into this
 * class, so state is changed before they run, and show() checks it again afterwards.
 */
#include "platform/scene/overlay_layer.hpp"

#include <algorithm>

#include "platform/scene/scene_events.hpp"

namespace platform {

namespace {

bool fades(const std::string& effect, double time) {
  return effect == "fade" && time > 0;
}

}  // namespace

OverlayLayer::OverlayLayer(Runtime& runtime, Display& display, Stage& stage)
    : runtime_(runtime), display_(display), stage_(stage) {}

void OverlayLayer::show(const ScenePtr& overlay, const OverlayOptions& options) {
  if (!overlay) return;
  removeAtOnce();
  if (!overlay->view) overlay->view = display_.newGroup();
  auto holder = display_.newGroup(stage_.overlay);
  holder->name = "overlay." + overlay->name;
  if (options.isModal) addBlocker(holder);
  holder->insert(overlay->view);
  bool fadesIn = fades(options.effect, options.time);
  // An overlay that faded out earlier still has alpha 0, so both are set again.
  overlay->view->isVisible = true;
  overlay->view->alpha = fadesIn ? 0 : 1;
  shown_ = ShownOverlay{.scene = overlay, .holder = holder};
  if (fadesIn) {
    shown_->state = State::FadingIn;
    startFade(1, options.time);
  }
  // A handler may take this overlay away or show another in its place.
  auto stillShown = [&] { return shown_ && shown_->holder == holder; };
  // The holder is new for each show, so stillShown tells this showing from a later one of the same
  // scene.
  emit(runtime_.faults, overlay, &Scene::onCreate);
  if (!stillShown()) return;
  emit(runtime_.faults, overlay, &Scene::onShow, ScenePhase::Will);
  if (stillShown() && shown_->state == State::Shown)
    emit(runtime_.faults, overlay, &Scene::onShow, ScenePhase::Did);
}

void OverlayLayer::hide(const std::string& effect, double time) {
  if (!shown_ || shown_->state == State::FadingOut) return;
  if (!fades(effect, time)) {
    removeAtOnce();
    return;
  }
  shown_->state = State::FadingOut;
  startFade(0, time);
  emit(runtime_.faults, shown_->scene, &Scene::onHide, ScenePhase::Will);
}

void OverlayLayer::removeAtOnce() {
  if (!shown_) return;
  ShownOverlay gone = std::move(*shown_);
  // Emptied before the handlers run: a hide() from one of them finds nothing and returns.
  shown_.reset();
  if (gone.state != State::FadingOut)
    emit(runtime_.faults, gone.scene, &Scene::onHide, ScenePhase::Will);
  emit(runtime_.faults, gone.scene, &Scene::onHide, ScenePhase::Did);
  finish(gone);
}

void OverlayLayer::step() {
  if (!shown_ || shown_->state == State::Shown) return;
  // fadeTime is above 0 here, as fades() lets no other fade start. From 1 to 0 over 200 ms, 50 ms
  // in gives progress 0.25 and alpha 0.75.
  double progress = std::clamp((runtime_.now() - shown_->fadeStart) / shown_->fadeTime, 0.0, 1.0);
  shown_->scene->view->alpha = shown_->fadeFrom + (shown_->fadeTo - shown_->fadeFrom) * progress;
  if (progress < 1) return;
  if (shown_->state == State::FadingIn) {
    shown_->state = State::Shown;
    emit(runtime_.faults, shown_->scene, &Scene::onShow, ScenePhase::Did);
    return;
  }
  ShownOverlay gone = std::move(*shown_);
  shown_.reset();
  emit(runtime_.faults, gone.scene, &Scene::onHide, ScenePhase::Did);
  finish(gone);
}

void OverlayLayer::addBlocker(const GroupPtr& holder) {
  auto blocker = display_.newRect(holder, stage_.contentWidth / 2, stage_.contentHeight / 2,
                                  stage_.contentWidth, stage_.contentHeight);
  blocker->name = "overlay.blocker";
  blocker->isVisible = false;
  blocker->isHitTestable = true;
  blocker->addTouchListener([](TouchEvent&) { return true; });
}

void OverlayLayer::startFade(double to, double time) {
  // Starts from the present alpha: hidden at 0.4 during its fade-in, an overlay goes from 0.4 to 0
  // without a jump.
  shown_->fadeFrom = shown_->scene->view->alpha;
  shown_->fadeTo = to;
  shown_->fadeStart = runtime_.now();
  shown_->fadeTime = time;
}

void OverlayLayer::finish(const ShownOverlay& gone) {
  gone.holder->removeSelf();
  // Captures a copy of the fault reporter and the scene handle, so the call needs nothing of this
  // layer. If the runtime releases its callbacks first, the destroy handler does not run.
  runtime_.post(
      [faults = runtime_.faults, scene = gone.scene] { emit(faults, scene, &Scene::onDestroy); });
}

}  // namespace platform
