/*
 * Acts on the platform one step at a time and reports failure as text. Touches and keys are posted
 * to the runtime and a frame is run straight after, so that one phase is delivered before the next
 * is sent; waits advance the runtime's time instead. Alerts and resume need the scripted system
 * services, and shots need a renderer, so these steps fail on a platform without them.
 */
#include "platform/runner/driver.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/pixel_io.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runner/on_screen.hpp"
#include "platform/runner/script.hpp"
#include "platform/runner/stop_signals.hpp"
#include "platform/system/scripted_system.hpp"

namespace platform {

namespace {

StepError checkDuration(const std::string& step, double ms) {
  // Written as a negation so that NaN, for which `ms >= 0` is false, is refused too.
  if (!(ms >= 0)) return step + ": the time must not be negative";
  if (ms > Driver::kMaxStepMs)
    return step + ": takes at most " + std::to_string(static_cast<long long>(Driver::kMaxStepMs)) +
           " ms (a virtual day)";
  return std::nullopt;
}

}  // namespace

// An exit asked for before the step began does not count, else a later wait or drag would end
// before its first frame; a stop signal counts at any time.
bool Driver::interrupted(bool exitAtStart) const {
  return StopSignals::caught() != 0 || (!exitAtStart && platform_.system->exitRequested());
}

void Driver::touch(TouchPhase phase, double x, double y) {
  platform_.runtime.post([this, phase, x, y] { platform_.touches.touch(phase, x, y); });
  platform_.runtime.frame();
}

StepError Driver::wait(double ms) {
  if (auto error = checkDuration("wait", ms)) return error;
  // Frame by frame, so that an exit or a stop signal ends the wait at once.
  bool exitAtStart = platform_.system->exitRequested();
  // The last advance covers only what is left: 2.5 frames of time run as one, one and a half. A
  // wait of 0 runs no frame.
  for (double left = ms; left > 0 && !interrupted(exitAtStart); left -= Runtime::kFrameMs)
    platform_.runtime.advance(std::min(left, Runtime::kFrameMs));
  return std::nullopt;
}

StepError Driver::tap(double x, double y) {
  touch(TouchPhase::Began, x, y);
  touch(TouchPhase::Ended, x, y);
  return std::nullopt;
}

StepError Driver::tap(const std::string& name) {
  Bounds box;
  auto object = findOnScreen(platform_.stage, name, &box);
  if (!object) {
    std::string error = "tap: no object named " + quotedArg(name) + " is on screen";
    // "tap 10" names the object "10"; it may also be a tap at a point with Y left out.
    if (parseNumber(name)) error += " (tap takes X Y or NAME)";
    return error;
  }
  // The box is already cut to the screen: an object from x -100 to 100 keeps its part from 0 to
  // 100, and is tapped at 50.
  return tap(box.centerX(), box.centerY());
}

StepError Driver::drag(double x1, double y1, double x2, double y2, double ms) {
  if (auto error = checkDuration("drag", ms)) return error;
  // At least one move, so that a drag of 0 ms still travels. With four moves t is 0.25, 0.5, 0.75
  // and 1, the last one landing on the end point.
  int moves = std::max(1, static_cast<int>(std::lround(ms / Runtime::kFrameMs)));
  bool exitAtStart = platform_.system->exitRequested();
  touch(TouchPhase::Began, x1, y1);
  for (int i = 1; i <= moves && !interrupted(exitAtStart); ++i) {
    double t = static_cast<double>(i) / moves;
    touch(TouchPhase::Moved, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
  }
  // Sent even when the drag was cut short, so that the touch is not left down.
  touch(TouchPhase::Ended, x2, y2);
  return std::nullopt;
}

StepError Driver::key(const std::string& keyName) {
  if (keyName != "back") return "key: unknown key " + quotedArg(keyName) + " (known: back)";
  for (KeyPhase phase : {KeyPhase::Down, KeyPhase::Up}) {
    platform_.runtime.post([this, keyName, phase] {
      platform_.runtime.keys.dispatch({keyName, phase});
    });
    platform_.runtime.frame();
  }
  return std::nullopt;
}

StepError Driver::shot(const std::string& file) {
  Renderer* renderer = platform_.renderer.get();
  if (!renderer) return "shot: this run has no renderer";
  if (!renderer->ok()) return "shot: the renderer did not start: " + renderer->startError();
  // Clears any older message, so that the error text below does not come from an earlier call.
  SDL_ClearError();
  auto pixels = renderer->capture();
  if (!pixels)
    return std::string("shot: the renderer could not draw the screen: ") + SDL_GetError();
  if (!writePng(*pixels, file))
    return "shot: could not write " + quotedArg(file) + ": " + SDL_GetError();
  return std::nullopt;
}

StepError Driver::alert(const std::string& buttonLabel) {
  auto* scripted = dynamic_cast<ScriptedSystem*>(platform_.system.get());
  if (!scripted) return "alert: the system services are not scripted";
  if (!scripted->alertOpen()) return "alert: no alert is open";
  if (auto error = scripted->answerAlert(buttonLabel))
    return "alert: " + quotedArg(buttonLabel) + ": " + *error;
  platform_.runtime.frame();
  return std::nullopt;
}

StepError Driver::resume() {
  auto* scripted = dynamic_cast<ScriptedSystem*>(platform_.system.get());
  if (!scripted) return "resume: the system services are not scripted";
  scripted->resume();
  platform_.runtime.frame();
  return std::nullopt;
}

}  // namespace platform
