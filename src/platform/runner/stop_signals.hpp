#pragma once

#include <csignal>

namespace platform {

// Turns SIGTERM and SIGINT into a request to end the run. While one of these lives, either
// signal is only noted (SDL's own handlers, which would make a quit event of it that a
// headless run never reads, stay off); the runs check caught() between frames and stop.
// A signal that was ignored when the program started stays ignored.
class StopSignals {
 public:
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
  void restore();
};

}  // namespace platform
