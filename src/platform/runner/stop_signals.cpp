#include "platform/runner/stop_signals.hpp"

#include <SDL2/SDL.h>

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
}

StopSignals::~StopSignals() {
  restore();
  caughtSignal = 0;
}

int StopSignals::caught() {
  return caughtSignal;
}

void StopSignals::restore() {
  sigaction(SIGTERM, &previousTerm_, nullptr);
  sigaction(SIGINT, &previousInt_, nullptr);
}

void StopSignals::endByCaughtSignal() {
  int signal = caughtSignal;
  if (signal == 0) return;
  restore();
  std::raise(signal);
}

}  // namespace platform
