// Page 12: the pan to the fire.
//   lists     declareStages: "part1", the sky, the landscape, the trees and the nest, the drag
//             surface and the first text; "part2", the men with their flames, the plume and
//             the second text
//   parts     part1: the birds and the farm, then at 400 ms the fire and the drag; part2: the
//             fire's sound and the douse button
//   handlers  the drag, which pans six layers; the tap on the men, which ends the page
#include "pages/story/page_12.hpp"

#include <cmath>

#include "platform/display/sprite.hpp"

namespace book {

namespace {

const std::vector<std::string> kFarmCalls = {"chirp1", "chirp2", "chirp3",
                                             "chirp4", "chirp5", "chirp6"};

// A flame sprite: six frames of `w` x `h` stacked down its sheet with a margin of 2, run in
// 600 ms without end.
StageRecord flame(const std::string& name, const std::string& sheet, int w, int h, int sheetW,
                  int sheetH) {
  SheetOptions options{.sheetContentWidth = sheetW, .sheetContentHeight = sheetH};
  for (int k = 1; k <= 6; ++k) options.frames.push_back({2, 2 + (k - 1) * (h + 2), w, h});
  return {.gen = "sprite",
          .name = name,
          .imgFile = sheet,
          .options = options,
          .start = 1,
          .count = 6,
          .time = 600,
          .loopCount = 0,
          .loopDirection = "forward"};
}

// Each pan step is this share of its layer's travel.
constexpr double kStepShare = 0.03;

}  // namespace

// The records are chosen so that the pan's numbers hold: the landscape `bg` runs from x 0 to
// the right edge of `grnd_clr4` (centre 2776, width 154), `tree1`'s content centres at 572.5,
// `tree2`'s at 866.5, and the sky starts at 0. The birds and the front of the nest are placed
// for where they land, on the nest within `tree1`'s content; the men's records for their layer's
// right edge at 2048, with `flame2` 428 left of it, under the plume once the pan has ended.
void Page12::declareStages() {
  const double W = screenWidth, H = screenHeight, cx = screenCenterX, cy = screenCenterY;

  StageList list = {
      {.gen = "rect",
       .name = "skyTop",
       .group = "sky",
       .x = 1024,
       .y = 400,
       .w = 2048,
       .h = 800,
       .fill = {0.62, 0.78, 0.86},
       .gAnchor = {0, 0.5}},
      {.gen = "rect",
       .name = "skyLow",
       .x = 1024,
       .y = 1150,
       .w = 2048,
       .h = 772,
       .fill = {0.78, 0.86, 0.84}},
      image("cloud_r", 1500, 300, 800, 260),
      image("cloud_l", 500, 420, 700, 240),
  };
  for (int i = 0; i < 4; ++i) {
    StageRecord strip = {.gen = "imageRect",
                         .name = "stress" + std::to_string(i + 1),
                         .x = W / 8 + i * W / 4,
                         .y = cy,
                         .w = W / 4,
                         .h = H,
                         .alpha = 0.2,
                         .imgFile = "shared/grad1"};
    if (i == 0) strip.group = "stress";
    list.push_back(strip);
  }
  StageRecord flame3 = flame("flame3", "flames3", 242, 292, 249, 1766);
  flame3.group = "flame3";
  flame3.x = 2600;
  flame3.y = 1000;
  list.push_back({.group = "smoke"});
  list.push_back(flame3);
  list.push_back({.group = "scene", .gAnchor = {0, 0.5}});
  StageList landscape = {
      {.gen = "rect",
       .name = "rect1",
       .group = "bg",
       .x = 1400,
       .y = 1150,
       .w = 2800,
       .h = 772,
       .fill = {0.45, 0.55, 0.30},
       .gAnchor = {0, 0.5}},
      {.gen = "rect",
       .name = "grnd_clr1",
       .x = 500,
       .y = 1300,
       .w = 1000,
       .h = 472,
       .fill = {0.40, 0.50, 0.26}},
      {.gen = "rect",
       .name = "grnd_clr2",
       .x = 1400,
       .y = 1300,
       .w = 800,
       .h = 472,
       .fill = {0.46, 0.48, 0.25}},
      {.gen = "rect",
       .name = "grnd_clr3",
       .x = 2200,
       .y = 1300,
       .w = 800,
       .h = 472,
       .fill = {0.52, 0.45, 0.24}},
      {.gen = "rect",
       .name = "grnd_clr4",
       .x = 2776,
       .y = 1300,
       .w = 154,
       .h = 472,
       .fill = {0.55, 0.42, 0.22}},
      image("bg7", 2400, 800, 900, 500),
      image("bg6", 1800, 850, 900, 500),
      image("bg5", 1200, 900, 900, 500),
      image("bg4", 700, 950, 900, 500),
      image("bg3", 450, 1000, 900, 500),
      image("bg2", 1600, 1150, 1400, 500),
      image("bg1", 1000, 1300, 2000, 472),
      image("bush5", 2500, 1250, 500, 300),
      image("log", 1900, 1350, 400, 150),
  };
  list.insert(list.end(), landscape.begin(), landscape.end());

  StageRecord bigTree = imageRecord("bigTree", img("bigtree"), 866.5, 700, 600, 1400);
  bigTree.group = "tree2";
  StageRecord branch = image("tree1_bch", 572.5, 640, 1145, 1000);
  branch.group = "tree1";
  StageRecord nestBck = imageRecord("nestBck", img("nest_bck"), 700, 500, 500, 200);
  StageRecord zeko1 = idleBird("zeko1", 1, 560, 470, 0.3, "page1");
  zeko1.group = "zekos";
  zeko1.attach = kOpenBeak;
  StageRecord zeko3 = idleBird("zeko3", 6, 670, 460, 0.3, "page1");
  zeko3.attach = kOpenBeak;
  zeko3.attach.push_back({"zeko_big/tail1", ""});
  zeko3.attach.push_back({"zeko_big/tail_tip1", ""});
  StageRecord zeko4 = idleBird("zeko4", 6, 780, 470, 0.3, "page1");
  zeko4.flipX = true;
  StageRecord nestFore = imageRecord("nestFore", img("nest_fore"), 700, 520, 520, 180);
  list.insert(list.end(), {bigTree,
                           branch,
                           nestBck,
                           zeko1,
                           zeko3,
                           zeko4,
                           nestFore,
                           idleBird("zeko2", 4, 890, 480, 0.3, "page1"),
                           {.gen = "rect",
                            .name = "nextPart",
                            .group = "btns",
                            .x = cx,
                            .y = cy,
                            .w = W,
                            .h = H,
                            .alpha = 0},
                           textLayer(1)});
  stages["part1"] = std::move(list);

  StageRecord btn1 = {.gen = "button",
                      .name = "btn1",
                      .group = "men",
                      .dispatch = [this](const TapRecord& tap) { douse(tap.target); },
                      .x = 1860,
                      .y = 1000,
                      .w = 300,
                      .h = 700,
                      .gAnchor = {1, 0.5}};
  StageRecord flame1 = flame("flame1", "flames1", 220, 334, 224, 2018);
  flame1.x = 1450;
  flame1.y = 1250;
  flame1.anchor = {0.5, 1};
  flame1.scale = 0.3;
  StageRecord flame2 = flame("flame2", "flames2", 154, 314, 158, 1898);
  flame2.x = 2048 - 428;
  flame2.y = 1250;
  flame2.anchor = {0.5, 1};
  flame2.scale = 0.7;
  stages["part2"] = {
      btn1,
      image("man2", 1700, 1000, 220, 560),
      image("man1", 1880, 1010, 240, 600),
      image("man3", 1980, 1020, 136, 580),
      flame1,
      flame2,
      {.gen = "imageRect",
       .name = "plume",
       .group = "plume",
       .x = W - 464,
       .y = 1250,
       .w = 100,
       .h = 361,
       .anchor = {0.5, 1},
       .alpha = 0,
       .imgFile = img("plume")},
      textLayer(2),
  };
}

void Page12::build() {
  lastX_ = 0;
  steps_.clear();
  drag_.reset();
  declareStages();
  buildStage("part1");
  // The moved layers keep their local places: their records are placed for where they land.
  layer("tree1")->insert(layer("zekos"));
  auto scene = layer("scene");
  scene->insert(layer("flame3"));
  scene->insert(layer("bg"));
  for (const char* key : {"sky", "bg"}) layer(key)->xScale = screenWidth / 2048;
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

void Page12::setup() {
  s.audiolist.create({.list = "p_12"});
  s.control.partPlay();
}

void Page12::part1() {
  s.audiolist.play({.name = "farm", .channel = 4, .volume = 0.6, .loop = true});
  s.audiolist.play({.channel = 6, .loop = true, .random = kFarmCalls});
  s.audiolist.fadeIn();
  idleLoop({.birds = birdRun(4)});
  after("sc2", 400, [this] { buildFire(); });
}

// The far end of the landscape: the men with their flames and the smoke, out of sight at
// the scene's right end; then the first text and the narration, whose end opens the drag.
void Page12::buildFire() {
  buildStage("part2");
  enable(object("btn1"), false);
  for (double x : {0.0, 200.0})
    s.particles1.smoke({.imgFile = "images/shared/smoke.png",
                        .imgW = 255,
                        .imgH = 255,
                        .group = layer("smoke"),
                        .number = 60,
                        .xStart = x,
                        .yStart = 600,
                        .yEnd = -255,
                        .speed = 2});
  for (const char* name : {"flame1", "flame2", "flame3"})
    if (auto sprite = std::dynamic_pointer_cast<platform::Sprite>(object(name))) sprite->play();
  auto scene = layer("scene");
  layer("men")->x = scene->width() - 20;
  layer("smoke")->x = scene->width() - 700;
  s.anchorgroups.create(scene, 1, 0.5);
  computeSteps();
  textIn({});
  narrate({.also = [this] { startDrag(); }});
}

// Each layer moves 3 % of its travel per leftward event; the trees travel further than the
// scene and the sky less, so the layers move at different speeds.
void Page12::computeSteps() {
  auto x = [this](const char* key) { return layer(key)->x; };
  steps_ = {
      {"smoke", kStepShare * (x("smoke") - (screenRight - 700))},
      {"sky", kStepShare * (x("sky") + std::abs(x("sky") - 500))},
      {"men", kStepShare * (x("men") - (screenRight - 20))},
      {"tree1", kStepShare * (x("tree1") + 600)},
      {"tree2", kStepShare * x("tree2")},
      {"scene", kStepShare * (x("scene") - screenRight)},
  };
}

void Page12::startDrag() {
  auto surface = object("nextPart");
  if (!surface) return;
  surface->isHitTestable = true;
  drag_ = onTouch(
      surface, [this](platform::TouchEvent& touch) { return dragged(touch); }, TouchFocus::None);
}

// Every phase counts: a leftward event pans until `tree1` has reached its end, and the next
// one ends the pan. The touch goes on to what lies below.
bool Page12::dragged(const platform::TouchEvent& touch) {
  if (touch.phase == platform::TouchPhase::Began) lastX_ = touch.x;
  if (touch.x < lastX_) {
    if (layer("tree1")->x > -599) {
      for (const PanStep& pan : steps_) layer(pan.layer)->x -= pan.step;
    } else {
      endPan();
      return false;
    }
  }
  lastX_ = touch.x;
  return false;
}

// The listener goes inside its own call, so the rest of the drag reaches nothing.
void Page12::endPan() {
  if (!drag_) return;
  removeTouch(*drag_);
  drag_.reset();
  if (auto surface = object("nextPart")) surface->removeSelf();
  s.plist.clearEntry("nextPart");
  s.control.partPlay();
}

void Page12::part2() {
  textSwap({});
  enable(object("btn1"), false);
  narrate({.target = object("btn1"), .waitOff = 2000, .key = "vo"});
  s.audiolist.stopList(6);
  s.platform.audio->stop(6);
  s.audiolist.play({.name = "fire", .channel = 5, .volume = 0.8, .loop = true, .fadeIn = 1000.0});
}

void Page12::douse(const platform::ObjectPtr& button) {
  tapResponse(button, {.sound = {.name = "douse"}, .then = [this] {
                         object("flame2")->alpha = 0;
                         auto plume = object("plume");
                         plume->alpha = 1;
                         tween({.obj = plume,
                                .tag = "plume",
                                .time = 1,
                                .yScale = 1.3,
                                .alpha = 0,
                                .onComplete = [this](const platform::ObjectPtr&) {
                                  s.control.changePage();
                                }});
                       }});
}

}  // namespace book
