/*
 * Touches reach onTouch through the listener that create adds, and a drag moves the content by way
 * of place. Its end calls release, which adds a frame listener whose step glides and springs the
 * content until both axes rest. stopMotion drops that listener and the speed, so a new touch, a
 * jump or a lock ends the glide.
 */
#include "platform/widgets/scroll_view.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Below this speed (content units per ms) a released drag has come to rest.
constexpr double kRestSpeed = 0.01;
// A drag held still this long before its release throws nothing.
constexpr double kHeldStillMs = 100;
// Past an end, an elastic drag moves the content this share of the finger's way.
constexpr double kOverscrollGive = 0.5;
// Each frame, content past an end springs back this share of the way.
constexpr double kSpringBack = 0.25;
// Closer to an end than this, springing content snaps onto it, since covering a share of the gap
// each frame would only creep nearer.
constexpr double kSettled = 0.5;

// std::clamp needs low <= high, so a low above high is taken as high.
double within(double value, double low, double high) {
  return std::clamp(value, std::min(low, high), high);
}

// A value past [low, 0] keeps only part of the overshoot.
double elastic(double value, double low) {
  // With low at -200, 40 becomes 20 and -240 becomes -220.
  if (value > 0) return value * kOverscrollGive;
  if (value < low) return low + (value - low) * kOverscrollGive;
  return value;
}

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(Runtime& runtime, TouchDispatcher& touches,
                                               const ScrollViewOptions& options,
                                               const GroupPtr& parent) {
  auto view = std::make_shared<ScrollView>(runtime, touches, options);
  // The view keeps this listener, so a shared pointer in it would keep the view alive for good.
  std::weak_ptr<ScrollView> weak = view;
  view->addTouchListener([weak](TouchEvent& event) {
    auto self = weak.lock();
    return self && self->onTouch(event);
  });
  if (parent) parent->insert(view);
  return view;
}

ScrollView::ScrollView(Runtime& runtime, TouchDispatcher& touches, const ScrollViewOptions& options)
    : Container(options.width, options.height),
      runtime_(runtime),
      touches_(touches),
      options_(options),
      content_(std::make_shared<Group>()) {
  anchorX = 0;
  anchorY = 0;
  x = options.left;
  y = options.top;
  if (options.backgroundColor) {
    auto background = std::make_shared<Rect>(options.width, options.height);
    background->x = options.width / 2;
    background->y = options.height / 2;
    background->fill = Paint::solid(*options.backgroundColor);
    insert(background);
  }
  insert(content_);
}

ScrollView::~ScrollView() {
  stopMotion();
}

Point ScrollView::scrollLimits() const {
  // A view 300 wide with content reaching to 500 gives -200; content that fits gives 0, so it
  // cannot scroll. Content left of or above the origin adds no range.
  Bounds box = content_->childrenBounds();
  double contentWidth = box.empty() ? 0 : std::max(box.xMax, 0.0);
  double contentHeight = (box.empty() ? 0 : std::max(box.yMax, 0.0)) + options_.bottomPadding;
  return {std::min(0.0, width() - contentWidth), std::min(0.0, height() - contentHeight)};
}

void ScrollView::scrollToPosition(double x, double y) {
  stopMotion();
  place(x, y, false);
}

void ScrollView::setIsLocked(bool locked) {
  options_.isLocked = locked;
  if (!locked) return;
  stopMotion();
  // A drag cut off by the lock gives back its touch focus, and the listener gets no Ended event
  // for it.
  if (dragging_) {
    dragging_ = false;
    touches_.setFocus(nullptr, touchId_);
  }
}

void ScrollView::place(double x, double y, bool isElastic) {
  Point low = scrollLimits();
  auto fit = [&](double value, double lowest) {
    return isElastic ? elastic(value, lowest) : within(value, lowest, 0);
  };
  // A disabled axis keeps whatever position the content already has.
  if (!options_.horizontalScrollDisabled) content_->x = fit(x, low.x);
  if (!options_.verticalScrollDisabled) content_->y = fit(y, low.y);
}

