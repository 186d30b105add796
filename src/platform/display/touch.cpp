/*
 * Routes each touch phase to listeners in the display tree. touch() sends a phase to the holder of
 * that finger's focus if there is one, and otherwise tries the targets gathered by collect() until
 * one consumes it. Focus and start points are kept per touch id and dropped after its last phase.
 */
#include "platform/display/touch.hpp"

namespace platform {

bool shownToTouches(const DisplayObject& object) {
  return object.isVisible && object.alpha > 0;
}

bool takesTouches(const DisplayObject& object) {
  return shownToTouches(object) || object.isHitTestable;
}

namespace {

void collect(const ObjectPtr& object, Point p, std::vector<ObjectPtr>& out) {
  if (!takesTouches(*object)) return;
  auto* group = dynamic_cast<Group*>(object.get());
  if (group && !shownToTouches(*object)) {
    if (group->hasTouchListener() && group->hitTest(p)) out.push_back(object);
    return;
  }
  if (group) {
    if (!group->admitsHit(p)) return;
    std::size_t before = out.size();
    const auto children = group->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) collect(*it, p, out);
    // A group counts as hit when a descendant was collected, even if its own test fails.
    bool childHit = out.size() > before || group->hitTest(p);
    if (childHit && group->hasTouchListener()) out.push_back(object);
    return;
  }
  if (object->hasTouchListener() && object->hitTest(p)) out.push_back(object);
}

}  // namespace

std::vector<ObjectPtr> TouchDispatcher::targetsAt(Point content) const {
  std::vector<ObjectPtr> out;
  collect(root_, content, out);
  return out;
}

void TouchDispatcher::setFocus(const ObjectPtr& object, int id) {
  if (object)
    focus_[id] = object;
  else
    focus_.erase(id);
}

ObjectPtr TouchDispatcher::focus(int id) const {
  auto it = focus_.find(id);
  return it == focus_.end() ? nullptr : it->second.lock();
}

bool TouchDispatcher::deliver(const ObjectPtr& target, TouchEvent& event) const {
  event.target = target;
  bool consumed = false;
  faults_.run("touch listener of \"" + target->name + "\"",
              [&] { consumed = target->dispatchTouch(event); });
  return consumed;
}

void TouchDispatcher::touch(TouchPhase phase, double x, double y, int id) {
  if (phase == TouchPhase::Began) {
    starts_[id] = {x, y};
    // A focus left from an earlier touch with this id must not capture the new one.
    focus_.erase(id);
  }
  Point start = starts_.count(id) ? starts_[id] : Point{x, y};
  TouchEvent event{phase, x, y, start.x, start.y, id, nullptr};
  bool last = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;

  if (auto it = focus_.find(id); it != focus_.end()) {
    auto target = it->second.lock();
    if (last) focus_.erase(id);
    // A holder that is gone or removed still keeps the phase from the objects under the point.
    if (target && !target->removed()) deliver(target, event);
  } else {
    for (const auto& target : targetsAt({x, y})) {
      // An earlier listener may have removed this target; the list still keeps it alive.
      if (target->removed()) continue;
      if (deliver(target, event)) break;
    }
  }
  if (last) {
    // Runs after the listeners, so a focus set during the last phase does not outlast the touch.
    starts_.erase(id);
    focus_.erase(id);
  }
}

}  // namespace platform
