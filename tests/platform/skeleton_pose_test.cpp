#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "harness/row_names.hpp"
#include "platform/skeleton/animation_apply.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "skeleton_fixture.hpp"

namespace platform {
namespace {

class SkeletonPoseTest : public ::testing::Test {
 protected:
  Log log;
  std::shared_ptr<SkeletonData> data = testing::readWalker(log);
  Skeleton skeleton{data};
  std::map<std::string, std::shared_ptr<Image>> images;  // by image name

  void SetUp() override {
    ASSERT_TRUE(data);
    skeleton.imageHook = [this](const std::string& name, double w, double h) {
      auto image = std::make_shared<Image>(name, w, h);
      images[name] = image;
      return image;
    };
    skeleton.updateWorldTransform();
  }

  const Animation& animation(const std::string& name) { return *data->findAnimation(name); }
};

TEST_F(SkeletonPoseTest, RegionImagesSitOnTheirBonesWithYPointingDown) {
  ASSERT_EQ(images.size(), 3u);
  auto body = images.at("body");
  EXPECT_DOUBLE_EQ(body->width(), 20);
  EXPECT_DOUBLE_EQ(body->x, 10);
  EXPECT_DOUBLE_EQ(body->y, -10);
  EXPECT_DOUBLE_EQ(images.at("arm")->x, 25);
  // Turning the body a quarter anticlockwise (y up) turns its images a quarter the other
  // way on screen and carries the arm along.
  skeleton.bones[1].rotation = 90;
  skeleton.updateWorldTransform();
  EXPECT_NEAR(body->x, 0, 1e-9);
  EXPECT_NEAR(body->y, -20, 1e-9);
  EXPECT_NEAR(body->rotation, -90, 1e-9);
  EXPECT_NEAR(images.at("arm")->x, 0, 1e-9);
  EXPECT_NEAR(images.at("arm")->y, -35, 1e-9);
  EXPECT_EQ(skeleton.group()->children().front(), body);
}

TEST_F(SkeletonPoseTest, FlipsMirrorTheSkeleton) {
  skeleton.flipX = true;
  skeleton.updateWorldTransform();
  auto arm = images.at("arm");
  EXPECT_DOUBLE_EQ(arm->x, -25);
  // The image's right edge now points left.
  EXPECT_NEAR(arm->localTransform().apply({5, 0}).x, -30, 1e-9);
  skeleton.flipY = true;
  skeleton.updateWorldTransform();
  EXPECT_NEAR(arm->y, 10, 1e-9);
}

TEST_F(SkeletonPoseTest, AttachmentsBySlotAndNameAndTheEmptyNameHides) {
  EXPECT_TRUE(skeleton.setAttachment("arm", "fist"));
  skeleton.updateWorldTransform();
  EXPECT_TRUE(images.at("parts/fist")->isVisible);
  EXPECT_FALSE(images.at("arm")->isVisible);
  EXPECT_TRUE(skeleton.setAttachment("arm", ""));
  skeleton.updateWorldTransform();
  EXPECT_FALSE(images.at("parts/fist")->isVisible);
  EXPECT_TRUE(skeleton.setAttachment("arm", "no such"));
  EXPECT_FALSE(skeleton.slots[1].attachment);
  EXPECT_FALSE(skeleton.setAttachment("wing", "arm"));
}

TEST_F(SkeletonPoseTest, SkeletonSlotAndAttachmentColoursMultiply) {
  auto hat = images.at("hat");
  EXPECT_DOUBLE_EQ(hat->fill.color.g, 0);
  EXPECT_DOUBLE_EQ(hat->alpha, 128 / 255.0);
  skeleton.color = {0.5, 1, 1, 0.5};
  skeleton.updateWorldTransform();
  EXPECT_DOUBLE_EQ(hat->fill.color.r, 0.5);
  EXPECT_DOUBLE_EQ(hat->alpha, 64 / 255.0);
}

TEST_F(SkeletonPoseTest, SlotTimelinesChangeColourAttachmentAndDrawOrder) {
  applyAnimation(animation("dress"), skeleton, 0.25, false, 1);
  skeleton.updateWorldTransform();
  EXPECT_DOUBLE_EQ(images.at("hat")->fill.color.r, 0.75);
  EXPECT_EQ(skeleton.slots[1].attachment->name, "arm");
  applyAnimation(animation("dress"), skeleton, 0.5, false, 1);
  skeleton.updateWorldTransform();
  EXPECT_EQ(skeleton.slots[1].attachment->name, "fist");
  EXPECT_EQ(skeleton.group()->children().front(), images.at("hat"));
  skeleton.setSlotsToSetupPose();
  skeleton.updateWorldTransform();
  EXPECT_EQ(skeleton.group()->children().front(), images.at("body"));
}

struct CurveRow {
  std::string name;
  double time;
  double armX;  // the arm bone's x: 20 in the setup pose plus the keyed offset
  double armScaleX;
};

class SkeletonCurveTest : public SkeletonPoseTest,
                          public ::testing::WithParamInterface<CurveRow> {};

TEST_P(SkeletonCurveTest, ValuesBetweenKeysFollowTheCurves) {
  applyAnimation(animation("curves"), skeleton, GetParam().time, false, 1);
  EXPECT_NEAR(skeleton.bones[2].x, GetParam().armX, 1e-4);
  EXPECT_NEAR(skeleton.bones[2].scaleX, GetParam().armScaleX, 1e-9);
}

// From 0 to 1 s the translation is stepped, from 1 to 2 s an ease in and out that passes the
// middle at the middle; the scale is linear.
const CurveRow kCurveRows[] = {
    {.name = "stepped holds", .time = 0.99, .armX = 20, .armScaleX = 1.99},
    {.name = "stepped reaches the key", .time = 1, .armX = 30, .armScaleX = 2},
    {.name = "bezier at its middle", .time = 1.5, .armX = 35, .armScaleX = 2.5},
    {.name = "bezier eases in", .time = 1.1, .armX = 30.1462, .armScaleX = 2.1},
    {.name = "after the last key", .time = 5, .armX = 40, .armScaleX = 3},
};
INSTANTIATE_TEST_SUITE_P(Keys, SkeletonCurveTest, ::testing::ValuesIn(kCurveRows),
                         harness::rowName);

TEST(SkeletonSkinTest, NamedSkinComesFirstAndTheDefaultSkinFillsIn) {
  Log log;
  auto data = SkeletonJson(log).readText(R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "cap", "bone": "root", "attachment": "cap"},
              {"name": "coat", "bone": "root", "attachment": "coat"}],
    "skins": [{"name": "default", "attachments": {"cap": {"cap": {}}, "coat": {"coat": {}}}},
              {"name": "red", "attachments": {"cap": {"cap": {"path": "red/cap"}}}}]
  })",
                                         "skins.json");
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  EXPECT_FALSE(skeleton.setSkin("blue"));
  ASSERT_TRUE(skeleton.setSkin("red"));
  skeleton.setSlotsToSetupPose();
  EXPECT_EQ(skeleton.slots[0].attachment->image, "red/cap");
  EXPECT_EQ(skeleton.slots[1].attachment->image, "coat");
}

