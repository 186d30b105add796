/*
 * Poses a skeleton from an animation's keyed timelines at a given moment. applyAnimation maps the
 * running time into the animation, then for each timeline finds the key in force, eases towards
 * the next one and writes the result to a bone, a slot or the draw order. Bone and colour values
 * are blended from whatever the skeleton holds, so several animations can be layered by calling it
 * repeatedly. For that to give the same pose every frame, resetKeyedToSetup has to run for all of
 * the layered animations before the first is applied.
 */
#include "platform/skeleton/animation_apply.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

double lerp(double from, double to, double t) {
  return from + (to - from) * t;
}

// The shortest way round from one angle to another, in degrees.
double angleDelta(double from, double to) {
  // fmod keeps the sign of the difference, so the result lies between -360 and 360 and one
  // correction is enough. From 350 to 10 the difference is -340, which becomes a turn of +20.
  double delta = std::fmod(to - from, 360.0);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  return delta;
}

// The index of the last key at or before `time`; -1 before the first.
template <typename Key>
int keyAt(const std::vector<Key>& keys, double time) {
  // The keys must be sorted by time. Of several keys at the same time the last one wins: with keys
  // at 0, 1, 1 and 2, time 1 gives index 2.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](double t, const Key& key) { return t < key.time; });
  return static_cast<int>(after - keys.begin()) - 1;
}

// The fraction of the way from key i to key i + 1 at `time`, along key i's curve.
template <typename Key>
double progress(const std::vector<Key>& keys, int i, double time) {
  // Key i + 1 must exist; callers check this first, and hold the last key's value when it doesn't.
  const Key& from = keys[static_cast<std::size_t>(i)];
  const Key& to = keys[static_cast<std::size_t>(i) + 1];
  double span = to.time - from.time;
  return from.curve.apply(span <= 0 ? 1 : (time - from.time) / span);
}

// The value a bone timeline adds to the setup pose when nothing is keyed yet.
double restValue(BoneTimeline::Type type) {
  // Scale keys multiply the setup scale in applyBone, so their neutral value is 1; the other types
  // are added to the setup value.
  return type == BoneTimeline::Type::Scale ? 1 : 0;
}

// Both values of a bone timeline at `time`; the rest values before the first key.
void boneValues(const BoneTimeline& timeline, double time, double& x, double& y) {
  int i = keyAt(timeline.keys, time);
  if (i < 0) {
    x = y = restValue(timeline.type);
    return;
  }
  const BoneKey& key = timeline.keys[static_cast<std::size_t>(i)];
  x = key.x;
  y = key.y;
  if (static_cast<std::size_t>(i) + 1 < timeline.keys.size()) {
    const BoneKey& next = timeline.keys[static_cast<std::size_t>(i) + 1];
    double t = progress(timeline.keys, i, time);
    // Rotation goes the short way between keys: halfway from 350 to 10 gives 360, where a plain
    // lerp would swing back through 180.
    x = timeline.type == BoneTimeline::Type::Rotate ? key.x + angleDelta(key.x, next.x) * t
                                                    : lerp(key.x, next.x, t);
    y = lerp(key.y, next.y, t);
  }
}

// The turn from `from` to `to` that a blend takes: the shortest, unless the mix turned the
// other way last frame and the two have only passed half a turn apart since.
double mixTurn(double from, double to, double* last) {
  double delta = angleDelta(from, to);
  if (!last) return delta;
  // If the last turn was 170 and the poses are now 190 apart, angleDelta reports -170. The jump of
  // 340 shows that the short way has changed sides, so 360 is added and the blend goes on at 190
  // instead of snapping round. NaN marks the first frame, which has no direction to keep.
  if (!std::isnan(*last) && std::abs(delta - *last) > 180) delta += *last > delta ? 360 : -360;
  *last = delta;
  return delta;
}

