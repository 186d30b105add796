#include "presets/animpresets.hpp"

namespace book {

Animpresets::Animpresets(platform::Runtime& runtime, Gal& gal, platform::Log& log)
    : runtime_(runtime), gal_(gal), log_(log) {}

std::string Animpresets::tagOf(const std::optional<std::string>& tag,
                               const platform::ObjectPtr& obj) const {
  if (tag) return *tag;
  return obj ? obj->name : std::string();
}

void Animpresets::create(const TweenRequest& request) {
  if (!request.obj) return;
  std::string tag =
      request.autoTag ? "auto" + std::to_string(++autoCount_) : tagOf(request.tag, request.obj);
  platform::TweenParams params;
  auto target = [&params](platform::Prop prop, const std::optional<double>& value) {
    if (value) params.to.emplace_back(prop, *value);
  };
  target(platform::Prop::X, request.x);
  target(platform::Prop::Y, request.y);
  target(platform::Prop::Alpha, request.alpha);
  target(platform::Prop::Rotation, request.rotation);
  target(platform::Prop::XScale, request.scale ? request.scale : request.xScale);
  target(platform::Prop::YScale, request.scale ? request.scale : request.yScale);
  params.time = request.time.value_or(1) * 1000;
  params.delay = request.delay.value_or(0) * 1000;
  params.easing = platform::easingByName(request.ease);
  if (request.onComplete) {
    params.onComplete = [this, tag,
                         onComplete = request.onComplete](const platform::ObjectPtr& obj) {
      gal_.unstashTransition(tag);
      onComplete(obj);
    };
  }
  gal_.stashTransition(tag, runtime_.tweens.to(request.obj, std::move(params)));
}

void Animpresets::pause(const TagRequest& request) {
  if (auto tween = gal_.transition(tagOf(request.tag, request.obj))) runtime_.tweens.pause(tween);
}

void Animpresets::cancel(const TagRequest& request) {
  gal_.cancelTransition(tagOf(request.tag, request.obj));
}

}  // namespace book
