/*
 * Feeds short lists of stage records to Plist and checks the display objects, layers and registry
 * entries that come out. A record with a group opens or picks a layer, later records in the list
 * without one go into the same layer, and a gen with a name builds an object and registers it. The
 * tests begin with layers and go on through buttons, text, images and sprites to faults and
 * disposal. Those that build more than once rely on the fixture keeping its group table and
 * registry between calls.
 */
#include "framework/plist.hpp"

#include <gtest/gtest.h>

#include "framework/plist_fixture.hpp"
#include "harness/row_names.hpp"
#include "platform/display/sprite.hpp"

namespace book {
namespace {

using platform::TouchPhase;
using testing_support::PlistFixture;

class PlistTest : public PlistFixture {};

TEST_F(PlistTest, DuplicateNameTakesTheEntryAndLeavesTheOldDrawn) {
  auto& registry = build({{.gen = "rect", .name = "paper", .group = "hud", .w = 10, .h = 10}});
  auto first = registry.at("paper");
  build({{.gen = "rect", .name = "paper", .group = "cover", .w = 20, .h = 20}});
  // The reference from the first build already shows the new entry, since both calls work on one
  // registry. The older object only loses its name there: it stays in its layer, and the registry
  // no longer leads to it.
  EXPECT_NE(registry.at("paper"), first);
  EXPECT_FALSE(first->removed());
  EXPECT_EQ(first->parent(), groups.at("hud").get());
}

TEST_F(PlistTest, ReturnsTheRegistryItself) {
  auto& registry = build({{.gen = "rect", .name = "a", .group = "g"}});
  EXPECT_EQ(&registry, &plist.registry());
}

TEST_F(PlistTest, LayerKeysAreAppliedAgainWithTheirDefaultsByALaterRecord) {
  build({{.gen = "rect",
          .name = "a",
          .group = "g",
          .w = 10,
          .h = 10,
          .gAlpha = 0.5,
          .gVisible = false,
          .gRotate = 30}});
  auto layer = groups.at("g");
  EXPECT_FALSE(layer->isVisible);
  EXPECT_DOUBLE_EQ(layer->alpha, 0.5);
  // The second record names the layer but gives no g keys, and that alone puts visibility, alpha
  // and rotation back to their defaults. A list that returns to a layer has to repeat the keys it
  // wants to keep.
  build({{.gen = "rect", .name = "b", .group = "g", .w = 10, .h = 10}});
  EXPECT_TRUE(layer->isVisible);
  EXPECT_DOUBLE_EQ(layer->alpha, 1);
  EXPECT_DOUBLE_EQ(layer->rotation, 0);
}

TEST_F(PlistTest, AlphaZeroIsAppliedAndAbsentAlphaIsNot) {
  // The second record has no group and lands in "g" as well. A given alpha of 0 must not be
  // mistaken for an absent one, which leaves the object at 1.
  auto& registry = build({{.gen = "rect", .name = "zero", .group = "g", .alpha = 0},
                          {.gen = "rect", .name = "plain"}});
  EXPECT_DOUBLE_EQ(registry.at("zero")->alpha, 0);
  EXPECT_DOUBLE_EQ(registry.at("plain")->alpha, 1);
}

TEST_F(PlistTest, GroupOnlyRecordOpensAnEmptyLayerThatLaterRecordsFill) {
  build({{.gen = "rect", .name = "back", .group = "bg"},
         {.group = "empty"},
         {.gen = "rect", .name = "inside"}});
  auto layer = groups.at("empty");
  EXPECT_EQ(layer->name, "gp.empty");
  // Index 1 puts the layer right behind "bg", although it had no content when it was opened.
  EXPECT_EQ(page->indexOf(layer.get()), 1);
  EXPECT_EQ(plist.registry().at("inside")->parent(), layer.get());
}

TEST_F(PlistTest, FirstMentionDecidesTheLayerOrder) {
  // The third record goes back to "one" and must not move that layer in front of "two".
  build({{.gen = "rect", .name = "a", .group = "one"},
         {.gen = "rect", .name = "b", .group = "two"},
         {.gen = "rect", .name = "c", .group = "one"}});
  EXPECT_EQ(page->indexOf(groups.at("one").get()), 0);
  EXPECT_EQ(page->indexOf(groups.at("two").get()), 1);
}

TEST_F(PlistTest, LayerIsCentredOnItsContentAndPlacedByItsAnchor) {
  build({{.gen = "rect",
          .name = "r",
          .group = "g",
          .x = 300,
          .y = 200,
          .w = 100,
          .h = 50,
          .gAnchor = {0, 0},
          .gX = 10,
          .gY = 20}});
  auto layer = groups.at("g");
  EXPECT_TRUE(layer->anchorChildren);
  // The rect is centred on its x and y, so it spans 250 to 350 and 175 to 225, and the middle of
  // the layer's content is (300, 200). That point is kept as xOrig and yOrig. With gAnchor at 0, 0
  // the top left corner then goes to gX, gY, which is why the bounds start at 10 and 20.
  EXPECT_DOUBLE_EQ(*fields(*layer).xOrig, 300);
  EXPECT_DOUBLE_EQ(*fields(*layer).yOrig, 200);
  auto bounds = plist.registry().at("r")->contentBounds();
  EXPECT_NEAR(bounds.xMin, 10, 1e-9);
  EXPECT_NEAR(bounds.yMin, 20, 1e-9);
}

TEST_F(PlistTest, LayerNamedOnlyBySkeletonRecordsIsNotCentred) {
  // The rect lies in "sk" too, but without naming it, and only a record that names a layer can
  // have it centred. The layer is then simply moved by gX and gY, and the rect's centre comes to
  // 500 + 100 = 600.
  build({{.gen = "spine", .name = "bird", .group = "sk", .gX = 100, .gY = 50},
         {.gen = "rect", .name = "perch", .x = 500, .y = 500, .w = 10, .h = 10}});
  auto layer = groups.at("sk");
  EXPECT_FALSE(layer->anchorChildren);
  EXPECT_DOUBLE_EQ(layer->x, 100);
  EXPECT_DOUBLE_EQ(layer->y, 50);
  EXPECT_NEAR(plist.registry().at("perch")->contentBounds().centerX(), 600, 1e-9);
}

TEST_F(PlistTest, SkeletonLayerIsCentredWhenAnotherRecordNamesItLater) {
  build({{.gen = "spine", .name = "bird", .group = "sk"},
         {.gen = "rect", .name = "perch", .group = "sk", .x = 500, .y = 500, .w = 10, .h = 10}});
  EXPECT_TRUE(groups.at("sk")->anchorChildren);
  // Centring the layer must not shift what is in it: with no gX or gY given, the rect stays at
  // 500.
  EXPECT_NEAR(plist.registry().at("perch")->contentBounds().centerX(), 500, 1e-9);
}

TEST_F(PlistTest, SkeletonHolderIsRegisteredWithItsTagAndSkeleton) {
  auto& registry =
      build({{.gen = "spine", .name = "bird", .group = "sk", .tag = "tui", .x = 40, .scale = 2}});
  auto holder = registry.at("bird");
  EXPECT_EQ(holder->name, "bird");
  EXPECT_EQ(fields(*holder).tag->text(), "tui");
  // Stops here if there is no skeleton. The holder is an ordinary display object in the layer, so
  // position and scale are read from it and not from the skeleton.
  ASSERT_TRUE(fields(*holder).spine);
  EXPECT_DOUBLE_EQ(holder->x, 40);
  EXPECT_DOUBLE_EQ(holder->xScale, 2);
  EXPECT_EQ(holder->parent(), groups.at("sk").get());
}

TEST_F(PlistTest, ButtonIsInvisibleYetTappableAndAlphaShowsIt) {
  int taps = 0;
  // A dispatch given as text is sent as a runtime event of that name; the next test gives a
  // function instead.
  runtime.events.addListener("next", [&](const platform::Event&) { ++taps; });
  auto& registry = build({{.gen = "button",
                           .name = "next",
                           .group = "g",
                           .dispatch = "next",
                           .x = 100,
                           .y = 100,
                           .w = 50,
                           .h = 50},
                          {.gen = "button",
                           .name = "shown",
                           .x = 900,
                           .w = 10,
                           .h = 10,
                           .alpha = 0.4,
                           .shape = "circle"}});
  // A button without an alpha is set to 0, unlike a rect, and the touch below must reach it all
  // the same.
  EXPECT_DOUBLE_EQ(registry.at("next")->alpha, 0);
  touches.touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(taps, 1);
  EXPECT_DOUBLE_EQ(registry.at("shown")->alpha, 0.4);
  EXPECT_EQ(registry.at("shown")->kind(), platform::Kind::Circle);
  // For a circle w is the diameter, so the width comes out as 10 and not 20.
  EXPECT_DOUBLE_EQ(registry.at("shown")->width(), 10);
}

// Drawn as a group kind, a button is transparent like any other and still takes touches.
TEST_F(PlistTest, ButtonDrawnAsAGroupKindTakesTouches) {
  std::vector<std::string> taps;
  auto tapped = [&taps](const TapRecord& tap) { taps.push_back(tap.name); };
  build({{.gen = "button",
          .name = "snapButton",
          .group = "g",
          .dispatch = tapped,
          .x = 200,
          .y = 200,
          .w = 100,
          .h = 100,
          .shape = "snap"},
         {.gen = "button",
          .name = "help.html",
          .dispatch = tapped,
          .x = 600,
          .y = 600,
          .w = 100,
          .h = 100,
          .shape = "webView"}});
  touches.touch(TouchPhase::Began, 200, 200);
  // For a webView the name is also the resource it shows. The touch falls at 600 + 100 / 2 = 650,
  // the middle of a box that starts at 600.
  touches.touch(TouchPhase::Began, 650, 650);
  EXPECT_EQ(taps, (std::vector<std::string>{"snapButton", "help.html"}));
}

// A text renderer that draws a 200 by 100 block with its origin at its top left corner,
// placed where `place` says.
class BoxRenderer : public TextRenderer {
 public:
  void configText(const TextRequest& request) override {
    last = request;
    block = std::make_shared<platform::Group>();
    // The rect is placed by its centre, so (100, 50) makes it reach from 0 to 200 and from 0 to
    // 100 inside the block. The call needs its platform:: because the member place hides the
    // function's name.
    block->insert(platform::place(nullptr, std::make_shared<platform::Rect>(200, 100), 100, 50));
    block->x = place.x;
    block->y = place.y;
  }
  platform::GroupPtr textReturn() const override { return block; }
  TextRequest last;
  platform::GroupPtr block;
  platform::Point place{0, 0};
};

TEST_F(PlistTest, TextAnchoredAtItsBottomCentreStandsThere) {
  auto table = std::make_unique<BoxRenderer>();
  auto multi = std::make_unique<BoxRenderer>();
  // The builder takes over both renderers, so plain pointers are kept to look into them
  // afterwards. They are good only as long as the builder keeps these renderers.
  auto* tableRenderer = table.get();
  auto* multiRenderer = multi.get();
  plist.setTextRenderers(std::move(table), std::move(multi));
  auto& registry = build({{.gen = "text",
                           .name = "t",
                           .group = "text1",
                           .x = 1024,
                           .y = 1486,
                           .w = 900,
                           .anchor = {0.5, 1},
                           .fill = {1, 0, 0},
                           .stroke = true,
                           .pageText = "pg9_1",
                           .fontSize = 70}});
  auto bounds = registry.at("t")->contentBounds();
  // The block is 200 by 100, so with its bottom centre at (1024, 1486) it spans 924 to 1124 and
  // 1386 to 1486. The w of 900 is passed to the renderer as the text width and does not stretch
  // the block.
  EXPECT_NEAR(bounds.centerX(), 1024, 1e-9);
  EXPECT_NEAR(bounds.yMax, 1486, 1e-9);
  EXPECT_EQ(tableRenderer->last.pageText, "pg9_1");
  EXPECT_EQ(tableRenderer->last.txtWidth, 900);
  EXPECT_EQ(tableRenderer->last.pageGroup, page);
  EXPECT_EQ(std::get<Components>(tableRenderer->last.fill.value), (Components{1, 0, 0}));
  EXPECT_FALSE(multiRenderer->last.textFile);

  // textMulti sends the record to the second renderer, which until now had received nothing, and
  // its file arrives there as textFile.
  build({{.gen = "text", .name = "m", .group = "text1", .textMulti = true, .file = "credits"}});
  EXPECT_EQ(multiRenderer->last.textFile, "credits");
}

TEST_F(PlistTest, TextWithoutPositionKeepsTheRenderersPlace) {
  auto renderer = std::make_unique<BoxRenderer>();
  renderer->place = {300, 40};
  plist.setTextRenderers(std::move(renderer), std::make_unique<BoxRenderer>());
  auto& registry = build({{.gen = "text", .name = "t", .group = "g", .pageText = "menu"},
                          {.gen = "text", .name = "y", .y = 90, .pageText = "menu"}});
  EXPECT_DOUBLE_EQ(registry.at("t")->x, 300);
  EXPECT_DOUBLE_EQ(registry.at("t")->y, 40);
  // x and y fall back separately: the record gives only y, so x is still the renderer's 300.
  EXPECT_DOUBLE_EQ(registry.at("y")->x, 300);
  EXPECT_DOUBLE_EQ(registry.at("y")->y, 90);
}

// platformSuffix goes into the device as its imageSuffix, while suffix is passed with the single
// createObj call. A row leaves either one absent by not naming it.
struct ImagePathCase {
  std::string name;
  double pixelWidth = 0;
  std::optional<std::string> platformSuffix;
  std::optional<std::string> suffix;
  StageRecord record;
  std::string path;
};

class ImagePathTest : public PlistFixture, public ::testing::WithParamInterface<ImagePathCase> {};

TEST_P(ImagePathTest, ReadsTheFileOfTheSuffixRule) {
  const auto& c = GetParam();
  Device custom = deviceWith(c.pixelWidth, c.platformSuffix);
  Plist builder{display, runtime, log, gal, custom};
  // The row's record carries only the keys that shape the path, and the rest is filled in on a
  // copy because the parameter is const.
  StageRecord record = c.record;
  record.gen = "imageRect";
  record.name = "img";
  record.group = "g";
  auto& registry =
      builder.createObj({.list = {record}, .group = groups, .pageGroup = page, .suffix = c.suffix});
  auto image = std::dynamic_pointer_cast<platform::Image>(registry.at("img"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->path, c.path);
}

// The builder adds "@2" itself unless the platform already does so or the screen is more than 2048
// pixels wide. Two rows of 2048 pixels show the first exception, since only the one with platform
// suffix "@2" gets a bare path. The limit is strict: 2048 still gets the suffix and 2732 does not.
// A suffix given with the call takes the place of "@2", and dir takes the place of "images/".
const ImagePathCase kImagePaths[] = {
    {.name = "BuilderAddsTheSuffix",
     .pixelWidth = 1024,
     .platformSuffix = "",
     .record = {.imgFile = "ui/pages"},
     .path = "images/ui/pages@2.png"},
    {.name = "NoPlatformSetBelowItsThreshold",
     .pixelWidth = 320,
     .record = {.imgFile = "ui/pages"},
     .path = "images/ui/pages@2.png"},
    {.name = "PlatformAddsTheSuffix",
     .pixelWidth = 2048,
     .platformSuffix = "@2",
     .record = {.imgFile = "ui/pages"},
     .path = "images/ui/pages.png"},
    {.name = "ScreenWiderThan2048",
     .pixelWidth = 2732,
     .platformSuffix = "",
     .record = {.imgFile = "ui/pages"},
     .path = "images/ui/pages.png"},
    {.name = "ExactlyTwoThousandFortyEight",
     .pixelWidth = 2048,
     .platformSuffix = "",
     .record = {.imgFile = "ui/pages"},
     .path = "images/ui/pages@2.png"},
    {.name = "Extension",
     .pixelWidth = 1024,
     .platformSuffix = "",
     .record = {.imgFile = "ui/pages", .extension = "jpg"},
     .path = "images/ui/pages@2.jpg"},
    {.name = "Folder",
     .pixelWidth = 1024,
     .platformSuffix = "",
     .record = {.imgFile = "wing", .dir = "spineData/"},
     .path = "spineData/wing@2.png"},
    {.name = "CallersSuffix",
     .pixelWidth = 1024,
     .platformSuffix = "",
     .suffix = "@half",
     .record = {.imgFile = "ui/pages"},
     .path = "images/ui/pages@half.png"},
};
INSTANTIATE_TEST_SUITE_P(Suffixes, ImagePathTest, ::testing::ValuesIn(kImagePaths),
                         harness::rowName);

TEST_F(PlistTest, MissingImageStandsInAtTheRecordsSize) {
  auto& registry = build({{.gen = "imageRect",
                           .name = "sky",
                           .group = "g",
                           .x = 5,
                           .y = 6,
                           .w = -300,
                           .h = 200,
                           .imgFile = "pg1/sky"}});
  auto image = std::dynamic_pointer_cast<platform::Image>(registry.at("sky"));
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->standIn());
  // A negative w stands for a mirrored image: the size is its absolute value, and the sign turns
  // into flipX.
  EXPECT_DOUBLE_EQ(image->width(), 300);
  EXPECT_DOUBLE_EQ(image->height(), 200);
  EXPECT_TRUE(image->flipX);
  EXPECT_DOUBLE_EQ(image->x, 5);
  EXPECT_EQ(log.count("** IMAGE NOT FOUND = images/pg1/sky@2.png"), 1);
}

TEST_F(PlistTest, TextImageTakesItsSizeFromTheTableOfTheLanguage) {
  gal.lang = "reo";
  // The record has no w or h, so the size can only come from the table, under the name and
  // language joined as theend_reo. A missing entry is a fault, as the NoTextImageSize row shows.
  auto& registry = build({{.gen = "textImg", .name = "theend", .group = "g", .x = 1024}});
  auto image = std::dynamic_pointer_cast<platform::Image>(registry.at("theend"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->path, "images/lang/theend_reo@2.png");
  EXPECT_DOUBLE_EQ(image->width(), 1015);
  EXPECT_DOUBLE_EQ(image->height(), 306);
}

TEST_F(PlistTest, SpriteStandsPausedWithItsSheetAndSequenceInGal) {
  // The sheet is 128 by 32 and holds two frames of 64 by 32 side by side, so the sprite is one
  // frame wide, 64, and not as wide as the sheet.
  auto& registry = build({{.gen = "sprite",
                           .name = "rain",
                           .group = "g",
                           .x = 10,
                           .imgFile = "pg4/rain",
                           .options = SheetOptions{{{0, 0, 64, 32}, {64, 0, 64, 32}}, 128, 32},
                           .start = 1,
                           .count = 2,
                           .time = 400,
                           .loopCount = 0,
                           .loopDirection = "forward"}});
  ASSERT_TRUE(gal.spriteStash.count("rain"));
  EXPECT_EQ(gal.spriteStash.at("rain")->path, "sprites/pg4/rain@2.png");
  EXPECT_EQ(gal.spriteStash.at("rain")->frames.size(), 2u);
  const auto& sequence = gal.spriteSeq.at("rain");
  // The sequence is stored under the record's name, yet its own name is the fixed "imageSprite".
  EXPECT_EQ(sequence.name, "imageSprite");
  EXPECT_EQ(sequence.count, 2);
  EXPECT_DOUBLE_EQ(sequence.time, 400);
  EXPECT_DOUBLE_EQ(registry.at("rain")->width(), 64);
  EXPECT_DOUBLE_EQ(registry.at("rain")->x, 10);
  auto sprite = std::dynamic_pointer_cast<platform::Sprite>(registry.at("rain"));
  ASSERT_TRUE(sprite);
  EXPECT_FALSE(sprite->isPlaying());
  // Sheets go with the page: cancelAll empties this stash just as it does those for timers and
  // tweens.
  gal.cancelAll();
  EXPECT_TRUE(gal.spriteStash.empty());
}

// A refused sheet stands in as a box, and its entry is in gal like that of any sprite.
TEST_F(PlistTest, SpriteWhoseSheetIsRefusedStillHasItsSheetEntry) {
  // The second frame has a width of 0, for which the whole sheet is refused. The log counts frames
  // from 1, and the box takes its width from the first frame.
  auto& registry = build({{.gen = "sprite",
                           .name = "rain",
                           .group = "g",
                           .imgFile = "pg4/rain",
                           .options = SheetOptions{{{0, 0, 64, 32}, {64, 0, 0, 32}}, 128, 32}}});
  EXPECT_EQ(log.count("** IMAGE SHEET REFUSED = sprites/pg4/rain@2.png: frame 2 is empty"), 1);
  EXPECT_DOUBLE_EQ(registry.at("rain")->width(), 64);
  ASSERT_TRUE(gal.spriteStash.count("rain"));
  EXPECT_EQ(gal.spriteStash.at("rain")->path, "sprites/pg4/rain@2.png");
  EXPECT_EQ(gal.spriteStash.at("rain")->frames.size(), 2u);
  EXPECT_TRUE(gal.spriteSeq.count("rain"));
}

TEST_F(PlistTest, KindsBuildTheirObjects) {
  auto& registry = build({
      {.gen = "roundRect",
       .name = "panel",
       .group = "g",
       .w = 100,
       .h = 40,
       .strokeClr = {0, 0, 1}},
      {.gen = "circle", .name = "dot", .x = 50, .y = 60, .w = 30},
      {.gen = "ellipse", .name = "ring", .x = 10, .y = 20, .w = 200, .h = 100},
      {.gen = "imageFill", .name = "tex", .w = 64, .h = 64, .imgFile = "shared/texture1"},
      {.gen = "snap", .name = "shot", .x = 7, .w = 64, .h = 64},
      {.gen = "webView", .name = "help.html", .w = 300, .h = 200},
  });
  auto panel = std::dynamic_pointer_cast<platform::Rect>(registry.at("panel"));
  ASSERT_TRUE(panel);
  // The record gives neither a corner radius nor a stroke width, so 12 and 6 are the defaults of a
  // roundRect whose stroke colour is set.
  EXPECT_DOUBLE_EQ(panel->cornerRadius, 12);
  EXPECT_DOUBLE_EQ(panel->strokeWidth, 6);
  EXPECT_DOUBLE_EQ(panel->stroke.color.b, 1);
  EXPECT_DOUBLE_EQ(registry.at("dot")->width(), 30);
  // An ellipse is placed by the top left corner of its box: from x 10 with a width of 200 it
  // reaches 210, and from y 20 with a height of 100 it reaches 120.
  auto ring = registry.at("ring")->contentBounds();
  EXPECT_NEAR(ring.xMin, 10, 1e-3);
  EXPECT_NEAR(ring.xMax, 210, 1e-3);
  EXPECT_NEAR(ring.yMin, 20, 1e-3);
  EXPECT_NEAR(ring.yMax, 120, 1e-3);
  EXPECT_EQ(registry.at("tex")->fill.kind, platform::Paint::Kind::Image);
  // A fill image gets the same suffix as other images, but no "images/" folder in front.
  EXPECT_EQ(registry.at("tex")->fill.imagePath, "shared/texture1@2.png");
  EXPECT_EQ(registry.at("shot")->kind(), platform::Kind::Snapshot);
  EXPECT_DOUBLE_EQ(registry.at("shot")->x, 7);
  EXPECT_NEAR(registry.at("help.html")->width(), 300, 1e-9);
  EXPECT_EQ(log.count("webView help.html"), 1);
}

TEST_F(PlistTest, PropertiesPaintAndTransformTheObject) {
  auto& registry = build({
      {.gen = "rect",
       .name = "grad",
       .group = "g",
       .id = 7,
       .tag = "sky",
       .visible = false,
       .rotate = 45,
       .scale = 2,
       .yScale = 3,
       .fill = "grad",
       .color1 = {1, 0, 0},
       .color2 = {0, 0, 1},
       .stroke = 4,
       .strokeClr = {0, 1, 0},
       .effect = "sepia",
       .mode = "add"},
      {.gen = "rect", .name = "grey", .fill = {0.5}},
  });
  auto& grad = *registry.at("grad");
  EXPECT_EQ(grad.fill.kind, platform::Paint::Kind::Gradient);
  // The record names no direction, so "down" is the default for a gradient.
  EXPECT_EQ(grad.fill.direction, "down");
  EXPECT_DOUBLE_EQ(grad.fill.color2.b, 1);
  EXPECT_DOUBLE_EQ(grad.strokeWidth, 4);
  EXPECT_DOUBLE_EQ(grad.stroke.color.g, 1);
  // The record gives the short name, and the builder puts "filter." in front of it.
  EXPECT_EQ(grad.effect, "filter.sepia");
  EXPECT_EQ(grad.blendMode, "add");
  EXPECT_FALSE(grad.isVisible);
  EXPECT_DOUBLE_EQ(grad.rotation, 45);
  // scale sets both axes and yScale then overrides its own, so the outcome is 2 across and 3 down.
  EXPECT_DOUBLE_EQ(grad.xScale, 2);
  EXPECT_DOUBLE_EQ(grad.yScale, 3);
  EXPECT_EQ(fields(grad).gen, "rect");
  // An id may be given as a number and is read back as text.
  EXPECT_EQ(fields(grad).id->text(), "7");
  EXPECT_EQ(fields(grad).tag->text(), "sky");
  // A colour with a single component is a grey, so the 0.5 shows up in green too.
  EXPECT_DOUBLE_EQ(registry.at("grey")->fill.color.g, 0.5);
}

TEST_F(PlistTest, LogsTheListName) {
  build({{.group = "g"}}, "hudList");
  EXPECT_EQ(log.count("******** imgMode = hudList **********"), 1);
}

// says is a piece of the error message, so the wording around it may change without breaking a
// row.
struct FaultCase {
  std::string name;
  StageRecord record;
  std::string says;
};

class FaultTest : public PlistFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, StopsAtTheRecordAndKeepsWhatWasBuilt) {
  const auto& c = GetParam();
  StageList list{
      {.gen = "rect", .name = "before", .group = "g"}, c.record, {.gen = "rect", .name = "after"}};
  // Within one list the faulty record would fall into the layer opened by "before" and be no
  // fault. Building in two calls brings the fault out, because the current layer does not carry
  // over from one call to the next, even though the group table does.
  if (c.name == "NoLayer") list = {{.gen = "rect", .name = "before", .group = "g"}};
  try {
    if (c.name == "NoLayer") {
      build(list, "p_3");
      build({c.record, {.gen = "rect", .name = "after"}}, "p_3");
    } else {
      build(list, "p_3");
    }
    // Reached only when nothing was thrown. The catch takes StageListError alone, so an exception
    // of another type fails the test by itself.
    FAIL() << "no error";
  } catch (const StageListError& error) {
    std::string what = error.what();
    EXPECT_NE(what.find("\"p_3\""), std::string::npos) << what;
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
  }
  // Records are built one after the other and nothing is rolled back, so a caller that catches the
  // error is left with the objects made before it.
  EXPECT_TRUE(plist.registry().count("before"));
  EXPECT_FALSE(plist.registry().count("after"));
}

// The size fault asks for p9t1_eng although the row sets no language, so "eng" is what Gal starts
// with. The button row guards against a shape that would lead the button kind back to itself.
const FaultCase kFaults[] = {
    {.name = "UnknownKind",
     .record = {.gen = "sparkle", .name = "s"},
     .says = "\"sparkle\" names no kind"},
    {.name = "GenWithoutName", .record = {.gen = "rect"}, .says = "a gen without a name"},
    {.name = "NameWithoutGen", .record = {.name = "lonely"}, .says = "a name without a gen"},
    {.name = "NoLayer", .record = {.gen = "rect", .name = "r"}, .says = "no layer named before it"},
    {.name = "NoTextImageSize", .record = {.gen = "textImg", .name = "p9t1"}, .says = "p9t1_eng"},
    {.name = "WebResourceOutsideTheRoot",
     .record = {.gen = "webView", .name = "../../etc/passwd"},
     .says = "outside the content root"},
    {.name = "ButtonDrawnAsButton",
     .record = {.gen = "button", .name = "b", .shape = "button"},
     .says = "cannot be drawn"},
};
INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(kFaults), harness::rowName);

TEST_F(PlistTest, FaultWithoutListNameNamesThePosition) {
  try {
    build({{.group = "g"}, {.gen = "rect", .name = "ok"}, {.gen = "wobble", .name = "bad"}});
    FAIL() << "no error";
  } catch (const StageListError& error) {
    // Without a list name the message gives the position instead, counted from 1: "bad" is the
    // third record.
    EXPECT_NE(std::string(error.what()).find("record 3"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("name \"bad\""), std::string::npos);
  }
}

TEST_F(PlistTest, NewLayerWithoutPageGroupIsAFault) {
  // The group table is still empty, so the layer would have to be made, and without a page group
  // there is nothing to put it in.
  StageList list{{.gen = "rect", .name = "r", .group = "g"}};
  EXPECT_THROW(plist.createObj({.list = list, .group = groups}), StageListError);
}

TEST_F(PlistTest, DisposeTwiceFindsAnEmptyRegistryTheSecondTime) {
  auto& registry =
      build({{.gen = "rect", .name = "a", .group = "g"}, {.gen = "spine", .name = "bird"}});
  auto a = registry.at("a");
  // Kept aside because the registry is empty after dispose and the skeleton could no longer be
  // reached through it.
  auto spine = fields(*registry.at("bird")).spine;
  spine->animation({.seq = "fly"});
  // One object is removed beforehand, so that dispose also meets an entry that is already off the
  // stage.
  a->removeSelf();
  plist.dispose();
  EXPECT_TRUE(registry.empty());
  EXPECT_TRUE(a->removed());
  EXPECT_FALSE(spine->animationIsPlaying);
  // Only the registry's objects go. The layer stays on the page, and whoever owns the page has to
  // remove it.
  EXPECT_EQ(groups.at("g")->parent(), page.get());
  plist.dispose();
  EXPECT_EQ(log.count("Dispose pList"), 2);
}

TEST_F(PlistTest, ClearEntryDropsOnlyTheEntry) {
  auto& registry = build({{.gen = "rect", .name = "a", .group = "g"}});
  auto a = registry.at("a");
  plist.clearEntry("a");
  EXPECT_FALSE(registry.count("a"));
  // The object stays on the stage, so the caller needs a pointer of its own to remove it later.
  EXPECT_FALSE(a->removed());
}

TEST_F(PlistTest, PrintImgListsEveryEntry) {
  auto& registry = build({{.gen = "rect", .name = "a", .group = "g"}});
  plist.printImg(registry);
  EXPECT_EQ(log.count("printing image"), 1);
  EXPECT_EQ(log.count("k, v = a display object a"), 1);
}

}  // namespace
}  // namespace book
