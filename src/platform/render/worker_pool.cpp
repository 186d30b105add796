/*
 * Shares the numbered parts of one job among threads through a single counter, `next_`, guarded by
 * the mutex. run publishes the job and wakes the workers, then takes parts itself. Whichever
 * thread finishes the last part signals `done_`.
 */
#include "platform/render/worker_pool.hpp"

#include <algorithm>

namespace platform {

WorkerPool::WorkerPool(int threads)
    : threads_(threads > 0 ? threads
                           : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                        kMostThreads)) {}

WorkerPool::~WorkerPool() {
  {
    // Set under the lock, so that a worker about to sleep cannot miss it.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
}

void WorkerPool::run(int parts, const std::function<void(int part)>& work) {
  if (parts <= 0) return;
  if (threads_ <= 1 || parts == 1) {
    for (int part = 0; part < parts; ++part) work(part);
    return;
  }
  std::unique_lock lock(mutex_);
  if (workers_.empty())
    for (int i = 1; i < threads_; ++i) workers_.emplace_back([this] { serve(); });
  work_ = &work;
  parts_ = parts;
  next_ = 0;
  unfinished_ = parts;
  wake_.notify_all();
  takeParts(lock);
  // When no part is left to take, workers may still be busy with theirs, calling through a pointer
  // to the caller's function, so run must not return yet.
  done_.wait(lock, [this] { return unfinished_ == 0; });
  work_ = nullptr;
}

void WorkerPool::serve() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || (work_ && next_ < parts_); });
    if (stopping_) return;
    takeParts(lock);
  }
}

void WorkerPool::takeParts(std::unique_lock<std::mutex>& lock) {
  while (work_ && next_ < parts_) {
    const int part = next_++;
    const auto* work = work_;
    lock.unlock();
    (*work)(part);
    lock.lock();
    if (--unfinished_ == 0) done_.notify_all();
  }
}

}  // namespace platform
