#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/display/object.hpp"

namespace platform {

// The hit rule: whether touches can reach an object (a group: anything inside it). An
// invisible or fully transparent group hides its whole subtree; an invisible or transparent
// leaf takes touches only when it is hit-testable.
bool takesTouches(const DisplayObject& object);

// Delivers touches to the display tree: front to back over the objects under the point,
// each object's listeners in turn, until one consumes it. An object that holds the focus
// of a touch receives all its later phases alone.
class TouchDispatcher {
 public:
  explicit TouchDispatcher(GroupPtr root) : root_(std::move(root)) {}

  void touch(TouchPhase phase, double x, double y, int id = 0);
  // Gives `object` every later phase of touch `id`; a null object releases it.
  void setFocus(const ObjectPtr& object, int id = 0);
  ObjectPtr focus(int id = 0) const;

  // The objects with touch listeners under a content point, front to back.
  std::vector<ObjectPtr> targetsAt(Point content) const;

 private:
  GroupPtr root_;
  std::map<int, std::weak_ptr<DisplayObject>> focus_;
  std::map<int, Point> starts_;
};

}  // namespace platform
