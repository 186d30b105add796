/*
 * Holds off screen sleep with a timer that each new touch on an invisible full-screen rectangle
 * restarts.
 */
#include "book/keep_awake.hpp"

#include "platform/system/system.hpp"

namespace book {

KeepAwake::~KeepAwake() {
  // The timer and the touch listener both capture this object, so neither may outlive it.
  platform::Timers::cancel(timer_);
  if (testIdle_) testIdle_->removeSelf();
}

void KeepAwake::restart() {
  platform_.system->setScreenSleep(false);
  // Without this, a touch at 50 s would still let the screen sleep at 60 s instead of 110 s.
  platform::Timers::cancel(timer_);
  timer_ = platform_.runtime.timers.schedule(
      kAwakeMs, [this](platform::TimerEvent&) { platform_.system->setScreenSleep(true); });
}

void KeepAwake::makeTestIdle(const Device& device) {
  testIdle_ =
      platform_.display.newRect(platform_.stage.top, device.screenCenterX, device.screenCenterY,
                                device.screenWidth, device.screenHeight);
  testIdle_->name = "testIdle";
  testIdle_->isVisible = false;
  testIdle_->isHitTestable = true;
  testIdle_->addTouchListener([this](platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Began) restart();
    return false;
  });
}

}  // namespace book
