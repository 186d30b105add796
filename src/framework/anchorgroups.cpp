/*
 * Changes an object's anchor and shifts its position by the matching share of its size, so that it
 * stays in place; a group without child anchoring is centred on its content first.
 */
#include "framework/anchorgroups.hpp"

#include "framework/object_fields.hpp"

namespace book {

namespace {

// Turns on children anchoring at the centre of the content, keeping the content in place.
void centre(platform::Group& group) {
  platform::Bounds content = group.contentBounds();
  auto& own = fields(group);
  own.xOrig = content.centerX();
  own.yOrig = content.centerY();
  platform::Bounds box = group.childrenBounds();
  // Worked out while the old anchor still holds; afterwards the same box would give another point.
  platform::Point centre = group.localTransform().apply({box.centerX(), box.centerY()});
  group.x = centre.x;
  group.y = centre.y;
  group.anchorX = 0.5;
  group.anchorY = 0.5;
  group.anchorChildren = true;
}

}  // namespace

void Anchorgroups::create(const platform::ObjectPtr& target, std::optional<double> ax,
                          std::optional<double> ay) {
  if (!target) return;
  if (target->name.empty()) target->name = "nameless";
  double toX = ax.value_or(0.5), toY = ay.value_or(0.5);
  auto* group = dynamic_cast<platform::Group*>(target.get());
  bool unanchoredGroup = group && !group->anchorChildren;
  double fromX = unanchoredGroup ? 0.5 : target->anchorX;
  double fromY = unanchoredGroup ? 0.5 : target->anchorY;
  double w = target->width(), h = target->height();
  if (w <= 0 || h <= 0) return;
  // Going from anchor 0.5 to 0 at width 200 gives 200 * (0 - 0.5) = -100. The shift is added after
  // centre, which overwrites x and y.
  double dx = w * (toX - fromX), dy = h * (toY - fromY);
  if (unanchoredGroup) centre(*group);
  target->x += dx;
  target->y += dy;
  target->anchorX = toX;
  target->anchorY = toY;
}

}  // namespace book