void applyBone(const BoneTimeline& timeline, Bone& bone, double time, double alpha,
               double* lastTurn) {
  double x = 0, y = 0;
  boneValues(timeline, time, x, y);
  const BoneData& setup = *bone.data;
  switch (timeline.type) {
    case BoneTimeline::Type::Rotate: {
      double target = setup.rotation + x;
      // At full weight the current rotation doesn't matter, so no turn is worked out and lastTurn
      // stays as it was.
      if (alpha >= 1) {
        bone.rotation = target;
      } else {
        bone.rotation += mixTurn(bone.rotation, target, lastTurn) * alpha;
      }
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
    case BoneTimeline::Type::Shear:
      bone.shearX = lerp(bone.shearX, setup.shearX + x, alpha);
      bone.shearY = lerp(bone.shearY, setup.shearY + y, alpha);
      break;
  }
}

void applyColor(const ColorTimeline& timeline, Slot& slot, double time, double alpha) {
  int i = keyAt(timeline.keys, time);
  Color c = i < 0 ? slot.data->color : timeline.keys[static_cast<std::size_t>(i)].color;
  if (i >= 0 && static_cast<std::size_t>(i) + 1 < timeline.keys.size()) {
    const Color& next = timeline.keys[static_cast<std::size_t>(i) + 1].color;
    double t = progress(timeline.keys, i, time);
    c = {lerp(c.r, next.r, t), lerp(c.g, next.g, t), lerp(c.b, next.b, t), lerp(c.a, next.a, t)};
  }
  Color& out = slot.color;
  out = {lerp(out.r, c.r, alpha), lerp(out.g, c.g, alpha), lerp(out.b, c.b, alpha),
         lerp(out.a, c.a, alpha)};
}

void setupDrawOrder(Skeleton& skeleton) {
  skeleton.drawOrder.clear();
  for (std::size_t s = 0; s < skeleton.slots.size(); ++s)
    skeleton.drawOrder.push_back(static_cast<int>(s));
}

void applyDrawOrder(const std::vector<DrawOrderKey>& keys, Skeleton& skeleton, double time) {
  // Without draw order keys the skeleton's order is left alone, so one set by an animation applied
  // earlier survives.
  if (keys.empty()) return;
  int i = keyAt(keys, time);
  const std::vector<int>* order = i < 0 ? nullptr : &keys[static_cast<std::size_t>(i)].order;
  // A key with an empty order stands for the setup order, as does a time before the first key.
  if (order && !order->empty()) {
    skeleton.drawOrder = *order;
    return;
  }
  setupDrawOrder(skeleton);
}

}  // namespace

double animationTime(const Animation& animation, double time, bool loop) {
  double duration = animation.duration;
  if (loop && duration > 0 && time > 0) {
    // With a duration of 2, time 5 gives 1, while time 4 gives a remainder of 0 and is taken as 2,
    // so the end pose is shown before the loop restarts.
    double within = std::fmod(time, duration);
    return within > 0 ? within : duration;
  }
  return std::clamp(time, 0.0, duration);
}

void applyAnimation(const Animation& animation, Skeleton& skeleton, double time, bool loop,
                    double alpha, MixTurns* turns) {
  time = animationTime(animation, time, loop);
  // Only entries that are new get NaN; on later frames of the mix the size already fits and the
  // stored turns are kept.
  if (turns) turns->last.resize(animation.bones.size(), std::numeric_limits<double>::quiet_NaN());
  for (std::size_t i = 0; i < animation.bones.size(); ++i) {
    const BoneTimeline& timeline = animation.bones[i];
    applyBone(timeline, skeleton.bones[static_cast<std::size_t>(timeline.bone)], time, alpha,
              turns ? &turns->last[i] : nullptr);
  }
  for (const auto& timeline : animation.colors)
    applyColor(timeline, skeleton.slots[static_cast<std::size_t>(timeline.slot)], time, alpha);
  for (const auto& timeline : animation.attachments) {
    int i = keyAt(timeline.keys, time);
    Slot& slot = skeleton.slots[static_cast<std::size_t>(timeline.slot)];
    const std::string& name =
        i < 0 ? slot.data->attachment : timeline.keys[static_cast<std::size_t>(i)].name;
    // The name is looked up on every call, so a skin chosen since the last frame takes effect
    // here.
    slot.attachment = skeleton.attachmentFor(timeline.slot, name);
  }
  applyDrawOrder(animation.drawOrder, skeleton, time);
}

// Without this step a partial blend would build up: from 0 towards 10 at alpha 0.5 it would give
// 5, then 7.5 on the next frame, instead of 5 each time.
void resetKeyedToSetup(const Animation& animation, Skeleton& skeleton) {
  for (const auto& timeline : animation.bones) {
    Bone& bone = skeleton.bones[static_cast<std::size_t>(timeline.bone)];
    const BoneData& setup = *bone.data;
    switch (timeline.type) {
      case BoneTimeline::Type::Rotate:
        bone.rotation = setup.rotation;
        break;
      case BoneTimeline::Type::Translate:
        bone.x = setup.x;
        bone.y = setup.y;
        break;
      case BoneTimeline::Type::Scale:
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
        break;
      case BoneTimeline::Type::Shear:
        bone.shearX = setup.shearX;
        bone.shearY = setup.shearY;
        break;
    }
  }
  for (const auto& timeline : animation.colors) {
    Slot& slot = skeleton.slots[static_cast<std::size_t>(timeline.slot)];
    slot.color = slot.data->color;
  }
  for (const auto& timeline : animation.attachments) {
    Slot& slot = skeleton.slots[static_cast<std::size_t>(timeline.slot)];
    slot.attachment = skeleton.attachmentFor(timeline.slot, slot.data->attachment);
  }
  // Matches applyDrawOrder, which also touches the order only when the animation has keys for it.
  if (!animation.drawOrder.empty()) setupDrawOrder(skeleton);
}

}  // namespace platform
