#pragma once

#include <optional>
#include <string>

#include "platform/display/object.hpp"
#include "platform/platform.hpp"

namespace platform {

// What a step gives back: nothing when it went well, else the reason it failed.
using StepError = std::optional<std::string>;

// Plays the reader's part on a headless platform: time passes, fingers touch the screen,
// keys are pressed, alerts are answered. Input goes through the frame loop as the window's
// events would: each touch or key phase is posted and delivered by its own frame. A wait or
// a drag ends early at the frame in which the book asks to exit or a stop signal is caught.
class Driver {
 public:
  // The longest a wait or a drag may take: a virtual day.
  static constexpr double kMaxStepMs = 24 * 60 * 60 * 1000.0;

  explicit Driver(Platform& platform) : platform_(platform) {}

  StepError wait(double ms);
  StepError tap(double x, double y);
  // Taps the centre of the named object; an error when no tap could reach it.
  StepError tap(const std::string& name);
  // Began at the start, moved every frame along the line for `ms`, ended at the end.
  StepError drag(double x1, double y1, double x2, double y2, double ms);
  StepError key(const std::string& keyName);
  // A PNG of what the screen shows.
  StepError shot(const std::string& file);
  StepError alert(const std::string& buttonLabel);
  StepError resume();

 private:
  Platform& platform_;

  void touch(TouchPhase phase, double x, double y);
  // A stop signal was caught, or the book asked to exit since a step began (`exitAtStart`
  // tells whether it had before).
  bool interrupted(bool exitAtStart) const;
};

}  // namespace platform
