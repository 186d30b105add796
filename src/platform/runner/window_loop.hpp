#pragma once

#include "platform/platform.hpp"

namespace platform {

// Runs a windowed platform in real time until the window is closed, the app exits or a
// stop signal is caught (see StopSignals): polls the window's events, runs a frame every
// 1000/60 ms and draws it. The mouse is finger 0; Escape and the Android back key are the
// key "back"; restoring the minimised window is an app resume. Returns the program's exit
// status.
int runWindowed(Platform& platform);

// Whether a window can be opened here: a display is named (DISPLAY, WAYLAND_DISPLAY) or SDL
// is told which video driver to use (SDL_VIDEODRIVER).
bool displayAvailable();

}  // namespace platform
