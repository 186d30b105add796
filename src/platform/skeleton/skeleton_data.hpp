#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/paint.hpp"
#include "platform/skeleton/curve.hpp"

namespace platform {

// What a bone takes of its parent's transform: all of it, only its position, all but its
// rotation and reflection, all but its scale, or all but its scale and reflection.
enum class TransformMode {
  Normal,
  OnlyTranslation,
  NoRotationOrReflection,
  NoScale,
  NoScaleOrReflection
};

// The setup pose of a bone. Angles in degrees, y pointing up as in the exported files.
struct BoneData {
  std::string name;
  int parent = -1;  // index into SkeletonData::bones; -1 for a root
  double length = 0;
  double x = 0, y = 0, rotation = 0;
  double scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  TransformMode transformMode = TransformMode::Normal;
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color color;
  std::string attachment;  // shown in the setup pose; "" for none
};

// An image placed on a slot's bone.
struct RegionAttachment {
  std::string name;   // the name the skin knows it by
  std::string image;  // the image it is drawn with
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  double width = 0, height = 0;
  Color color;
};

struct Skin {
  std::string name;
  std::map<std::pair<int, std::string>, RegionAttachment> attachments;  // (slot, name)
  const RegionAttachment* find(int slot, const std::string& attachment) const;
};

struct EventData {
  std::string name;
  int intValue = 0;
  double floatValue = 0;
  std::string stringValue;
};

// An event as an animation fires it: the event's defaults with the key's own values.
struct SkeletonEvent {
  std::string name;
  double time = 0;
  int intValue = 0;
  double floatValue = 0;
  std::string stringValue;
};

struct BoneKey {
  double time = 0;
  double x = 0, y = 0;  // rotate keys use x for the angle
  Curve curve;
};

struct BoneTimeline {
  enum class Type { Rotate, Translate, Scale, Shear };
  Type type = Type::Rotate;
  int bone = 0;
  std::vector<BoneKey> keys;
};

struct ColorKey {
  double time = 0;
  Color color;
  Curve curve;
};

struct ColorTimeline {
  int slot = 0;
  std::vector<ColorKey> keys;
};

struct AttachmentKey {
  double time = 0;
  std::string name;  // "" empties the slot
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
};

struct DrawOrderKey {
  double time = 0;
  std::vector<int> order;  // slot indices back to front; empty: the setup order
};

struct Animation {
  std::string name;
  double duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<ColorTimeline> colors;
  std::vector<AttachmentTimeline> attachments;
  std::vector<DrawOrderKey> drawOrder;
  std::vector<SkeletonEvent> events;  // in time order
};

// Everything a skeleton file holds that this runtime plays.
struct SkeletonData {
  std::vector<BoneData> bones;
  std::vector<int> boneOrder;  // bone indices, every parent before its children
  std::vector<SlotData> slots;
  std::vector<Skin> skins;
  std::vector<EventData> events;
  std::vector<Animation> animations;

  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;
  const Skin* findSkin(const std::string& name) const;
  const Animation* findAnimation(const std::string& name) const;
  const EventData* findEvent(const std::string& name) const;
};

}  // namespace platform
