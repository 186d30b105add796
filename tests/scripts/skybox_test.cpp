/*
 * Checks the Skybox, which surrounds the viewer with a cube of face images, cuts each face into
 * cells and moves the corners of each cell's image to where they project on the screen. The tests
 * build one on a headless platform, turn it or change its field of view, and read visibility and
 * corner offsets from the cell images. Several shift a corner by hand first: a redraw overwrites
 * the shift, so it tells whether one took place. The rest cover how faces are cut and named, where
 * the view stands and what kind of display object holds it.
 */
#include "scripts/skybox.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "harness/headless_platform.hpp"
#include "harness/row_names.hpp"

namespace book {
namespace {

// The bird page's panorama on a 2048 x 1536 content area.
SkyboxOptions forestOptions() {
  return {.images = {.path = "images/zekoturn/",
                     .file = "forest",
                     .extension = "jpg",
                     .width = 512,
                     .height = 512}};
}

// Not a GoogleTest class itself, so the plain suite can add Test and the parameterized ones
// TestWithParam without inheriting Test twice.
class SkyboxFixture : public harness::HeadlessPlatform {
 protected:
  std::unique_ptr<Skybox> make(SkyboxOptions options = forestOptions()) {
    // The options are a copy, so filling in the parent leaves the caller's struct unchanged and
    // ready for another sky.
    if (!options.parent) options.parent = layer;
    return std::make_unique<Skybox>(platform, options);
  }
  static int drawnCells(const Skybox& sky) {
    int drawn = 0;
    for (const auto& [dir, face] : sky.faces())
      for (const auto& cell : face.cells) drawn += cell.image->isVisible ? 1 : 0;
    return drawn;
  }
  // Every cell's visibility and, when shown, its corner offsets.
  static std::vector<double> picture(const Skybox& sky) {
    std::vector<double> all;
    for (const auto& [dir, face] : sky.faces())
      for (const auto& cell : face.cells) {
        all.push_back(cell.image->isVisible ? 1 : 0);
        // A hidden cell adds only its 0, because offsets left from an earlier drawing are not part
        // of what is seen.
        if (cell.image->isVisible)
          all.insert(all.end(), cell.image->corners.begin(), cell.image->corners.end());
      }
    return all;
  }
  static void expectSamePicture(const std::vector<double>& a, const std::vector<double>& b) {
    // A failed ASSERT leaves only this helper, not the calling test, but it keeps the loop from
    // reading past the end of a shorter list.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << "value " << i;
  }
  static platform::Sprite& cell(const Skybox& sky, const std::string& dir, int column, int row,
                                int n = 4) {
    // Columns and rows count from 1 and cells are stored column by column: with n = 4, column 2
    // and row 2 give index 1 * 4 + 1 = 5. The n passed has to match the sky's subdivide.
    return *sky.faces().at(dir).cells[(column - 1) * n + (row - 1)].image;
  }

