#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Threads kept for work shared out in parts, such as the rows of a filter's output. A run
// hands its parts to the pool's threads and to the caller's own, and returns once every part
// is done; the threads start at the first run and wait between runs. Runs come from one
// thread at a time.
class WorkerPool {
 public:
  // `threads` counts the caller's; 0: one per core, up to kMostThreads.
  explicit WorkerPool(int threads = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Beyond this many threads a frame's filter gains little and takes cores from the rest.
  static constexpr int kMostThreads = 8;

  int threads() const { return threads_; }
  // Calls work(0) to work(parts - 1), each once, spread over the threads.
  void run(int parts, const std::function<void(int part)>& work);

 private:
  int threads_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(int)>* work_ = nullptr;
  int parts_ = 0;
  int next_ = 0;
  int unfinished_ = 0;
  bool stopping_ = false;

  void serve();
  // Does parts of the current run until none is left; called with the lock held.
  void takeParts(std::unique_lock<std::mutex>& lock);
};

}  // namespace platform
