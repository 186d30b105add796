#include "framework/spinetrigger.hpp"

namespace book {

std::shared_ptr<SkeletonObject> Spinetrigger::create(const StageRecord& record,
                                                     const platform::GroupPtr& layer,
                                                     const platform::GroupPtr& holder) {
  auto skeleton = std::make_shared<SkeletonObject>();
  skeleton->name = record.name.value_or("");
  holder->name = skeleton->name;
  holder->x = record.x.value_or(0);
  holder->y = record.y.value_or(0);
  holder->xScale = record.scale.value_or(record.xScale.value_or(1));
  holder->yScale = record.scale.value_or(record.yScale.value_or(1));
  if (record.rotate) holder->rotation = *record.rotate;
  if (layer) layer->insert(holder);
  return skeleton;
}

void Spinetrigger::dispose(const std::map<std::string, platform::ObjectPtr>& registry) {
  for (const auto& [name, object] : registry) {
    if (!object) continue;
    if (auto& spine = fields(*object).spine) spine->animationIsPlaying = false;
  }
}

}  // namespace book
