#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/runtime/events.hpp"
#include "platform/runtime/faults.hpp"
#include "platform/runtime/keys.hpp"
#include "platform/runtime/random.hpp"
#include "platform/runtime/timers.hpp"
#include "platform/runtime/tweens.hpp"

namespace platform {

enum class ClockKind { Virtual, Real };

// The clock and the frame loop. A frame runs, in order: posted work (platform events and
// sound completions, in arrival order), due timers, tweens, frame listeners, the scene
// effect step and the render step. The virtual clock moves only when the caller advances it.
// A handler that throws is named on `log` (standard error without one) and the frame goes on.
class Runtime {
 public:
  static constexpr double kFrameMs = 1000.0 / 60.0;

  explicit Runtime(ClockKind clock = ClockKind::Virtual, Log* log = nullptr);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ClockKind clockKind() const { return clock_; }

  // The time of the current frame, in ms since start.
  double now() const { return now_; }
  long long frameCount() const { return frames_; }

  // Declared first: the parts below run their handlers through it.
  const Faults faults;
  Timers timers{now_, faults};
  Tweens tweens{now_, faults};
  Events events{faults};
  Keys keys{faults};
  Random random;

  using FrameListener = std::function<void(double now)>;
  int addFrameListener(FrameListener listener);
  void removeFrameListener(int id);

  // Queues work for the start of the next frame; safe to call from any thread.
  void post(std::function<void()> work);

  void setEffectStep(std::function<void()> step) { effectStep_ = std::move(step); }
  void setRenderStep(std::function<void()> step) { renderStep_ = std::move(step); }

  // Runs the next frame: on the virtual clock, 1000/60 ms after the last; on the real clock,
  // at the time it is called.
  void frame();
  // Virtual clock: runs every frame that falls within the next `ms` milliseconds.
  void advance(double ms);
  // Real clock: milliseconds since start.
  double realTime() const;
  // Whole seconds of the wall clock on the real clock; 0 on the virtual clock.
  std::uint64_t wallClockSeconds() const;
  // Seeds the shared random source with the run's seed, which reseeds derive from.
  void seedRun(std::uint64_t seed);
  // A seed for reseeding the random source now: the wall clock's whole seconds on the real
  // clock; on the virtual clock a mix of the run's seed and the virtual time, so that a
  // headless run draws what its seed says, before and after a reseed.
  std::uint64_t reseedValue() const;

  // Drops everything the loop would still call, and what those callbacks hold, in one
  // order: posted work, timers, tweens, global events, keys, frame listeners, the effect and
  // render steps. What is destroyed on the way may still remove listeners or cancel timers:
  // each list is taken out before its entries go. Called at the end of a run, before the
  // program's modules go, and again by the destructor.
  void releaseCallbacks();

 private:
  ClockKind clock_;
  std::uint64_t runSeed_ = 0;
  double now_ = 0;
  long long frames_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::vector<std::pair<int, std::shared_ptr<FrameListener>>> frameListeners_;
  int nextFrameListener_ = 1;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::function<void()> effectStep_;
  std::function<void()> renderStep_;
  double target_ = 0;
};

}  // namespace platform