TEST_F(SkeletonPoseTest, DebugDrawingLinesEveryBone) {
  skeleton.debugBones = true;
  skeleton.updateWorldTransform();
  std::vector<const Polyline*> lines;
  for (const auto& child : skeleton.group()->children())
    if (child->kind() == Kind::Polyline) lines.push_back(static_cast<const Polyline*>(child.get()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NEAR(lines[1]->points[1].x, 20, 1e-9);
  EXPECT_NEAR(lines[1]->points[1].y, -10, 1e-9);
}

TEST_F(SkeletonPoseTest, ShearIsShownByDisplacedCorners) {
  skeleton.bones[1].shearY = 30;
  skeleton.updateWorldTransform();
  auto body = images.at("body");
  EXPECT_TRUE(body->hasCornerOffsets());
  // The bone's y axis leans 30 degrees towards -x: the top corners (y up) move left by half
  // the height times sin 30, and the height shrinks by cos 30.
  EXPECT_NEAR(body->corners[0], -2.5, 1e-9);
  EXPECT_NEAR(body->corners[2], 2.5, 1e-9);
  EXPECT_NEAR(body->yScale, std::cos(std::numbers::pi / 6), 1e-9);
}

struct InheritanceRow {
  std::string name;  // the bone of inheritance.json
  double ax, ay;     // its x axis in the skeleton frame
  double cx, cy;     // its y axis
  double x, y;       // its origin
};

class SkeletonInheritanceTest : public ::testing::TestWithParam<InheritanceRow> {};

// The parent "turned" is a quarter turn anticlockwise at twice the size; "mirrored" is
// reflected in x. Each child takes what its mode says of its parent.
TEST_P(SkeletonInheritanceTest, ABoneTakesWhatItsTransformModeSaysOfItsParent) {
  const InheritanceRow& row = GetParam();
  Log log;
  auto data = SkeletonJson(log).readFile(testing::kSkeletonFixtures + "/inheritance.json",
                                         "inheritance.json");
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  skeleton.updateWorldTransform();
  const Matrix& world = skeleton.findBone(row.name)->world;
  EXPECT_NEAR(world.a, row.ax, 1e-9);
  EXPECT_NEAR(world.b, row.ay, 1e-9);
  EXPECT_NEAR(world.c, row.cx, 1e-9);
  EXPECT_NEAR(world.d, row.cy, 1e-9);
  EXPECT_NEAR(world.tx, row.x, 1e-9);
  EXPECT_NEAR(world.ty, row.y, 1e-9);
}

const InheritanceRow kInheritanceRows[] = {
    {.name = "normal", .ax = 0, .ay = 2, .cx = -2, .cy = 0, .x = 0, .y = 20},
    {.name = "onlyTranslation", .ax = 1, .ay = 0, .cx = 0, .cy = 1, .x = 0, .y = 20},
    {.name = "noRotationOrReflection", .ax = 2, .ay = 0, .cx = 0, .cy = 2, .x = 0, .y = 20},
    {.name = "oldNoRotation", .ax = 2, .ay = 0, .cx = 0, .cy = 2, .x = 0, .y = 20},
    {.name = "noScale", .ax = 0, .ay = 1, .cx = -1, .cy = 0, .x = 0, .y = 20},
    {.name = "noScaleOrReflection", .ax = 0, .ay = 1, .cx = -1, .cy = 0, .x = 0, .y = 20},
    // Under a reflection: kept by noScale, turned into a half turn by noScaleOrReflection.
    {.name = "mirroredNoScale", .ax = -1, .ay = 0, .cx = 0, .cy = 1, .x = 0, .y = 0},
    {.name = "mirroredNoScaleOrReflection", .ax = -1, .ay = 0, .cx = 0, .cy = -1, .x = 0, .y = 0},
};
INSTANTIATE_TEST_SUITE_P(Modes, SkeletonInheritanceTest, ::testing::ValuesIn(kInheritanceRows),
                         harness::rowName);

TEST(SkeletonShearTest, AShearTimelineLeansTheBonesXAxis) {
  Log log;
  auto data = SkeletonJson(log).readFile(testing::kSkeletonFixtures + "/inheritance.json",
                                         "inheritance.json");
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  applyAnimation(*data->findAnimation("lean"), skeleton, 0.5, false, 1);
  skeleton.updateWorldTransform();
  const Bone& bone = *skeleton.findBone("sheared");
  EXPECT_DOUBLE_EQ(bone.shearX, 30);
  // The x axis turns by the shear, the y axis stays upright.
  EXPECT_NEAR(std::atan2(bone.world.b, bone.world.a) * 180 / std::numbers::pi, 30, 1e-9);
  EXPECT_NEAR(bone.world.c, 0, 1e-9);
  EXPECT_NEAR(bone.world.d, 1, 1e-9);
}

}  // namespace
}  // namespace platform
