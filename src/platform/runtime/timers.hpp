#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/faults.hpp"

namespace platform {

struct Timer;
using TimerHandle = std::shared_ptr<Timer>;

struct TimerEvent {
  TimerHandle source;
  int count = 0;  // how many times the timer has fired, this time included
};
using TimerCallback = std::function<void(TimerEvent&)>;

// A one-shot or repeating timer. Callers keep the handle; it outlives the timer.
struct Timer {
  double delay = 0;    // ms between firings
  int iterations = 1;  // 0 or less: endless
  int count = 0;
  double due = 0;        // frame time at which it fires next
  double remaining = 0;  // ms left when paused
  bool paused = false;
  bool cancelled = false;
  bool finished = false;
  // A label the caller may write; the timer itself never reads it.
  std::string status;
  TimerCallback callback;

  // Neither fired its last time nor cancelled.
  bool pending() const { return !cancelled && !finished; }
};

// Timers fire in due order, each at most once a frame.
class Timers {
 public:
  Timers(const double& now, const Faults& faults) : now_(now), faults_(faults) {}

  TimerHandle schedule(double delayMs, TimerCallback callback, int iterations = 1);
  static void cancel(const TimerHandle& timer);
  void pause(const TimerHandle& timer);
  void resume(const TimerHandle& timer);

  // Runs every timer that is due at the current time.
  void fireDue();
  // Cancels every timer and drops the callbacks, at the end of a run.
  void clear();
  std::size_t pendingCount() const;

 private:
  const double& now_;
  const Faults& faults_;
  std::vector<TimerHandle> timers_;
};

}  // namespace platform
