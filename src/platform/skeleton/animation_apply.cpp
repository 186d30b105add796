#include "platform/skeleton/animation_apply.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double lerp(double from, double to, double t) {
  return from + (to - from) * t;
}

// The shortest way round from one angle to another, in degrees.
double angleDelta(double from, double to) {
  double delta = std::fmod(to - from, 360.0);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  return delta;
}

// The index of the last key at or before `time`; -1 before the first.
template <typename Key>
int keyAt(const std::vector<Key>& keys, double time) {
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](double t, const Key& key) { return t < key.time; });
  return static_cast<int>(after - keys.begin()) - 1;
}

// The fraction of the way from key i to key i + 1 at `time`, along key i's curve.
template <typename Key>
double progress(const std::vector<Key>& keys, int i, double time) {
  const Key& from = keys[static_cast<std::size_t>(i)];
  const Key& to = keys[static_cast<std::size_t>(i) + 1];
  double span = to.time - from.time;
  return from.curve.apply(span <= 0 ? 1 : (time - from.time) / span);
}

// Both values of a bone timeline at `time`; false before the first key.
bool boneValues(const BoneTimeline& timeline, double time, double& x, double& y) {
  int i = keyAt(timeline.keys, time);
  if (i < 0) return false;
  const BoneKey& key = timeline.keys[static_cast<std::size_t>(i)];
  x = key.x;
  y = key.y;
  if (static_cast<std::size_t>(i) + 1 < timeline.keys.size()) {
    const BoneKey& next = timeline.keys[static_cast<std::size_t>(i) + 1];
    double t = progress(timeline.keys, i, time);
    x = timeline.type == BoneTimeline::Type::Rotate ? key.x + angleDelta(key.x, next.x) * t
                                                    : lerp(key.x, next.x, t);
    y = lerp(key.y, next.y, t);
  }
  return true;
}

void applyBone(const BoneTimeline& timeline, Bone& bone, double time, double alpha) {
  double x = 0, y = 0;
  if (!boneValues(timeline, time, x, y)) return;
  const BoneData& setup = *bone.data;
  switch (timeline.type) {
    case BoneTimeline::Type::Rotate: {
      double target = setup.rotation + x;
      bone.rotation += angleDelta(bone.rotation, target) * alpha;
      break;
    }
    case BoneTimeline::Type::Translate:
      bone.x = lerp(bone.x, setup.x + x, alpha);
      bone.y = lerp(bone.y, setup.y + y, alpha);
      break;
    case BoneTimeline::Type::Scale:
      bone.scaleX = lerp(bone.scaleX, setup.scaleX * x, alpha);
      bone.scaleY = lerp(bone.scaleY, setup.scaleY * y, alpha);
      break;
  }
}

void applyColor(const ColorTimeline& timeline, Slot& slot, double time, double alpha) {
  int i = keyAt(timeline.keys, time);
  if (i < 0) return;
  Color c = timeline.keys[static_cast<std::size_t>(i)].color;
  if (static_cast<std::size_t>(i) + 1 < timeline.keys.size()) {
    const Color& next = timeline.keys[static_cast<std::size_t>(i) + 1].color;
    double t = progress(timeline.keys, i, time);
    c = {lerp(c.r, next.r, t), lerp(c.g, next.g, t), lerp(c.b, next.b, t), lerp(c.a, next.a, t)};
  }
  Color& out = slot.color;
  out = {lerp(out.r, c.r, alpha), lerp(out.g, c.g, alpha), lerp(out.b, c.b, alpha),
         lerp(out.a, c.a, alpha)};
}

void applyDrawOrder(const std::vector<DrawOrderKey>& keys, Skeleton& skeleton, double time) {
  int i = keyAt(keys, time);
  if (i < 0) return;
  const auto& order = keys[static_cast<std::size_t>(i)].order;
  if (!order.empty()) {
    skeleton.drawOrder = order;
    return;
  }
  skeleton.drawOrder.clear();
  for (std::size_t s = 0; s < skeleton.slots.size(); ++s)
    skeleton.drawOrder.push_back(static_cast<int>(s));
}

}  // namespace

void applyAnimation(const Animation& animation, Skeleton& skeleton, double time, bool loop,
                    double alpha) {
  double duration = animation.duration;
  if (loop && duration > 0) time = std::fmod(time, duration);
  time = std::clamp(time, 0.0, duration);
  for (const auto& timeline : animation.bones)
    applyBone(timeline, skeleton.bones[static_cast<std::size_t>(timeline.bone)], time, alpha);
  for (const auto& timeline : animation.colors)
    applyColor(timeline, skeleton.slots[static_cast<std::size_t>(timeline.slot)], time, alpha);
  for (const auto& timeline : animation.attachments) {
    int i = keyAt(timeline.keys, time);
    if (i < 0) continue;
    Slot& slot = skeleton.slots[static_cast<std::size_t>(timeline.slot)];
    slot.attachment =
        skeleton.attachmentFor(timeline.slot, timeline.keys[static_cast<std::size_t>(i)].name);
  }
  applyDrawOrder(animation.drawOrder, skeleton, time);
}

}  // namespace platform
