/*
 * Moves numeric properties of display objects from their start values to targets, frame by frame.
 * update() applies the values of the running tweens, then runs completions, and finally drops
 * ended or cancelled tweens from the list. Pausing leaves a tween in the list, and resuming shifts
 * its start time so that the pause does not count as elapsed.
 */
#include "platform/runtime/tweens.hpp"

#include <algorithm>
#include <utility>

namespace platform {

TweenHandle Tweens::to(const ObjectPtr& object, TweenParams params) {
  auto tween = std::make_shared<Tween>();
  tween->object = object;
  tween->params = std::move(params);
  tween->params.time = std::max(0.0, tween->params.time);
  tween->startTime = now_;
  if (!object) tween->cancelled = true;
  tweens_.push_back(tween);
  return tween;
}

// A tween that ended in this frame may still wait for its completion: cancelling it then
// drops the completion, so nothing it would start outlives the caller's teardown.
void Tweens::cancel(const TweenHandle& tween) {
  if (!tween || tween->cancelled || !(tween->running() || tween->params.onComplete)) return;
  tween->cancelled = true;
  tween->params.onComplete = nullptr;
}

void Tweens::pause(const TweenHandle& tween) {
  if (!tween || !tween->running() || tween->paused) return;
  tween->paused = true;
  tween->pausedAt = now_;
}

void Tweens::resume(const TweenHandle& tween) {
  if (!tween || !tween->running() || !tween->paused) return;
  tween->paused = false;
  // Started at 1000, paused at 1200 and resumed at 1700: the start becomes 1500, so 200 ms have
  // still elapsed.
  tween->startTime += now_ - tween->pausedAt;
}

void Tweens::pauseAll() {
  for (const auto& tween : tweens_) pause(tween);
}

void Tweens::resumeAll() {
  for (const auto& tween : tweens_) resume(tween);
}

void Tweens::cancelAll() {
  for (const auto& tween : tweens_) cancel(tween);
}

void Tweens::clear() {
  // What a tween holds may start or cancel tweens as it is destroyed: take the list out first.
  std::vector<TweenHandle> cleared;
  cleared.swap(tweens_);
  for (const auto& tween : cleared) {
    cancel(tween);
    tween->object = nullptr;
    // Needed for a tween made without an object: it is already cancelled, so cancel() returns
    // before dropping the completion.
    tween->params.onComplete = nullptr;
  }
}

void Tweens::update() {
  std::vector<TweenHandle> ended;
  const auto current = tweens_;
  for (const auto& tween : current) {
    if (!tween->running() || tween->paused) continue;
    const auto& p = tween->params;
    double elapsed = now_ - tween->startTime - p.delay;
    if (elapsed < 0) continue;
    auto& object = *tween->object;
    if (!tween->started) {
      tween->started = true;
      for (const auto& [prop, target] : p.to) tween->from.push_back(object.get(prop));
    }
    double progress = 1;
    if (p.time > 0) {
      // With 500 ms and 2 iterations, 750 ms gives 1.5 runs and progress 0.5; 1000 ms gives 2 and
      // ends the tween.
      double runs = elapsed / p.time;
      bool done = p.iterations > 0 && runs >= p.iterations;
      progress = done ? 1 : runs - static_cast<double>(static_cast<long long>(runs));
      if (done) tween->finished = true;
    } else {
      tween->finished = true;
    }
    double eased = tween->finished ? 1 : p.easing(progress);
    for (std::size_t i = 0; i < p.to.size(); ++i) {
      double from = tween->from[i];
      object.set(p.to[i].first, from + (p.to[i].second - from) * eased);
    }
    if (tween->finished) ended.push_back(tween);
  }
  for (const auto& tween : ended) {
    if (tween->cancelled || !tween->params.onComplete) continue;
    // Taken out before the call, so it runs once and cancelling the tween from inside it does
    // nothing.
    auto complete = std::exchange(tween->params.onComplete, nullptr);
    faults_.run("tween completion", [&] { complete(tween->object); });
  }
  // Ended tweens stay listed until here so that cancelAll() from a completion can still drop the
  // completions waiting behind it.
  std::erase_if(tweens_, [](const TweenHandle& t) { return !t->running(); });
}

std::size_t Tweens::runningCount() const {
  return std::count_if(tweens_.begin(), tweens_.end(),
                       [](const TweenHandle& t) { return t->running(); });
}

}  // namespace platform
