/*
 * Checks the display kinds that do more than draw one plain shape: sprites, image sheets,
 * containers, filters, snapshots and images with moved corners. The first tests need no renderer:
 * they build sprites, sheets or touches by hand and read the state back. The KindsDrawn tests go
 * through a RenderRig, where objects are put on a layer, the renderer captures a frame and single
 * pixels are compared. Sprites move only when a clock reaches Sprites::update(), so a test either
 * hooks that call to a Runtime or makes it itself. Pixel positions are worked out from an object's
 * centre and size, with probes on both sides of an edge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "harness/row_names.hpp"
#include "platform/display/display.hpp"
#include "platform/display/touch.hpp"
#include "platform/render/filters.hpp"
#include "platform/runtime/runtime.hpp"
#include "render_rig.hpp"

namespace platform {
namespace {

using testing::filled;
using testing::RenderRig;
using testing::TempFolder;

// Allowed difference for a colour channel, out of 255, so that blending and rounding may differ a
// little between backends while a wrong colour still fails.
constexpr int kTolerance = 8;

// Lays 10x10 frames side by side, so frame n (counted from 1) starts at x = (n - 1) * 10: frame 6
// starts at 50. The sheet is filled in by hand, with no Display and no image size to check the
// frames against.
ImageSheet sheetOf(int frames) {
  ImageSheet sheet;
  sheet.path = "sheet.png";
  for (int i = 0; i < frames; ++i) sheet.frames.push_back({i * 10, 0, 10, 10});
  return sheet;
}

// One sequence and what it must show. The length of `frames` also sets how long the test plays:
// one entry for each 100 ms step.
struct SequenceCase {
  const char* name;
  SpriteSequence sequence;
  std::vector<int> frames;  // the frame on show after each 100 ms of play
  bool playingAtEnd;
};

class SpriteTiming : public ::testing::TestWithParam<SequenceCase> {};

// The listener has to be in place before the clock advances, because it is the sprite's only
// source of time. Each reading is taken after a step, so the first entry is the frame at 100 ms
// and not the starting frame. With 4 frames in 400 ms, two forward loops end at 800 ms: the eighth
// reading is frame 4, and the ninth shows that the last frame is held.
TEST_P(SpriteTiming, FramesFollowTheRuntimeClock) {
  Runtime runtime;
  Sprites sprites;
  runtime.addFrameListener([&](double now) { sprites.update(now); });
  auto sprite = std::make_shared<Sprite>(sheetOf(6), std::vector{GetParam().sequence});
  sprites.add(sprite);
  sprite->play();
  std::vector<int> seen;
  for (std::size_t i = 0; i < GetParam().frames.size(); ++i) {
    runtime.advance(100);
    seen.push_back(sprite->frame());
  }
  EXPECT_EQ(seen, GetParam().frames);
  EXPECT_EQ(sprite->isPlaying(), GetParam().playingAtEnd);
}

// 400 ms over 4 frames: one frame every 100 ms.
INSTANTIATE_TEST_SUITE_P(Sequences, SpriteTiming,
                         ::testing::Values(SequenceCase{.name = "endlessForward",
                                                        .sequence = {.name = "run",
                                                                     .start = 1,
                                                                     .count = 4,
                                                                     .time = 400,
                                                                     .loopCount = 0,
                                                                     .loopDirection = "forward"},
                                                        .frames = {2, 3, 4, 1, 2, 3, 4, 1},
                                                        .playingAtEnd = true},
                                           SequenceCase{.name = "twiceForward",
                                                        .sequence = {.name = "run",
                                                                     .start = 1,
                                                                     .count = 4,
                                                                     .time = 400,
                                                                     .loopCount = 2,
                                                                     .loopDirection = "forward"},
                                                        .frames = {2, 3, 4, 1, 2, 3, 4, 4, 4},
                                                        .playingAtEnd = false},
                                           SequenceCase{.name = "endlessBounce",
                                                        .sequence = {.name = "run",
                                                                     .start = 1,
                                                                     .count = 4,
                                                                     .time = 400,
                                                                     .loopCount = 0,
                                                                     .loopDirection = "bounce"},
                                                        .frames = {2, 3, 4, 3, 2, 1, 2, 3},
                                                        .playingAtEnd = true},
                                           SequenceCase{.name = "onceBounce",
                                                        .sequence = {.name = "run",
                                                                     .start = 1,
                                                                     .count = 4,
                                                                     .time = 400,
                                                                     .loopCount = 1,
                                                                     .loopDirection = "bounce"},
                                                        .frames = {2, 3, 4, 3, 2, 1, 1, 1},
                                                        .playingAtEnd = false},
                                           SequenceCase{.name = "offsetStart",
                                                        .sequence = {.name = "run",
                                                                     .start = 3,
                                                                     .count = 2,
                                                                     .time = 200,
                                                                     .loopCount = 0,
                                                                     .loopDirection = "forward"},
                                                        .frames = {2, 1, 2, 1},
                                                        .playingAtEnd = true}),
                         harness::rowName);

// Walks one sprite through its play states in order; each step starts from the frame the last one
// left. "walk" covers sheet frames 1 to 4 without end, "jump" covers 5 and 6 once, both at 100 ms
// a frame.
TEST(Sprite, PauseSetFrameAndSetSequence) {
  Runtime runtime;
  Sprites sprites;
  runtime.addFrameListener([&](double now) { sprites.update(now); });
  auto sprite = std::make_shared<Sprite>(
      sheetOf(6), std::vector<SpriteSequence>{{"walk", 1, 4, 400, 0, "forward"},
                                              {"jump", 5, 2, 200, 1, "forward"}});
  sprites.add(sprite);
  runtime.advance(500);
  EXPECT_EQ(sprite->frame(), 1);  // not playing yet
  sprite->play();
  // Play time counts from play(), not from when the sprite was added: the 500 ms before it are
  // ignored, and 200 ms lead from frame 1 to frame 3.
  runtime.advance(200);
  EXPECT_EQ(sprite->frame(), 3);
  sprite->pause();
  // Time spent paused must not be caught up later. After play() a further 100 ms gives frame 4,
  // one step on from 3.
  runtime.advance(1000);
  EXPECT_EQ(sprite->frame(), 3);
  sprite->play();
  runtime.advance(100);
  EXPECT_EQ(sprite->frame(), 4);
  // Setting a frame also moves the play position. The next 100 ms lead from 2 to 3; had the old
  // position been kept, play would have wrapped from 4 to 1.
  sprite->setFrame(2);
  EXPECT_EQ(sprite->frame(), 2);
  runtime.advance(100);
  EXPECT_EQ(sprite->frame(), 3);

  // Changing the sequence stops play and goes to its first frame. frame() counts within the
  // sequence while sheetFrame() counts within the sheet, so frame 1 of "jump" is sheet frame 5.
  sprite->setSequence("jump");
  EXPECT_FALSE(sprite->isPlaying());
  EXPECT_EQ(sprite->sheetFrame(), 5);
  sprite->play();
  // 300 ms is more than the single 200 ms loop, so play ends by itself and holds the last frame:
  // sheet frame 6, whose rectangle starts at x = 50.
  runtime.advance(300);
  EXPECT_FALSE(sprite->isPlaying());
  EXPECT_EQ(sprite->sheetFrame(), 6);
  EXPECT_EQ(sprite->frameRect()[0], 50);
  sprite->play();  // a finished sequence starts again
  // Right after play() the old last frame is still on show. At 100 ms the new run has reached its
  // own second frame, so the number is 2 again and isPlaying() is what tells the new run from the
  // finished one.
  EXPECT_EQ(sprite->frame(), 2);
  runtime.advance(100);
  EXPECT_EQ(sprite->frame(), 2);
  EXPECT_TRUE(sprite->isPlaying());
  // An unknown name leaves the current sequence as it was.
  sprite->setSequence("nonesuch");
  EXPECT_EQ(sprite->sequence().name, "jump");
}

TEST(ImageSheet, FramesOutsideTheImageAreRefused) {
  TempFolder folder;
  // The file must be on disk before the sheets are made, since its 40x20 size is what the frames
  // are measured against.
  writePng(filled(40, 20, {255, 255, 255, 255}), (folder.path() / "sheet.png").string());
  Log log = RenderRig::quietLog();
  ContentRoot content(folder.path());
  Display display(log, content);
  EXPECT_TRUE(display.newImageSheet("sheet.png", {{0, 0, 20, 20}, {20, 0, 20, 20}}));
  // The second frame would span x = 30 to 50 in an image 40 wide. One bad frame refuses the whole
  // sheet, and the log numbers frames from 1.
  EXPECT_FALSE(display.newImageSheet("sheet.png", {{0, 0, 20, 20}, {30, 0, 20, 20}}));
  EXPECT_EQ(log.count("** IMAGE SHEET REFUSED = sheet.png: frame 2 falls outside the 40x20 image"),
            1);
  // Frames in sheet content units are measured against those.
  EXPECT_TRUE(display.newImageSheet("sheet.png", {{40, 0, 40, 40}}, 80, 40));
  // A frame with no width is refused even though it lies inside the image.
  EXPECT_FALSE(display.newImageSheet("sheet.png", {{0, 0, 0, 10}}));
  EXPECT_EQ(log.count("frame 1 is empty"), 1);
  // A missing file is reported and its frames still make a sheet, drawn as stand-ins.
  auto missing = display.newImageSheet("absent.png", {{0, 0, 16, 16}});
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->file);
  EXPECT_EQ(log.count("** IMAGE NOT FOUND = absent.png"), 1);
  // With no image to measure, the sprite takes its size from the frame, so layout stays the same
  // when a file is missing.
  auto sprite = display.newSprite(nullptr, *missing);
  EXPECT_TRUE(sprite->standIn());
  EXPECT_EQ(sprite->width(), 16);
}

// The container is 100x100 around (200, 150), so it covers x = 150 to 250. The rectangle inside is
// 300 wide and reaches from 50 to 350, which leaves places that are on the child but cut off by
// its parent.
TEST(Container, ClipsHitsToItsBox) {
  Log log = RenderRig::quietLog();
  ContentRoot content("assets");
  Display display(log, content);
  Stage stage(400, 300);
  TouchDispatcher touches(stage.root);
  auto box = display.newContainer(stage.scenes, 100, 100);
  box->x = 200, box->y = 150;
  auto wide = display.newRect(box, 0, 0, 300, 20);  // reaches out of the container both ways
  int hits = 0;
  // The comma expression counts the call and then returns true, so the touch is consumed. Began
  // and Ended both arrive, which makes two hits for one tap.
  wide->addTouchListener([&](TouchEvent&) { return ++hits, true; });
  touches.touch(TouchPhase::Began, 200, 150);
  touches.touch(TouchPhase::Ended, 200, 150);
  EXPECT_EQ(hits, 2);
  touches.touch(TouchPhase::Began, 320, 150);  // on the rectangle, outside the container
  EXPECT_EQ(hits, 2);
  // hitTest() takes stage positions here: 240 is inside the right edge at 250, 320 is not. The
  // width stays the container's own 100, however far its children reach.
  EXPECT_TRUE(box->hitTest({240, 150}));
  EXPECT_FALSE(box->hitTest({320, 150}));
  EXPECT_DOUBLE_EQ(box->width(), 100);
}

TEST(Filters, ParametersHaveDefaults) {
  Filters filters;
  // The filter copies its input first, which gives the output its size and its other channels,
  // then changes every fourth byte, the red one. The sum is capped at 255 before the cast, as a
  // larger value would not fit a byte.
  filters.add("filter.level", {{{"amount", 0.5}, {"bias", 0}},
                               [](const PixelImage& in, const FilterParams& p, FilterOutput& out) {
                                 out.pixels = in;
                                 for (std::size_t i = 0; i < out.pixels.rgba.size(); i += 4)
                                   out.pixels.rgba[i] = static_cast<std::uint8_t>(std::min(
                                       255.0, out.pixels.rgba[i] * p.at("amount") + p.at("bias")));
                               }});
  EXPECT_TRUE(filters.has("filter.level"));
  // Given values replace the defaults one by one: `bias` becomes 3 while `amount` keeps its 0.5.
  // This lets a filter read its parameters with at(), which throws on a missing key.
  EXPECT_EQ(filters.paramsFor("filter.level", {{"bias", 3}}),
            (FilterParams{{"amount", 0.5}, {"bias", 3}}));
  // With no parameters given, red becomes 200 * 0.5 + 0 = 100.
  auto out = filters.apply("filter.level", filled(1, 1, {200, 0, 0, 255}), {});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->rgba[0], 100);
  // An unknown filter gives an empty result rather than the unchanged picture, so a caller has to
  // test it before use.
  EXPECT_FALSE(filters.apply("filter.nonesuch", filled(1, 1, {0, 0, 0, 255}), {}));
}

// Fixture that builds a fresh rig for the backend under test. The assertion sits in SetUp()
// because a fatal failure there keeps the test body from running with a renderer that did not
// start.
class KindsDrawn : public ::testing::TestWithParam<testing::Backend> {
 protected:
  RenderRig rig{GetParam().openGl};
  void SetUp() override { ASSERT_TRUE(rig.renderer.ok()); }
};

// A snapshot keeps the picture it drew first until it is invalidated. It covers 70 to 130 around
// (100, 100), and the small square at child x = 20 covers 110 to 130, so the three probes fall on
// the large square, on the small one and outside.
TEST_P(KindsDrawn, InvalidatedSnapshotShowsTheNewContent) {
  auto snapshot = rig.display.newSnapshot(rig.layer(), 60, 60);
  snapshot->x = 100, snapshot->y = 100;
  auto rect = rig.display.newRect(snapshot, 0, 0, 60, 60);  // the children's origin is the centre
  rect->fill = Paint::solid({1, 0, 0, 1});
  auto small = rig.display.newRect(snapshot, 20, 0, 20, 20);
  small->fill = Paint::solid({0, 0, 1, 1});
  auto first = rig.renderer.capture();
  EXPECT_PIXEL_NEAR(*first, 90, 100, 255, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*first, 120, 100, 0, 0, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*first, 140, 100, 0, 0, 0, kTolerance);

  // The child's colour changes, but the capture must still be red: changing a child does not
  // redraw the snapshot. The earlier capture is needed for this, as it is what filled the stored
  // picture.
  rect->fill = Paint::solid({0, 1, 0, 1});
  auto stale = rig.renderer.capture();
  EXPECT_PIXEL_NEAR(*stale, 90, 100, 255, 0, 0, kTolerance);
  snapshot->invalidate();
  auto fresh = rig.renderer.capture();
  EXPECT_PIXEL_NEAR(*fresh, 90, 100, 0, 255, 0, kTolerance);

  // Half of green over black is 255 * 0.5, about 128. Alpha belongs to the finished picture, so it
  // shows without another invalidate().
  snapshot->alpha = 0.5;  // the snapshot draws as one image, with its own alpha
  auto faded = rig.renderer.capture();
  EXPECT_PIXEL_NEAR(*faded, 90, 100, 0, 128, 0, kTolerance);
}

// The container covers x = 80 to 120 and the strip in it 0 to 200. The probes at 125 and 60 are on
// the strip but outside the box, so only clipping can make them black; 118 shows that the cut is
// not made too early.
TEST_P(KindsDrawn, ContainerClipsDrawing) {
  auto box = rig.display.newContainer(rig.layer(), 40, 40);
  box->x = 100, box->y = 100;
  rig.display.newRect(box, 0, 0, 200, 20);
  auto frame = rig.renderer.capture();
  EXPECT_PIXEL_NEAR(*frame, 100, 100, 255, 255, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 118, 100, 255, 255, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 125, 100, 0, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 60, 100, 0, 0, 0, kTolerance);
}

TEST_P(KindsDrawn, CornerOffsetsMoveTheDrawnCorners) {
  auto image = rig.display.newImage(rig.layer(), "", 40, 40);
  // The pixels are set directly, so the test needs no file on disk.
  image->pixels = std::make_shared<PixelImage>(filled(4, 4, {255, 255, 255, 255}));
  image->x = 100, image->y = 100;  // spans 80..120
  auto before = rig.renderer.capture();
  EXPECT_PIXEL_NEAR(*before, 82, 82, 255, 255, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*before, 135, 95, 0, 0, 0, kTolerance);

  // The offsets add to the resting corners: top left goes from (80, 80) to (100, 100), top right
  // from (120, 80) to (150, 80), and the bottom two stay. At y = 95 the right edge is now at x =
  // 138.75, so (135, 95) has come inside while (82, 82) has fallen outside.
  image->set(Prop::Corner1X, 20);  // top left moves right and down
  image->set(Prop::Corner1Y, 20);
  image->set(Prop::Corner4X, 30);  // top right moves right
  auto after = rig.renderer.capture();
  EXPECT_PIXEL_NEAR(*after, 82, 82, 0, 0, 0, kTolerance);
  EXPECT_PIXEL_NEAR(*after, 135, 95, 255, 255, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*after, 100, 110, 255, 255, 255, kTolerance);
  EXPECT_DOUBLE_EQ(image->get(Prop::Corner4X), 30);
}

TEST_P(KindsDrawn, SpriteShowsItsCurrentFrame) {
  // The left half stays red and the right half turns green, so the colour on screen tells which
  // frame was drawn.
  PixelImage sheet = filled(20, 10, {255, 0, 0, 255});
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) sheet.at(x, y)[0] = 0, sheet.at(x, y)[1] = 255;
  rig.writeImage("sheet.png", sheet);
  // Frames given in sheet content units: the file is half the size.
  auto frames = rig.display.newImageSheet("sheet.png", {{0, 0, 20, 20}, {20, 0, 20, 20}}, 40, 20);
  ASSERT_TRUE(frames);
  auto sprite = rig.display.newSprite(rig.layer(), *frames, {{"all", 1, 2, 200, 0, "forward"}});
  sprite->x = 50, sprite->y = 50;
  // The sprite's size is in sheet content units: 20 wide, though its frame takes only 10 pixels of
  // the file.
  EXPECT_EQ(sprite->width(), 20);
  EXPECT_PIXEL_NEAR(*rig.renderer.capture(), 50, 50, 255, 0, 0, kTolerance);
  sprite->play();
  // No Runtime drives this rig, so the test passes the time itself. Two frames in 200 ms put the
  // second one on show at 100 ms.
  rig.display.sprites().update(100);
  EXPECT_PIXEL_NEAR(*rig.renderer.capture(), 50, 50, 0, 255, 0, kTolerance);
}

TEST_P(KindsDrawn, ImageFillAndFilterEffect) {
  rig.writeImage("blue.png", filled(2, 2, {0, 0, 255, 255}));
  auto rect = rig.display.newRect(rig.layer(), 60, 60, 40, 40);
  rect->fill = Paint::image("blue.png");
  auto image = rig.display.newImage(rig.layer(), "blue.png", 40, 40);
  image->x = 160, image->y = 60;
  // The filter is registered with the renderer before the image's effect names it. It swaps red
  // and blue unless `keepBlue` is set, so blue turning red shows that it ran with its default.
  rig.renderer.filters().add(
      "filter.swap",
      {{{"keepBlue", 0}}, [](const PixelImage& in, const FilterParams& p, FilterOutput& out) {
         out.pixels = in;
         if (p.at("keepBlue") == 0)
           for (std::size_t i = 0; i < out.pixels.rgba.size(); i += 4)
             std::swap(out.pixels.rgba[i], out.pixels.rgba[i + 2]);
       }});
  image->effect = "filter.swap";
  auto frame = rig.renderer.capture();
  // The rectangle is filled from the same file but has no effect, so it must stay blue: filtering
  // may not change the picture both objects share.
  EXPECT_PIXEL_NEAR(*frame, 60, 60, 0, 0, 255, kTolerance);
  EXPECT_PIXEL_NEAR(*frame, 160, 60, 255, 0, 0, kTolerance);
  // A changed parameter has to show in the next capture with no other call, so a filtered picture
  // kept from before may not be reused for new parameters.
  image->effectParams["keepBlue"] = 1;
  EXPECT_PIXEL_NEAR(*rig.renderer.capture(), 160, 60, 0, 0, 255, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Backends, KindsDrawn, ::testing::ValuesIn(testing::kBackends),
                         harness::rowName);

}  // namespace
}  // namespace platform
