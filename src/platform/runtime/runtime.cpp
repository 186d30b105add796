/*
 * Steps the clock and hands control to whatever has to run in a frame. The time is set first, and
 * timers and tweens read it through a reference, so a frame has one time for all of them. Handlers
 * run on lists taken or copied beforehand, which lets them post, add or remove while the loop goes
 * on.
 */
#include "platform/runtime/runtime.hpp"

#include <algorithm>

namespace platform {

Runtime::Runtime(ClockKind clock, Log* log) : faults(log), clock_(clock) {}

Runtime::~Runtime() {
  releaseCallbacks();
}

void Runtime::releaseCallbacks() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(postedMutex_);
    work.swap(posted_);
  }
  // Destroyed after the lock is released: a capture's destructor that calls post() would otherwise
  // block on the same mutex.
  work.clear();
  timers.clear();
  tweens.clear();
  events.clear();
  keys.clear();
  // Listeners last: what the lists above held may remove its frame listener as it goes.
  auto listeners = std::move(frameListeners_);
  frameListeners_.clear();
  listeners.clear();
  auto effect = std::move(effectStep_);
  auto render = std::move(renderStep_);
  effectStep_ = nullptr;
  renderStep_ = nullptr;
}

int Runtime::addFrameListener(FrameListener listener) {
  frameListeners_.emplace_back(nextFrameListener_,
                               std::make_shared<FrameListener>(std::move(listener)));
  return nextFrameListener_++;
}

void Runtime::removeFrameListener(int id) {
  std::erase_if(frameListeners_, [id](const auto& e) { return e.first == id; });
}

void Runtime::post(std::function<void()> work) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(work));
}

double Runtime::realTime() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
      .count();
}

std::uint64_t Runtime::wallClockSeconds() const {
  if (clock_ == ClockKind::Virtual) return 0;
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

void Runtime::seedRun(std::uint64_t seed) {
  runSeed_ = seed;
  random.seed(seed);
}

std::uint64_t Runtime::reseedValue() const {
  if (clock_ == ClockKind::Real) return wallClockSeconds();
  // Two rounds of a 64-bit finaliser: nearby times and seeds give unrelated seeds.
  auto mix = [](std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  };
  // The time is cut to whole milliseconds, so two calls within one frame give the same seed.
  return mix(runSeed_ ^ mix(static_cast<std::uint64_t>(now_)));
}

void Runtime::frame() {
  ++frames_;
  now_ = clock_ == ClockKind::Virtual ? static_cast<double>(frames_) * kFrameMs : realTime();

  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(postedMutex_);
    // Work posted by one of these items goes into the emptied list and waits for the next frame.
    work.swap(posted_);
  }
  for (auto& item : work) faults.run("posted event", item);

  timers.fireDue();
  tweens.update();

  // The copy shares the listener objects, so one that removes itself stays alive until its call
  // returns; one added during the loop first runs next frame.
  auto listeners = frameListeners_;
  for (const auto& [id, listener] : listeners) {
    bool stillThere = std::any_of(frameListeners_.begin(), frameListeners_.end(),
                                  [id = id](const auto& e) { return e.first == id; });
    if (stillThere) faults.run("frame listener", [&, &call = *listener] { call(now_); });
  }
  if (effectStep_) faults.run("scene effect step", effectStep_);
  if (renderStep_) faults.run("render step", renderStep_);
}

void Runtime::advance(double ms) {
  // Counting from the earlier target keeps the remainder: two calls of advance(10) from 0 reach
  // 20, so the second runs the frame at 16.67 ms.
  target_ = std::max(target_, now_) + ms;
  // A small tolerance keeps whole-frame times (300 ms = 18 frames) from slipping a frame.
  while (static_cast<double>(frames_ + 1) * kFrameMs <= target_ + 1e-6) frame();
}

}  // namespace platform