void ScrollView::notify(ScrollPhase phase) const {
  if (options_.listener) options_.listener({phase, content_->x, content_->y});
}

bool ScrollView::onTouch(TouchEvent& event) {
  if (options_.isLocked || removed()) return false;
  Point at{event.x, event.y};
  switch (event.phase) {
    case TouchPhase::Began:
      stopMotion();
      dragging_ = true;
      touchId_ = event.id;
      // shared_from_this needs the view to be owned by a shared_ptr, as create arranges.
      touches_.setFocus(shared_from_this(), event.id);
      grabbedAt_ = lastTouch_ = at;
      grabbedFrom_ = contentPosition();
      lastTouchAt_ = runtime_.now();
      velocity_ = {};
      notify(ScrollPhase::Began);
      return true;
    case TouchPhase::Moved: {
      if (!dragging_ || event.id != touchId_) return false;
      // Two moves within one frame may have no time between them; counting at least a frame avoids
      // dividing by zero and wild speeds.
      double elapsed = std::max(runtime_.now() - lastTouchAt_, Runtime::kFrameMs);
      velocity_ = {(at.x - lastTouch_.x) / elapsed, (at.y - lastTouch_.y) / elapsed};
      lastTouch_ = at;
      lastTouchAt_ = runtime_.now();
      // Measuring from the grab point, not the last move, applies the elastic share once to the
      // whole overshoot: from 0, a finger 80 down puts the content at 40.
      place(grabbedFrom_.x + at.x - grabbedAt_.x, grabbedFrom_.y + at.y - grabbedAt_.y,
            options_.isBounceEnabled);
      notify(ScrollPhase::Moved);
      return true;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (!dragging_ || event.id != touchId_) return false;
      dragging_ = false;
      // A still finger sends no moves, so the speed of the last one would otherwise survive the
      // pause.
      if (runtime_.now() - lastTouchAt_ > kHeldStillMs) velocity_ = {};
      notify(ScrollPhase::Ended);
      release();
      return true;
  }
  return false;
}

void ScrollView::release() {
  // The first step then counts only the time since release. The listener is added even at zero
  // speed, because content dragged past an end must still spring back.
  lastStep_ = runtime_.now();
  frameListener_ = runtime_.addFrameListener(lifetime_.guard([this](double now) { step(now); }));
}

void ScrollView::stopMotion() {
  // An id of 0 means no listener is running, so repeated calls do no harm.
  if (frameListener_) runtime_.removeFrameListener(frameListener_);
  frameListener_ = 0;
  velocity_ = {};
}

void ScrollView::step(double now) {
  if (removed()) return stopMotion();
  double elapsed = now - lastStep_;
  lastStep_ = now;
  Point low = scrollLimits();
  bool settled = true;
  auto move = [&](double& position, double& speed, double lowest, bool disabled) {
    if (disabled) return;
    // The exponent ties slowing to time, not frame count: a step two frames long applies the
    // friction twice.
    speed *= std::pow(options_.friction, elapsed / Runtime::kFrameMs);
    position += speed * elapsed;
    double limit = within(position, lowest, 0);
    if (position != limit) {
      speed = 0;
      // Past an end the throw is lost. With bounce, content 40 units over goes to 30, then 22.5;
      // without it, the content stops at the end at once.
      position = options_.isBounceEnabled ? position + (limit - position) * kSpringBack : limit;
      if (std::abs(position - limit) < kSettled) position = limit;
    }
    // Either axis can keep the motion going; a disabled one returned earlier and has no say.
    if (std::abs(speed) >= kRestSpeed || position != limit) settled = false;
  };
  move(content_->x, velocity_.x, low.x, options_.horizontalScrollDisabled);
  move(content_->y, velocity_.y, low.y, options_.verticalScrollDisabled);
  if (settled) stopMotion();
}

}  // namespace platform
