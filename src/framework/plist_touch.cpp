#include <cstdio>

#include "framework/plist.hpp"

namespace book {

namespace {

std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::string dispatchText(const Dispatch& dispatch) {
  if (const auto* event = std::get_if<std::string>(&dispatch)) return *event;
  return "function";
}

}  // namespace

bool Plist::onTouch(platform::TouchEvent& touch) {
  auto object = touch.target;
  if (!object) return false;
  auto& own = fields(*object);
  own.tX = touch.x;
  own.tY = touch.y;
  if (touch.phase != platform::TouchPhase::Began || !own.dispatch) return false;
  // Read at the moment of the touch: handlers may change an object's dispatch.
  Dispatch dispatch = *own.dispatch;
  log_.print("onTap, dispatch = " + object->name + " " + dispatchText(dispatch) + " " +
             number(touch.x) + " " + number(touch.y));
  if (const auto* event = std::get_if<std::string>(&dispatch)) {
    runtime_.events.dispatch({*event, object, {}});
  } else if (const auto& function = std::get<DispatchFn>(dispatch)) {
    function(TapRecord{object->name, object, function, touch.phase});
  }
  return true;
}

void Plist::addEvent(const platform::ObjectPtr& object) {
  if (!object) return;
  auto& own = fields(*object);
  if (own.event == true) return;
  own.event = true;
  own.touchListener =
      object->addTouchListener([this](platform::TouchEvent& touch) { return onTouch(touch); });
}

void Plist::removeEvent(const platform::ObjectPtr& object) {
  if (!object) return;
  auto& own = fields(*object);
  if (own.event != true) {
    log_.print("Alert! " + object->name + " doesn't have an event to remove");
    return;
  }
  own.event = false;
  object->removeTouchListener(own.touchListener);
  own.touchListener = 0;
}

// A group with children is walked; a group that has a dispatch of its own (a tappable text
// block) is switched as well, so that it can be locked like any other target.
void Plist::enable(const platform::ObjectPtr& target, bool flag) {
  if (!target) return;
  if (auto* group = dynamic_cast<platform::Group*>(target.get())) {
    const auto children = group->children();
    for (const auto& child : children) enable(child, flag);
  }
  if (!fields(*target).dispatch) return;
  if (flag)
    addEvent(target);
  else
    removeEvent(target);
}

}  // namespace book
