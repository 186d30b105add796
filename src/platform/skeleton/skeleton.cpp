#include "platform/skeleton/skeleton.hpp"

#include <cmath>
#include <numbers>
#include <set>

namespace platform {

namespace {

constexpr double kRadians = std::numbers::pi / 180;
constexpr double kDegrees = 180 / std::numbers::pi;
const Matrix kFlipY = Matrix::scale(1, -1);

Matrix boneLocal(const Bone& bone) {
  double rx = (bone.rotation + bone.shearX) * kRadians;
  double ry = (bone.rotation + 90 + bone.shearY) * kRadians;
  return {std::cos(rx) * bone.scaleX,
          std::sin(rx) * bone.scaleX,
          std::cos(ry) * bone.scaleY,
          std::sin(ry) * bone.scaleY,
          bone.x,
          bone.y};
}

Matrix attachmentLocal(const RegionAttachment& region) {
  return Matrix::translate(region.x, region.y) * Matrix::rotate(region.rotation) *
         Matrix::scale(region.scaleX, region.scaleY);
}

// Places an image so that its frame is `m`: position, turn and scale from the matrix, and
// what a turn and a scale cannot show (a shear) as corner offsets.
void placeByMatrix(Image& image, const Matrix& m) {
  image.x = m.tx;
  image.y = m.ty;
  double sx = std::hypot(m.a, m.b);
  if (sx < 1e-12) {
    image.xScale = image.yScale = 0;
    return;
  }
  double angle = std::atan2(m.b, m.a);
  double cos = std::cos(angle), sin = std::sin(angle);
  double shear = (cos * m.c + sin * m.d) / sx;
  image.rotation = angle * kDegrees;
  image.xScale = sx;
  image.yScale = -sin * m.c + cos * m.d;
  double h = std::abs(image.height()) / 2;
  double dx = std::abs(shear) < 1e-9 ? 0 : shear * h;
  image.corners = {-dx, 0, dx, 0, dx, 0, -dx, 0};
}

}  // namespace

void Bone::setToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
  shearX = data->shearX;
  shearY = data->shearY;
}

Skeleton::Skeleton(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {
  for (const auto& bone : data_->bones) bones.push_back({.data = &bone, .parent = bone.parent});
  for (const auto& slot : data_->slots) slots.push_back({.data = &slot});
  skin_ = data_->findSkin("default");
  setToSetupPose();
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (auto& bone : bones) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  drawOrder.clear();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Slot& slot = slots[i];
    slot.color = slot.data->color;
    slot.attachment = attachmentFor(static_cast<int>(i), slot.data->attachment);
    drawOrder.push_back(static_cast<int>(i));
  }
}

void Skeleton::updateWorldTransform() {
  Matrix flip = Matrix::scale(flipX ? -1 : 1, flipY ? -1 : 1);
  for (int index : data_->boneOrder) {
    Bone& bone = bones[static_cast<std::size_t>(index)];
    Matrix parent = bone.parent < 0 ? flip : bones[static_cast<std::size_t>(bone.parent)].world;
    bone.world = parent * boneLocal(bone);
  }
  placeImages();
  drawBones();
}

Bone* Skeleton::findBone(const std::string& name) {
  int index = data_->findBone(name);
  return index < 0 ? nullptr : &bones[static_cast<std::size_t>(index)];
}

Slot* Skeleton::findSlot(const std::string& name) {
  int index = data_->findSlot(name);
  return index < 0 ? nullptr : &slots[static_cast<std::size_t>(index)];
}

bool Skeleton::setSkin(const std::string& name) {
  const Skin* skin = data_->findSkin(name);
  if (!skin) return false;
  skin_ = skin;
  return true;
}

const RegionAttachment* Skeleton::attachmentFor(int slot, const std::string& name) const {
  if (name.empty()) return nullptr;
  if (skin_)
    if (const auto* found = skin_->find(slot, name)) return found;
  const Skin* fallback = data_->findSkin("default");
  return fallback ? fallback->find(slot, name) : nullptr;
}

bool Skeleton::setAttachment(const std::string& slot, const std::string& attachment) {
  int index = data_->findSlot(slot);
  if (index < 0) return false;
  slots[static_cast<std::size_t>(index)].attachment = attachmentFor(index, attachment);
  return true;
}

std::shared_ptr<Image> Skeleton::imageFor(const RegionAttachment& attachment) {
  auto it = images_.find(&attachment);
  if (it != images_.end()) return it->second;
  std::shared_ptr<Image> image =
      imageHook ? imageHook(attachment.image, attachment.width, attachment.height) : nullptr;
  images_[&attachment] = image;
  return image;
}

void Skeleton::placeImages() {
  std::size_t position = 0;
  std::set<const Image*> shown;
  for (int index : drawOrder) {
    const Slot& slot = slots[static_cast<std::size_t>(index)];
    if (!slot.attachment) continue;
    auto image = imageFor(*slot.attachment);
    if (!image) continue;
    const Bone& bone = bones[static_cast<std::size_t>(slot.data->bone)];
    placeByMatrix(*image, kFlipY * bone.world * attachmentLocal(*slot.attachment) * kFlipY);
    const Color& tint = slot.attachment->color;
    image->fill = Paint::solid({color.r * slot.color.r * tint.r, color.g * slot.color.g * tint.g,
                                color.b * slot.color.b * tint.b, 1});
    image->alpha = color.a * slot.color.a * tint.a;
    image->isVisible = true;
    if (position >= group_->numChildren() || group_->children()[position] != image)
      group_->insert(position, image);
    ++position;
    shown.insert(image.get());
  }
  for (const auto& [attachment, image] : images_)
    if (image && !shown.count(image.get())) image->isVisible = false;
}

void Skeleton::drawBones() {
  if (!debugBones) {
    for (const auto& line : boneLines_) line->isVisible = false;
    return;
  }
  while (boneLines_.size() < bones.size()) {
    auto line = std::make_shared<Polyline>(std::vector<Point>{});
    line->stroke = Paint::solid({1, 0.2, 0.2, 1});
    line->strokeWidth = 2;
    boneLines_.push_back(line);
  }
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const Bone& bone = bones[i];
    Matrix m = kFlipY * bone.world;
    auto& line = boneLines_[i];
    line->points = {m.apply({0, 0}), m.apply({bone.data->length, 0})};
    line->isVisible = true;
    group_->insert(line);  // lines stay above the images
  }
}

}  // namespace platform
