#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/geometry.hpp"
#include "platform/display/image.hpp"
#include "platform/display/object.hpp"
#include "platform/display/shapes.hpp"
#include "platform/skeleton/skeleton_data.hpp"

namespace platform {

struct Bone {
  const BoneData* data = nullptr;
  int parent = -1;
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  Matrix world;  // bone frame to skeleton frame, y up

  void setToSetupPose();
};

struct Slot {
  const SlotData* data = nullptr;
  Color color;
  const RegionAttachment* attachment = nullptr;
};

// Makes the image for a region attachment: its image name and its size.
using ImageHook =
    std::function<std::shared_ptr<Image>(const std::string& image, double width, double height)>;

// A posed instance of skeleton data with a display group of its own. Each region attachment
// on show is an image from the image hook, placed, scaled, turned and tinted by
// updateWorldTransform; y points up in the skeleton and down in the group.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<SkeletonData> data);

  SkeletonData& data() { return *data_; }
  const SkeletonData& data() const { return *data_; }
  const GroupPtr& group() const { return group_; }

  std::vector<Bone> bones;
  std::vector<Slot> slots;
  std::vector<int> drawOrder;  // slot indices back to front
  bool flipX = false, flipY = false;
  bool debugBones = false;  // draws every bone as a line from its origin along its length
  Color color;              // multiplies every slot's colour
  ImageHook imageHook;

  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  void updateWorldTransform();

  Bone* findBone(const std::string& name);
  Slot* findSlot(const std::string& name);
  // The skin asked for first, then the default skin; an unknown skin name is refused.
  bool setSkin(const std::string& name);
  const RegionAttachment* attachmentFor(int slot, const std::string& name) const;
  // Shows the named attachment on the slot; a name no skin holds, "" among them, empties it.
  // False when the slot is unknown.
  bool setAttachment(const std::string& slot, const std::string& attachment);

 private:
  std::shared_ptr<SkeletonData> data_;
  const Skin* skin_ = nullptr;
  GroupPtr group_ = std::make_shared<Group>();
  std::map<const RegionAttachment*, std::shared_ptr<Image>> images_;
  std::vector<std::shared_ptr<Polyline>> boneLines_;

  std::shared_ptr<Image> imageFor(const RegionAttachment& attachment);
  void placeImages();
  void drawBones();
};

}  // namespace platform