  platform::GroupPtr layer = platform.display.newGroup(platform.stage.scenes);
};

class SkyboxTest : public SkyboxFixture, public ::testing::Test {};

struct ViewCase {
  std::string name;
  double yAngle = 0, xAngle = 0;
  int drawn = 0;
};

class SkyboxViewTest : public SkyboxFixture, public ::testing::TestWithParam<ViewCase> {};

// A cell is drawn only when all four of its corners lie beyond the near limit.
TEST_P(SkyboxViewTest, DrawsTheCellsWhollyInFrontOfTheViewer) {
  auto sky = make();
  sky->update(GetParam().yAngle, GetParam().xAngle);
  EXPECT_EQ(drawnCells(*sky), GetParam().drawn);
}

// Ahead, the 16 front cells show, plus the 4 cells nearest the front on each of the left, right,
// up and down faces: 16 + 16 = 32. After a yaw of 90 another face lies straight ahead, so the
// count is the same.
const ViewCase kViews[] = {
    {.name = "Ahead", .drawn = 32},
    {.name = "Yaw15", .yAngle = 15, .drawn = 38},
    {.name = "Yaw45", .yAngle = 45, .drawn = 30},
    {.name = "Yaw90", .yAngle = 90, .drawn = 32},
    {.name = "Pitch30", .xAngle = 30, .drawn = 36},
};
INSTANTIATE_TEST_SUITE_P(Angles, SkyboxViewTest, testing::ValuesIn(kViews), harness::rowName);

TEST_F(SkyboxTest, AFullTurnDrawsTheSamePictureAsNone) {
  auto sky = make();
  auto ahead = picture(*sky);
  // 360 differs from the stored 0, so the call draws and returns true. The pictures are compared
  // with a tolerance because the sine of a full turn is not exactly 0 in floating point.
  ASSERT_TRUE(sky->update(360, 0));
  expectSamePicture(picture(*sky), ahead);
}

TEST_F(SkyboxTest, TheTopLeftFrontCellAheadSitsAtItsProjection) {
  auto sky = make();
  // fov 90 on a 2048-wide view: a unit of the cube at depth 1 is 1024 on screen. The cell's
  // corners lie at (-1, 1), (-1, 0.5), (-0.5, 0.5), (-0.5, 1); offsets are from the corners
  // of a 128 x 128 image at (0, 0).
  const auto& topLeft = cell(*sky, "front", 1, 1);
  EXPECT_TRUE(topLeft.isVisible);
  // Pairs run top left, bottom left, bottom right, top right. The second corner (-1, 0.5) projects
  // to (-1024, -512), as up is negative on screen; the plain image has that corner at (0, 128), so
  // the offset is (-1024, -640).
  const platform::CornerOffsets expected{-1024, -1024, -1024, -640, -640, -640, -640, -1024};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(topLeft.corners[i], expected[i], 1e-9) << "offset " << i;
  EXPECT_EQ(topLeft.anchorX, 0);
  EXPECT_EQ(topLeft.anchorY, 0);
  EXPECT_EQ(topLeft.x, 0);
  EXPECT_EQ(topLeft.y, 0);
}

TEST_F(SkyboxTest, AGrowingYawMovesWhatLiesAheadRightAndAGrowingPitchMovesItDown) {
  auto sky = make();
  const auto& ahead = cell(*sky, "front", 2, 2);
  // Copied as numbers, because ahead refers to the live cell, whose corners change with the next
  // update.
  const double x = ahead.corners[0], y = ahead.corners[1];
  sky->update(15, 0);
  EXPECT_GT(ahead.corners[0], x + 100);
  // Angles are absolute, not added to the last ones, so this puts the yaw back to 0 and tests the
  // pitch alone.
  sky->update(0, 15);
  EXPECT_GT(ahead.corners[1], y + 100);
}

TEST_F(SkyboxTest, TheSameAnglesTwiceReturnFalseAndMoveNothing) {
  auto sky = make();
  ASSERT_TRUE(sky->update(30, 10));
  auto& marked = cell(*sky, "front", 2, 2);
  // A mark by hand shows whether the second call drew again.
  marked.corners[0] += 50;
  // Taken after the mark, so an equal picture means the mark is still there and nothing was drawn
  // over it.
  const auto before = picture(*sky);
  EXPECT_FALSE(sky->update(30, 10));
  expectSamePicture(picture(*sky), before);
}

TEST_F(SkyboxTest, UpdateWithoutAnglesReprojectsWithTheStoredOnes) {
  auto sky = make();
  ASSERT_TRUE(sky->update(30, 10));
  const auto projected = picture(*sky);
  auto& marked = cell(*sky, "front", 2, 2);
  marked.corners[0] += 50;
  // Hiding the cell as well shows that the call recomputes visibility, not just the corners. It
  // draws although the stored angles have not changed.
  marked.isVisible = false;
  EXPECT_TRUE(sky->update());
  expectSamePicture(picture(*sky), projected);
  EXPECT_EQ(sky->yAngle, 30);
  EXPECT_EQ(sky->xAngle, 10);
}

struct FovCase {
  std::string name;
  double asked = 0, kept = 0;
};

class SkyboxFovTest : public SkyboxFixture, public ::testing::TestWithParam<FovCase> {};

TEST_P(SkyboxFovTest, ClampsTheFieldOfViewAndScalesByItsHalfAngle) {
  auto sky = make();
  auto& marked = cell(*sky, "front", 2, 2);
  marked.corners[0] += 50;
  // NinetyKept asks for the value a new sky already has and still gets true and a redraw, unlike
  // update, which skips angles it already holds.
  EXPECT_TRUE(sky->setFieldOfView(GetParam().asked));
  EXPECT_DOUBLE_EQ(sky->fov, GetParam().kept);
  // At 170 degrees this is 1024 / tan 85, about 89.6. Without the clamp, 0 would divide by a
  // tangent of 0, and at 180 the half angle of 90 has no finite tangent.
  const double scale = 1024 / std::tan(GetParam().kept / 2 * std::numbers::pi / 180);
  EXPECT_NEAR(sky->screenScale(), scale, 1e-9);
  // Re-projected: the cell's top-left corner (-0.5, 0.5, 1) at the new scale.
  EXPECT_NEAR(marked.corners[0], -0.5 * scale, 1e-6);
}

const FovCase kFovs[] = {
    {.name = "ZeroToOne", .asked = 0, .kept = 1},
    {.name = "StraightTo170", .asked = 180, .kept = 170},
    {.name = "NinetyKept", .asked = 90, .kept = 90},
};
INSTANTIATE_TEST_SUITE_P(Fov, SkyboxFovTest, testing::ValuesIn(kFovs), harness::rowName);

TEST_F(SkyboxTest, AtNinetyDegreesTheScreenScaleIsHalfTheViewWidth) {
  SkyboxOptions options = forestOptions();
  options.width = 1000;
  // Half the width is divided by tan 45, which is 1: 1000 / 2 = 500.
  EXPECT_NEAR(make(options)->screenScale(), 500, 1e-9);
}

struct CellSizeCase {
  std::string name;
  int pixels = 0, subdivide = 4, cell = 0;
};

class SkyboxCellSizeTest : public SkyboxFixture, public ::testing::TestWithParam<CellSizeCase> {};

TEST_P(SkyboxCellSizeTest, CutsEachFaceIntoEqualCellsDroppingTheRemainder) {
  SkyboxOptions options = forestOptions();
  options.images.width = options.images.height = GetParam().pixels;
  options.subdivide = GetParam().subdivide;
  auto sky = make(options);
  const int n = GetParam().subdivide, c = GetParam().cell;
  EXPECT_EQ(sky->cellWidth(), c);
  EXPECT_EQ(sky->cellHeight(), c);
  ASSERT_EQ(sky->faces().size(), 6u);
  const SkyboxFace& front = sky->faces().at("front");
  ASSERT_EQ(front.cells.size(), static_cast<std::size_t>(n * n));
  ASSERT_EQ(front.sheet.frames.size(), static_cast<std::size_t>(n * n));
  // Cells run column by column, frames row by row.
  const platform::Sprite& secondColumn = *front.cells[n].image;
  // Index n is the top cell of column 2 and takes frame 2, while index 1 is the second cell of
  // column 1 and takes frame n + 1, which is 5 for n = 4. Frame numbers start at 1.
  EXPECT_EQ(secondColumn.sheetFrame(), 2);
  EXPECT_EQ(secondColumn.frameRect(), (std::array<int, 4>{c, 0, c, c}));
  EXPECT_EQ(front.cells[1].image->sheetFrame(), n + 1);
  EXPECT_EQ(secondColumn.width(), c);
  // The sheet keeps the full image size, remainder included: 510 pixels, although four cells of
  // 127 cover only 508.
  EXPECT_EQ(front.sheet.sheetContentWidth, GetParam().pixels);
  EXPECT_EQ(sky->object()->numChildren(), static_cast<std::size_t>(6 * n * n));
}

const CellSizeCase kCellSizes[] = {
    {.name = "Divisible", .pixels = 512, .cell = 128},
    {.name = "RemainderDropped", .pixels = 510, .cell = 127},
    {.name = "SixBySix", .pixels = 512, .subdivide = 6, .cell = 85},
};
INSTANTIATE_TEST_SUITE_P(Sizes, SkyboxCellSizeTest, testing::ValuesIn(kCellSizes),
                         harness::rowName);

struct FaceFilesCase {
  std::string name;
  SkyboxImages images;
  std::map<std::string, std::string> files;  // face to file
};

class SkyboxFaceFilesTest : public SkyboxFixture, public ::testing::TestWithParam<FaceFilesCase> {};

TEST_P(SkyboxFaceFilesTest, ReadsEachChosenFaceFromItsFile) {
  auto sky = make({.images = GetParam().images});
  std::map<std::string, std::string> files;
  for (const auto& [dir, face] : sky->faces()) {
    files[dir] = face.sheet.path;
    EXPECT_EQ(face.dir, dir);
    EXPECT_EQ(face.cells.front().image->path, face.sheet.path);
  }
  // Comparing the whole map also shows that no face outside the chosen ones was made.
  EXPECT_EQ(files, GetParam().files);
}

// A file name is path, file and suffix, followed by a dot and the extension if one is given. A
// list of faces uses the face names as suffixes; a map brings its own.
const FaceFilesCase kFaceFiles[] = {
    {.name = "AllSixWithExtension",
     .images = forestOptions().images,
     .files = {{"up", "images/zekoturn/forestup.jpg"},
               {"down", "images/zekoturn/forestdown.jpg"},
               {"front", "images/zekoturn/forestfront.jpg"},
               {"back", "images/zekoturn/forestback.jpg"},
               {"left", "images/zekoturn/forestleft.jpg"},
               {"right", "images/zekoturn/forestright.jpg"}}},
    {.name = "ListWithoutExtension",
     .images = {.path = "sky/",
                .file = "s_",
                .width = 64,
                .height = 64,
                .faces = std::vector<std::string>{"front", "left"}},
     .files = {{"front", "sky/s_front"}, {"left", "sky/s_left"}}},
    {.name = "MapOfSuffixes",
     .images = {.file = "cube",
                .extension = "png",
                .width = 64,
                .height = 64,
                .faces = std::map<std::string, std::string>{{"up", "_py"}, {"down", "_ny"}}},
     .files = {{"up", "cube_py.png"}, {"down", "cube_ny.png"}}},
};
INSTANTIATE_TEST_SUITE_P(Faces, SkyboxFaceFilesTest, testing::ValuesIn(kFaceFiles),
                         harness::rowName);

struct CullCase {
  std::string name;
  double zOffset = 0;
  int drawn = 0;
};

class SkyboxCullTest : public SkyboxFixture, public ::testing::TestWithParam<CullCase> {};

// Ahead, the third columns of the side faces have corners at depth 0: moved by the offset to
// the near limit they stay hidden, just past it they show.
TEST_P(SkyboxCullTest, HidesACellWithACornerAtOrBehindTheNearLimit) {
  SkyboxOptions options = forestOptions();
  options.zOffset = GetParam().zOffset;
  auto sky = make(options);
  EXPECT_EQ(drawnCells(*sky), GetParam().drawn);
  // This cell is one of the extra ones, so it shows only in the case that draws more than 32.
  EXPECT_EQ(cell(*sky, "left", 3, 1).isVisible, GetParam().drawn > 32);
}

// The limit itself still hides a cell. Just past it, 4 more cells appear on each of the four side
// faces: 32 + 16 = 48.
const CullCase kCulls[] = {
    {.name = "CornerAtTheLimit", .zOffset = 0.001, .drawn = 32},
    {.name = "CornerJustBeyond", .zOffset = 0.0011, .drawn = 48},
};
INSTANTIATE_TEST_SUITE_P(Cull, SkyboxCullTest, testing::ValuesIn(kCulls), harness::rowName);

TEST_F(SkyboxTest, StandsAtTheViewCentreInsideItsParent) {
  auto sky = make();
  EXPECT_EQ(sky->object()->parent(), layer.get());
  EXPECT_EQ(sky->objType, "group");
  EXPECT_EQ(sky->object()->x, 1024);
  EXPECT_EQ(sky->object()->y, 768);

  SkyboxOptions placed = forestOptions();
  placed.width = 301;
  placed.height = 201;
  placed.left = 10;
  placed.top = 20;
  auto moved = make(placed);
  // The centre is left plus half the width with the fraction dropped: 10 + 150.5 gives 160, and 20
  // + 100.5 gives 120.
  EXPECT_EQ(moved->object()->x, 160);
  EXPECT_EQ(moved->object()->y, 120);
  // A given x and y are used as the centre as they are; left, top and the odd size no longer play
  // a part.
  placed.x = 5;
  placed.y = 6;
  auto centred = make(placed);
  EXPECT_EQ(centred->object()->x, 5);
  EXPECT_EQ(centred->object()->y, 6);
}

TEST_F(SkyboxTest, ASnapshotIsRedrawnAfterEachUpdateThatDraws) {
  SkyboxOptions options = forestOptions();
  options.objType = "snapshot";
  auto sky = make(options);
  auto snapshot = std::dynamic_pointer_cast<platform::Snapshot>(sky->object());
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->width(), 2048);
  EXPECT_EQ(snapshot->height(), 1536);
  const auto version = snapshot->contentVersion();
  sky->update(15, 0);
  EXPECT_GT(snapshot->contentVersion(), version);
  const auto drawn = snapshot->contentVersion();
  // The angles are unchanged, so nothing is drawn and the snapshot's content version must stay as
  // it was.
  sky->update(15, 0);
  EXPECT_EQ(snapshot->contentVersion(), drawn);
}

TEST_F(SkyboxTest, AContainerClipsToTheViewAndAnyOtherKindIsAGroup) {
  SkyboxOptions options = forestOptions();
  options.objType = "container";
  options.width = 800;
  options.height = 600;
  auto clipped = make(options);
  ASSERT_EQ(clipped->object()->kind(), platform::Kind::Container);
  EXPECT_EQ(clipped->object()->width(), 800);
  EXPECT_EQ(clipped->object()->height(), 600);

  options.objType = "sphere";
  auto other = make(options);
  // objType reports the kind really used, not the one asked for, so an unknown name reads back as
  // a group.
  EXPECT_EQ(other->objType, "group");
  EXPECT_EQ(other->object()->kind(), platform::Kind::Group);
}

}  // namespace
}  // namespace book
