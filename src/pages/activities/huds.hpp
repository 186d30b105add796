#pragma once

#include <memory>
#include <optional>

#include "framework/engine_services.hpp"
#include "framework/visit_scope.hpp"
#include "platform/display/text.hpp"
#include "platform/runtime/timers.hpp"

namespace book {

// The countdown clock of the memory game's mode "bc": a spinning icon with the seconds left,
// counting down once a second and sending "onGameOver" when the count reaches 0. In the other
// modes it draws nothing and its calls find nothing to act on.
class Huds {
 public:
  // Its spin belongs to `visit`; its tick is a timer of its own, which the book's pause does
  // not hold.
  Huds(const EngineServices& services, VisitScope& visit) : s_(services), visit_(visit) {}

  // In mode "bc" draws the clock into `group` showing `seconds` and arms the first tick; a
  // clock drawn before goes first.
  void create(const platform::GroupPtr& group, int seconds);
  // true holds the pending tick, false lets it run on with the time it had left.
  void pause(bool paused);
  // Stops the tick and the spin. With `keep` the clock stays on screen at its number;
  // otherwise its number goes and the clock is forgotten.
  void destroy(bool keep = false);

  // The seconds left; none when no clock is drawn.
  std::optional<int> remainingTime() const;
  // The pending tick; none once the clock has stopped.
  const platform::TimerHandle& lastTimer() const { return lastTimer_; }

 private:
  const EngineServices& s_;
  VisitScope& visit_;
  platform::GroupPtr group_;
  platform::GroupPtr clock_;
  platform::ObjectPtr icon_;
  std::shared_ptr<platform::Text> text_;
  int remaining_ = 0;
  platform::TimerHandle lastTimer_;

  void armTick();
  void tick();
  void stopTick();
};

}  // namespace book
