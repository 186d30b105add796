#include "platform/runner/window_loop.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/renderer.hpp"
#include "platform/runner/stop_signals.hpp"
#include "platform/system/desktop_system.hpp"

namespace platform {

namespace {

// Turns one window event into platform input; false when the window was closed.
class EventPump {
 public:
  EventPump(Platform& platform, DesktopSystem& system) : platform_(platform), system_(system) {}

  bool handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        return false;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
          mouseDown_ = true;
          touch(TouchPhase::Began, event.button.x, event.button.y);
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_) touch(TouchPhase::Moved, event.motion.x, event.motion.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          touch(TouchPhase::Ended, event.button.x, event.button.y);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (isBackKey(event.key.keysym.sym) && !event.key.repeat)
          backKey(event.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up);
        break;
      case SDL_WINDOWEVENT:
        // SDL sends its quit only when the last window closes; the book's window is the one
        // the reader can close, whatever hidden window a build keeps beside it.
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) system_.windowMinimized();
        if (event.window.event == SDL_WINDOWEVENT_RESTORED) system_.windowRestored();
        if (losesPicture(event.window.event)) platform_.renderer->redraw();
        break;
      default:
        break;
    }
    return true;
  }

 private:
  Platform& platform_;
  DesktopSystem& system_;
  bool mouseDown_ = false;

  static bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }
  // Whether the window may have lost what it showed, so that the next frame must be shown
  // even when it draws the same.
  static bool losesPicture(Uint8 windowEvent) {
    return windowEvent == SDL_WINDOWEVENT_EXPOSED || windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED ||
           windowEvent == SDL_WINDOWEVENT_SHOWN || windowEvent == SDL_WINDOWEVENT_RESTORED;
  }

  void touch(TouchPhase phase, int px, int py) {
    Point p = platform_.renderer->toContent(px, py);
    platform_.runtime.post(
        [&touches = platform_.touches, phase, p] { touches.touch(phase, p.x, p.y); });
  }

  void backKey(KeyPhase phase) {
    platform_.runtime.post([&keys = platform_.runtime.keys, phase] {
      keys.dispatch({"back", phase});
    });
  }
};

}  // namespace

bool displayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

int runWindowed(Platform& platform) {
  auto* system = dynamic_cast<DesktopSystem*>(platform.system.get());
  if (!system || !platform.renderer || !platform.renderer->ok()) {
    platform.log.print("book: no window to run in");
    return 1;
  }
  EventPump pump(platform, *system);
  double nextFrame = platform.runtime.realTime();
  while (!system->exitRequested() && !StopSignals::caught()) {
    double wait = std::max(0.0, nextFrame - platform.runtime.realTime());
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(wait)))) {
      if (!pump.handle(event)) return 0;
      while (SDL_PollEvent(&event))
        if (!pump.handle(event)) return 0;
    }
    double now = platform.runtime.realTime();
    if (now < nextFrame) continue;
    platform.runtime.frame();
    nextFrame += Runtime::kFrameMs;
    // After a stall (a message box, a slow frame) go on from now instead of catching up.
    if (nextFrame < now) nextFrame = now + Runtime::kFrameMs;
  }
  return 0;
}

}  // namespace platform
