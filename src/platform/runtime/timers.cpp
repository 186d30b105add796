/*
 * Keeps a list of shared timer handles and fires those whose due time has come, at most once per
 * frame. Cancelling or finishing a timer sets a flag, and fireDue() drops such timers from the
 * list at its end. Times are compared with the runtime's frame clock, read by reference.
 */
#include "platform/runtime/timers.hpp"

#include <algorithm>

namespace platform {

TimerHandle Timers::schedule(double delayMs, TimerCallback callback, int iterations) {
  auto timer = std::make_shared<Timer>();
  timer->delay = std::max(0.0, delayMs);
  timer->iterations = iterations;
  timer->due = now_ + timer->delay;
  timer->callback = std::move(callback);
  timers_.push_back(timer);
  return timer;
}

void Timers::cancel(const TimerHandle& timer) {
  if (!timer || !timer->pending()) return;
  timer->cancelled = true;
  timer->callback = nullptr;
}

void Timers::pause(const TimerHandle& timer) {
  if (!timer || !timer->pending() || timer->paused) return;
  timer->paused = true;
  // Due at 500 and paused at 300 leaves 200; resumed at 1000, it is due at 1200.
  timer->remaining = std::max(0.0, timer->due - now_);
}

void Timers::resume(const TimerHandle& timer) {
  if (!timer || !timer->pending() || !timer->paused) return;
  timer->paused = false;
  timer->due = now_ + timer->remaining;
}

void Timers::clear() {
  // A callback's captures may cancel timers as they are destroyed: take the list out first.
  std::vector<TimerHandle> cleared;
  cleared.swap(timers_);
  for (const auto& timer : cleared) cancel(timer);
}

void Timers::fireDue() {
  // Callbacks may schedule timers and so grow timers_, hence the separate list; a timer scheduled
  // by one waits for the next frame, even with no delay.
  std::vector<TimerHandle> due;
  for (const auto& timer : timers_)
    if (timer->pending() && !timer->paused && timer->due <= now_) due.push_back(timer);
  std::stable_sort(due.begin(), due.end(),
                   [](const TimerHandle& a, const TimerHandle& b) { return a->due < b->due; });
  for (const auto& timer : due) {
    if (!timer->pending() || timer->paused) continue;  // cancelled by an earlier callback
    timer->count++;
    bool last = timer->iterations > 0 && timer->count >= timer->iterations;
    if (last)
      timer->finished = true;
    else
      timer->due += timer->delay;  // from when it fell due, so that the beat does not drift
    TimerEvent event{timer, timer->count};
    // A repeating timer's callback is copied because it may cancel its own timer, which clears the
    // stored function while this one runs.
    auto callback = last ? std::move(timer->callback) : timer->callback;
    if (callback) faults_.run("timer", [&] { callback(event); });
  }
  std::erase_if(timers_, [](const TimerHandle& t) { return !t->pending(); });
}

std::size_t Timers::pendingCount() const {
  return std::count_if(timers_.begin(), timers_.end(),
                       [](const TimerHandle& t) { return t->pending(); });
}

}  // namespace platform
