/*
 * Holds a skeleton's current pose and turns it into placed images. The pose lives in the bones,
 * slots and draw order, which start from the setup data and may then be changed by callers.
 * updateWorldTransform carries it to the screen: it computes each bone's world matrix from its
 * parent's, then places, tints and orders one image per filled slot, and finally draws the debug
 * lines. Changes to the pose therefore show only after the next updateWorldTransform. Images are
 * created on first use and kept, hidden while no slot shows them.
 */
#include "platform/skeleton/skeleton.hpp"

#include <cmath>
#include <numbers>
#include <set>

namespace platform {

namespace {

constexpr double kRadians = std::numbers::pi / 180;
constexpr double kDegrees = 180 / std::numbers::pi;
// Mirrors y between the skeleton's coordinates and those of the images.
const Matrix kFlipY = Matrix::scale(1, -1);

// The bone's x axis points along its rotation and its y axis a quarter turn further, each with its
// own shear and scale. A rotation of 90 at scale 1 without shear gives the axes (0, 1) and (-1,
// 0).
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

double cosDeg(double degrees) {
  return std::cos(degrees * kRadians);
}

double sinDeg(double degrees) {
  return std::sin(degrees * kRadians);
}

// The world frame of a bone that takes less than all of its parent's transform. `parent` is
// the parent's world frame, `flipX`/`flipY` the skeleton's reflection (±1), which such a bone
// takes as a whole whatever its parent does. Columns (a, b) and (c, d) are the bone's x and y
// axes in the skeleton frame.
Matrix partlyInherited(const Bone& bone, const Matrix& parent, double flipX, double flipY) {
  // The parent's frame as rows: x' = pa x + pb y, y' = pc x + pd y.
  double pa = parent.a, pb = parent.c, pc = parent.b, pd = parent.d;
  double a = 0, b = 0, c = 0, d = 0;  // the bone's frame as rows, before the reflection
  switch (bone.data->transformMode) {
    // updateWorldTransform handles Normal bones with a plain matrix product. For OnlyTranslation
    // the parent counts only in the origin computed at the end.
    case TransformMode::Normal:
    case TransformMode::OnlyTranslation: {
      a = cosDeg(bone.rotation + bone.shearX) * bone.scaleX;
      b = cosDeg(bone.rotation + 90 + bone.shearY) * bone.scaleY;
      c = sinDeg(bone.rotation + bone.shearX) * bone.scaleX;
      d = sinDeg(bone.rotation + 90 + bone.shearY) * bone.scaleY;
      break;
    }
    case TransformMode::NoRotationOrReflection: {
      // The parent's scale and shear without its turn: its x axis laid along its own
      // direction, its y axis square to it with the parent's area.
      double s = pa * pa + pc * pc, parentTurn = 0;
      if (s > 0.0001) {
        // The parent's area over its squared x length gives the factor for a square y axis. A
        // parent scaled 2 by 3 without a turn has s = 6 / 4 = 1.5, so pd becomes 2 * 1.5 = 3, its
        // y scale again.
        s = std::abs(pa * pd - pb * pc) / s;
        pa /= flipX;
        pc /= flipY;
        pb = pc * s;
        pd = pa * s;
        parentTurn = std::atan2(pc, pa) * kDegrees;
      } else {
        // An x axis scaled to almost nothing has no direction to read, so the turn comes from the
        // y axis.
        pa = pc = 0;
        parentTurn = 90 - std::atan2(pd, pb) * kDegrees;
      }
      double rx = bone.rotation + bone.shearX - parentTurn;
      double ry = bone.rotation + bone.shearY - parentTurn + 90;
      double la = cosDeg(rx) * bone.scaleX, lb = cosDeg(ry) * bone.scaleY;
      double lc = sinDeg(rx) * bone.scaleX, ld = sinDeg(ry) * bone.scaleY;
      a = pa * la - pb * lc;
      b = pa * lb - pb * ld;
      c = pc * la + pd * lc;
      d = pc * lb + pd * ld;
      break;
    }
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
      // The parent's turn of the bone's rotation, as a unit frame.
      double cos = cosDeg(bone.rotation), sin = sinDeg(bone.rotation);
      double za = (pa * cos + pb * sin) / flipX;
      double zc = (pc * cos + pd * sin) / flipY;
      double s = std::sqrt(za * za + zc * zc);
      // Brings the turned axis to length 1, which drops the parent's scale; an axis of nearly no
      // length is not divided by it.
      if (s > 0.00001) s = 1 / s;
      za *= s;
      zc *= s;
      s = std::sqrt(za * za + zc * zc);
      bool parentReflects = pa * pd - pb * pc < 0;
      bool skeletonReflects = (flipX < 0) != (flipY < 0);
      // NoScale keeps a reflection made by the parent bones, by pointing the y axis the other way.
      // The skeleton's own flip is already in the parent's frame and is put back on return, so it
      // must not count here.
      if (bone.data->transformMode == TransformMode::NoScale && parentReflects != skeletonReflects)
        s = -s;
      double r = std::numbers::pi / 2 + std::atan2(zc, za);
      double zb = std::cos(r) * s, zd = std::sin(r) * s;
      // The rotation is already in za and zc, leaving only shear and scale to apply.
      double la = cosDeg(bone.shearX) * bone.scaleX, lb = cosDeg(90 + bone.shearY) * bone.scaleY;
      double lc = sinDeg(bone.shearX) * bone.scaleX, ld = sinDeg(90 + bone.shearY) * bone.scaleY;
      a = za * la + zb * lc;
      b = za * lb + zb * ld;
      c = zc * la + zd * lc;
      d = zc * lb + zd * ld;
      break;
    }
  }
  // In every mode the bone's position follows the parent's full transform. That includes the
  // skeleton's flip, so only the axes are multiplied by it below.
  Point origin = parent.apply({bone.x, bone.y});
  return {a * flipX, c * flipY, b * flipX, d * flipY, origin.x, origin.y};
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
  // Leaves early because the shear below divides by this length; at zero scale the old rotation
  // and corners don't matter.
  if (sx < 1e-12) {
    image.xScale = image.yScale = 0;
    return;
  }
  double angle = std::atan2(m.b, m.a);
  double cos = std::cos(angle), sin = std::sin(angle);
  // The lean of the y axis along the x axis, in units of the x scale. Axes (2, 0) and (1, 3) give
  // sx = 2, shear 0.5 and yScale 3; an image 100 high then has its corners moved by 0.5 * 50 = 25.
  double shear = (cos * m.c + sin * m.d) / sx;
  image.rotation = angle * kDegrees;
  image.xScale = sx;
  // Comes out negative for a mirrored frame, so a reflection always ends up in the y scale.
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
  // Bones and slots point into the shared data, so its vectors must not be resized while this
  // skeleton exists.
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
  double sx = flipX ? -1 : 1, sy = flipY ? -1 : 1;
  Matrix flip = Matrix::scale(sx, sy);
  // boneOrder has to list parents before their children, since a child reads the world matrix its
  // parent was given in this same pass.
  for (int index : data_->boneOrder) {
    Bone& bone = bones[static_cast<std::size_t>(index)];
    if (bone.parent < 0) {
      // The flip enters at root bones only; the others receive it through their parent's matrix.
      bone.world = flip * boneLocal(bone);
      continue;
    }
    const Matrix& parent = bones[static_cast<std::size_t>(bone.parent)].world;
    bone.world = bone.data->transformMode == TransformMode::Normal
                     ? parent * boneLocal(bone)
                     : partlyInherited(bone, parent, sx, sy);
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
  // Slots keep the attachments they already hold; the new skin counts from the next lookup, such
  // as setSlotsToSetupPose or setAttachment.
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
  // An empty or unknown attachment name empties the slot and still returns true.
  slots[static_cast<std::size_t>(index)].attachment = attachmentFor(index, attachment);
  return true;
}

std::shared_ptr<Image> Skeleton::imageFor(const RegionAttachment& attachment) {
  auto it = images_.find(&attachment);
  if (it != images_.end()) return it->second;
  std::shared_ptr<Image> image =
      imageHook ? imageHook(attachment.image, attachment.width, attachment.height) : nullptr;
  // A null result is stored too, so the hook is asked once per attachment, and setting a hook
  // later doesn't bring back images already looked up without one.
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
    // Mirroring on both sides changes the coordinates without turning the picture upside down: a
    // turn of 30 becomes -30 and an offset of (10, 20) becomes (10, -20).
    placeByMatrix(*image, kFlipY * bone.world * attachmentLocal(*slot.attachment) * kFlipY);
    const Color& tint = slot.attachment->color;
    // Opacity goes into the image's alpha alone; the fill stays at 1 so that it isn't applied
    // twice.
    image->fill = Paint::solid({color.r * slot.color.r * tint.r, color.g * slot.color.g * tint.g,
                                color.b * slot.color.b * tint.b, 1});
    image->alpha = color.a * slot.color.a * tint.a;
    image->isVisible = true;
    // position counts only the images really placed, so empty slots leave no gaps, and an image
    // already in its place is not inserted again.
    if (position >= group_->numChildren() || group_->children()[position] != image)
      group_->insert(position, image);
    ++position;
    shown.insert(image.get());
  }
  // Compares images rather than attachments, so one image returned by the hook for two attachments
  // stays visible while either is shown.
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
    // Each line runs from the bone's origin to its length along its own x axis.
    line->points = {m.apply({0, 0}), m.apply({bone.data->length, 0})};
    line->isVisible = true;
    group_->insert(line);  // lines stay above the images
  }
}

}  // namespace platform
