/*
 * Finds parts of loaded skeleton data by name, giving an index for bones and slots and a pointer
 * for the rest, with -1 or null for an unknown name.
 */
#include "platform/skeleton/skeleton_data.hpp"

namespace platform {

namespace {

template <typename T>
int indexByName(const std::vector<T>& items, const std::string& name) {
  // The first match wins when two items share a name.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].name == name) return static_cast<int>(i);
  return -1;
}

template <typename T>
const T* findByName(const std::vector<T>& items, const std::string& name) {
  int index = indexByName(items, name);
  // The pointer reaches into the vector's own storage, so it holds only until that vector grows or
  // is destroyed.
  return index < 0 ? nullptr : &items[static_cast<std::size_t>(index)];
}

}  // namespace

const RegionAttachment* Skin::find(int slot, const std::string& attachment) const {
  auto it = attachments.find({slot, attachment});
  return it == attachments.end() ? nullptr : &it->second;
}

int SkeletonData::findBone(const std::string& name) const {
  return indexByName(bones, name);
}

int SkeletonData::findSlot(const std::string& name) const {
  return indexByName(slots, name);
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
  return findByName(skins, name);
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
  return findByName(animations, name);
}

const EventData* SkeletonData::findEvent(const std::string& name) const {
  return findByName(events, name);
}

}  // namespace platform
