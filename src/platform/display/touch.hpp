#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/runtime/faults.hpp"

namespace platform {

// The hit rule. An object that is invisible or fully transparent takes touches only when it is
// hit-testable; a group passes touches on to its children only while it is shown (a hidden,
// hit-testable group takes them itself and nothing inside it does).
bool shownToTouches(const DisplayObject& object);
bool takesTouches(const DisplayObject& object);

// Delivers touches to the display tree: front to back over the objects under the point,
// each object's listeners in turn, until one consumes it. An object that holds the focus
// of a touch receives all its later phases alone. A listener that throws is named through
// `faults` and counts as not consuming the touch.
class TouchDispatcher {
 public:
  explicit TouchDispatcher(GroupPtr root, Faults faults = Faults())
      : root_(std::move(root)), faults_(faults) {}

  void touch(TouchPhase phase, double x, double y, int id = 0);
  // Gives `object` every later phase of touch `id`; a null object releases it.
  void setFocus(const ObjectPtr& object, int id = 0);
  ObjectPtr focus(int id = 0) const;

  // The objects with touch listeners under a content point, front to back.
  std::vector<ObjectPtr> targetsAt(Point content) const;

 private:
  bool deliver(const ObjectPtr& target, TouchEvent& event) const;

  GroupPtr root_;
  Faults faults_;
  std::map<int, std::weak_ptr<DisplayObject>> focus_;
  std::map<int, Point> starts_;
};

}  // namespace platform
