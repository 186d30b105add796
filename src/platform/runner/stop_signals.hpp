#pragma once

#include <atomic>
#include <csignal>
#include <thread>

namespace platform {

// Turns SIGTERM and SIGINT into a request to end the run. While one of these lives, either
// signal is only noted (SDL's own handlers, which would make a quit event of it that a
// headless run never reads, stay off); the runs check caught() between frames and stop.
// A run that has not ended kGraceMs after the signal (held up inside one step) is ended by
// the signal from a watching thread, so that a stop signal always ends the process.
// A signal that was ignored when the program started stays ignored.
class StopSignals {
 public:
  static constexpr int kGraceMs = 3000;

  StopSignals();
  // Puts back the handlers it found and forgets the signal caught.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked the run to stop; 0 while none has.
  static int caught();
  // Ends the process by the caught signal with the handler found at the start, so that
  // whoever sent it sees the status it expects; returns when none was caught or that
  // handler does not end the process.
  void endByCaughtSignal();

 private:
  struct sigaction previousTerm_ {};
  struct sigaction previousInt_ {};
  std::atomic<bool> ending_{false};
  std::thread watch_;
  void restore();
  void watch();
  void stopWatching();
};

}  // namespace platform
