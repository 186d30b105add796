/*
 * Runs the seconds counter of one game mode. create() draws the clock and arms a one-second timer;
 * each tick lowers the count, redraws it and arms the next, until 0 sends the game-over event.
 * text_ tells whether a clock is drawn and lastTimer_ whether a tick is pending; destroy() and
 * pause() check them first and do nothing without them. A count of 3 shows 3, 2, 1, 0 and ends
 * about three seconds after create().
 */
#include "pages/activities/huds.hpp"

#include <algorithm>
#include <string>

#include "pages/activities/game_modes.hpp"

namespace book {
namespace {

constexpr double kTickMs = 1000;
const platform::Color kClockYellow{1, 0.8, 0};

}  // namespace

void Huds::create(const platform::GroupPtr& group, int seconds) {
  if (clock_) {
    // destroy() returns early once the number is gone, and it leaves the disc, icon and ends
    // standing, so the whole group is removed here in either case.
    destroy();
    clock_->removeSelf();
    clock_ = nullptr;
  }
  group_ = group;
  if (s_.gal.gameState != kBeatTheClock.name || !group) return;

  const Device& d = s_.device;
  const bool small = d.screenSmall;
  const double iconSize = small ? 200 : 154;
  const double x = d.screenCenterX;
  const double y = d.screenTop + 100 + (small ? 30 : 0);
  auto& display = s_.platform.display;

  clock_ = display.newGroup(group);
  clock_->name = "clock";
  auto disc = display.newCircle(clock_, x, y, iconSize / 2 - 5);
  disc->fill = platform::Paint::solid({1, 1, 1});
  icon_ = display.newImage(clock_, "images/game/btc_icon.png", iconSize, iconSize);
  icon_->name = "clockIcon";
  icon_->x = x;
  icon_->y = y;
  icon_->fill = platform::Paint::solid(kClockYellow);
  for (const double side : {1.0, -1.0}) {
    auto end = display.newImage(clock_, "images/game/clock_end.png", 124, 120);
    end->anchorX = 1;
    end->anchorY = 0.5;
    // With the 154 icon the ends start 77 + 15 = 92 from the centre, 20 outside the disc's radius
    // of 72.
    end->x = x + side * (iconSize / 2 + 15);
    end->y = y;
    end->xScale = -side;  // the right one is mirrored, so that both reach outwards
    end->fill = platform::Paint::solid(kClockYellow);
  }
  text_ = display.newText(clock_, {.text = std::to_string(seconds),
                                   .x = x,
                                   .y = y,
                                   .font = platform::Fonts::kSystemFont,
                                   .fontSize = small ? 120.0 : 88.0,
                                   .align = "center"});
  text_->name = "clockSeconds";
  text_->fill = platform::Paint::solid({0, 0, 0});
  remaining_ = seconds;
  visit_.tween({.obj = icon_, .tag = "icon", .time = 2, .rotation = 360, .loop = 200});
  armTick();
}

void Huds::pause(bool paused) {
  if (!lastTimer_ || !lastTimer_->pending()) return;
  if (paused)
    s_.platform.runtime.timers.pause(lastTimer_);
  else
    s_.platform.runtime.timers.resume(lastTimer_);
}

void Huds::destroy(bool keep) {
  if (!text_) return;
  stopTick();
  s_.animpresets.pause({.tag = "icon"});
  if (keep) return;
  text_->removeSelf();
  text_ = nullptr;
  group_ = nullptr;
}

std::optional<int> Huds::remainingTime() const {
  if (!text_) return std::nullopt;
  return remaining_;
}

void Huds::armTick() {
  lastTimer_ = s_.platform.runtime.timers.schedule(
      kTickMs, visit_.guard([this](platform::TimerEvent&) { tick(); }));
}

// A count that starts at 0 or below ends at its first tick.
void Huds::tick() {
  // The fired handle is dropped first, so that at 0 lastTimer() already reports none when the
  // event goes out.
  lastTimer_ = nullptr;
  remaining_ = std::max(0, remaining_ - 1);
  text_->setText(std::to_string(remaining_));
  if (remaining_ > 0) {
    armTick();
    return;
  }
  // Nothing of the clock is touched after this, so a listener may destroy or redraw it.
  s_.platform.runtime.events.dispatch({.name = "onGameOver"});
}

void Huds::stopTick() {
  if (lastTimer_) platform::Timers::cancel(lastTimer_);
  lastTimer_ = nullptr;
}

}  // namespace book
