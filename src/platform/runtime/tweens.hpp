#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/runtime/easing.hpp"
#include "platform/runtime/faults.hpp"

namespace platform {

struct TweenParams {
  std::vector<std::pair<Prop, double>> to;  // target values
  double time = 500;                        // ms per iteration
  double delay = 0;  // ms before the first iteration; negative: it began that long ago
  Easing easing = easeLinear;
  int iterations = 1;  // 0 or less: endless; each iteration starts again from the start values
  std::function<void(const ObjectPtr&)> onComplete;
};

struct Tween {
  std::shared_ptr<DisplayObject> object;
  TweenParams params;
  std::vector<double> from;  // start values, read when the delay has passed
  double startTime = 0;      // when the delay began
  double pausedAt = 0;
  bool started = false;
  bool paused = false;
  bool cancelled = false;
  bool finished = false;
  bool running() const { return !cancelled && !finished; }
  // When a finite tween's last iteration ends, by its own clock: a pause moves it later.
  double endsAt() const {
    return startTime + params.delay + params.time * std::max(1, params.iterations);
  }
};
using TweenHandle = std::shared_ptr<Tween>;

// Tweens of numeric properties. In a frame every running tween's values are applied first;
// then the completions of those that ended, in start order.
class Tweens {
 public:
  Tweens(const double& now, const Faults& faults) : now_(now), faults_(faults) {}

  TweenHandle to(const ObjectPtr& object, TweenParams params);
  // Stops a tween for good; one that ended in this frame and still waits for its completion
  // loses the completion.
  static void cancel(const TweenHandle& tween);
  void pause(const TweenHandle& tween);
  void resume(const TweenHandle& tween);
  void pauseAll();
  void resumeAll();
  void cancelAll();
  // Cancels every tween and drops what each holds (its object and its completion), at the
  // end of a run.
  void clear();

  void update();
  std::size_t runningCount() const;

 private:
  const double& now_;
  const Faults& faults_;
  std::vector<TweenHandle> tweens_;
};

}  // namespace platform
