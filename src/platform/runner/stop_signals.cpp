/*
 * Replaces the handlers of two signals with one that only stores the signal number, which the runs
 * and a polling thread then read. The thread gives a run its grace period before it raises the
 * signal again. Both ways of ending join that thread before the old handlers go back, so it can't
 * overwrite them afterwards.
 */
#include "platform/runner/stop_signals.hpp"

#include <SDL2/SDL.h>

#include <chrono>

namespace platform {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

void note(int signal) {
  caughtSignal = signal;
}

void catchUnlessIgnored(int signal, struct sigaction& previous) {
  sigaction(signal, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = note;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

StopSignals::StopSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  catchUnlessIgnored(SIGTERM, previousTerm_);
  catchUnlessIgnored(SIGINT, previousInt_);
  watch_ = std::thread([this] { watch(); });
}

StopSignals::~StopSignals() {
  stopWatching();
  restore();
  caughtSignal = 0;
}

void StopSignals::watch() {
  constexpr auto kStep = std::chrono::milliseconds(10);
  while (!ending_ && caughtSignal == 0) std::this_thread::sleep_for(kStep);
  // Short sleeps let a run that ends in time join this thread within about 10 ms.
  for (int waited = 0; !ending_ && waited < kGraceMs; waited += 10)
    std::this_thread::sleep_for(kStep);
  if (ending_) return;
  int signal = caughtSignal;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  // With the noting handler still in place, the raise would only store the number again.
  sigaction(signal, &fallback, nullptr);
  std::raise(signal);
}

void StopSignals::stopWatching() {
  ending_ = true;
  if (watch_.joinable()) watch_.join();
}

int StopSignals::caught() {
  return caughtSignal;
}

void StopSignals::restore() {
  sigaction(SIGTERM, &previousTerm_, nullptr);
  sigaction(SIGINT, &previousInt_, nullptr);
}

void StopSignals::endByCaughtSignal() {
  stopWatching();
  int signal = caughtSignal;
  if (signal == 0) return;
  restore();
  std::raise(signal);
}

}  // namespace platform
