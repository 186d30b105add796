#include "platform/runner/on_screen.hpp"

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

bool onScreen(const DisplayObject& object, const Stage& stage) {
  Bounds box = object.contentBounds();
  return !box.empty() && box.xMin <= stage.contentWidth && box.xMax >= 0 &&
         box.yMin <= stage.contentHeight && box.yMax >= 0;
}

// Visits every object on screen that touches can reach, in the touch dispatcher's order;
// stops when `visit` returns true.
bool visitReachable(const ObjectPtr& object, const Stage& stage,
                    const std::function<bool(const ObjectPtr&)>& visit) {
  if (!takesTouches(*object)) return false;
  auto* group = dynamic_cast<const Group*>(object.get());
  if (group && shownToTouches(*object)) {
    const auto& children = group->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (visitReachable(*it, stage, visit)) return true;
  }
  return onScreen(*object, stage) && visit(object);
}

}  // namespace

ObjectPtr findOnScreen(const Stage& stage, const std::string& name) {
  ObjectPtr found;
  visitReachable(stage.root, stage, [&](const ObjectPtr& object) {
    if (object->name == name) found = object;
    return found != nullptr;
  });
  return found;
}

std::vector<Touchable> touchables(const Platform& platform) {
  const Stage& stage = platform.stage;
  const DeviceInfo& device = platform.system->deviceInfo();
  Letterbox box = Letterbox::fit(stage.contentWidth, stage.contentHeight, device.pixelWidth,
                                 device.pixelHeight);
  std::vector<Touchable> out;
  visitReachable(stage.root, stage, [&](const ObjectPtr& object) {
    if (!object->hasTouchListener()) return false;
    Bounds bounds = object->contentBounds();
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
  });
  return out;
}

}  // namespace platform
