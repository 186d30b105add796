#include "platform/runner/on_screen.hpp"

#include <algorithm>
#include <functional>

#include "platform/display/touch.hpp"
#include "platform/render/letterbox.hpp"
#include "platform/system/system.hpp"

namespace platform {

namespace {

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Group:
      return "group";
    case Kind::Rect:
      return "rect";
    case Kind::Circle:
      return "circle";
    case Kind::Polyline:
      return "polyline";
    case Kind::Image:
      return "image";
    case Kind::Text:
      return "text";
    case Kind::Sprite:
      return "sprite";
    case Kind::Snapshot:
      return "snapshot";
    case Kind::Container:
      return "container";
  }
  return "object";
}

Bounds overlap(const Bounds& a, const Bounds& b) {
  if (a.empty() || b.empty()) return {};
  Bounds both;
  both.xMin = std::max(a.xMin, b.xMin);
  both.yMin = std::max(a.yMin, b.yMin);
  both.xMax = std::min(a.xMax, b.xMax);
  both.yMax = std::min(a.yMax, b.yMax);
  return both;
}

// Which objects a walk looks at (`wants`), and what it does with each of them and the part of
// it a tap can land on; `visit` returning true ends the walk.
struct Visitor {
  std::function<bool(const DisplayObject&)> wants;
  std::function<bool(const ObjectPtr&, const Bounds& part)> visit;
};

// Visits every object that touches can reach, in the touch dispatcher's order, with the part
// of it a tap can land on: within `clip` (the screen, and every clipping container above
// it), as the dispatcher admits a touch. Objects with no such part are passed over; only the
// objects the visitor wants have their part worked out, as a group's bounds take in all it
// holds.
bool visitReachable(const ObjectPtr& object, const Bounds& clip, const Visitor& visitor) {
  if (!takesTouches(*object)) return false;
  auto* group = dynamic_cast<const Group*>(object.get());
  if (group && shownToTouches(*object)) {
    // A container admits touches only within its own rectangle, whatever its children hold.
    Bounds inner = object->kind() == Kind::Container
                       ? overlap(object->contentTransform().map(object->localBounds()), clip)
                       : clip;
    const auto& children = group->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (visitReachable(*it, inner, visitor)) return true;
  }
  if (!visitor.wants(*object)) return false;
  Bounds part = overlap(object->contentBounds(), clip);
  return !part.empty() && visitor.visit(object, part);
}

Bounds screenOf(const Stage& stage) {
  Bounds screen;
  screen.add(Point{0, 0});
  screen.add(Point{stage.contentWidth, stage.contentHeight});
  return screen;
}

}  // namespace

ObjectPtr findOnScreen(const Stage& stage, const std::string& name, Bounds* part) {
  ObjectPtr found;
  visitReachable(stage.root, screenOf(stage),
                 {.wants = [&](const DisplayObject& object) { return object.name == name; },
                  .visit =
                      [&](const ObjectPtr& object, const Bounds& shown) {
                        found = object;
                        if (part) *part = shown;
                        return true;
                      }});
  return found;
}

std::vector<Touchable> touchables(const Platform& platform) {
  const Stage& stage = platform.stage;
  const DeviceInfo& device = platform.system->deviceInfo();
  Letterbox box = Letterbox::fit(stage.contentWidth, stage.contentHeight, device.pixelWidth,
                                 device.pixelHeight);
  std::vector<Touchable> out;
  auto listens = [](const DisplayObject& object) { return object.hasTouchListener(); };
  auto list = [&](const ObjectPtr& object, const Bounds& bounds) {
    out.push_back({.object = object,
                   .kind = kindName(object->kind()),
                   .x = bounds.centerX(),
                   .y = bounds.centerY(),
                   .width = bounds.width(),
                   .height = bounds.height(),
                   .pixelX = box.offsetX + bounds.centerX() * box.scale,
                   .pixelY = box.offsetY + bounds.centerY() * box.scale,
                   .pixelWidth = bounds.width() * box.scale,
                   .pixelHeight = bounds.height() * box.scale});
    return false;
  };
  visitReachable(stage.root, screenOf(stage), {.wants = listens, .visit = list});
  return out;
}

}  // namespace platform
