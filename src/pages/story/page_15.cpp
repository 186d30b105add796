// Page 15. Sections: the stage list; setup and the parts; the drag and the exit.
#include "pages/story/page_15.hpp"

#include "framework/object_fields.hpp"
#include "pages/story/shade_pair.hpp"

namespace book {

namespace {

// Where the drag hands the ship over to its glide out of the scene.
constexpr double kExitX = -700;
constexpr double kDragStep = 10;
constexpr int kWakeChannel = 7;

const std::vector<std::string> kChirps = {"chirp1", "chirp2", "chirp3",
                                          "chirp4", "chirp5", "chirp6"};

}  // namespace

// ---- The stage list ------------------------------------------------------------------------

// The sea lies below the horizon at y 768, the split sun stands on it at the centre, and the
// ship sits on the sea in front of the sun's reflection. The branches frame the scene: the
// right-hand ones pinned to the right edge, the left-hand ones to the left, a bird on each.
void Page15::declareStages() {
  const double w = screenWidth, cx = screenCenterX;

  StageList setup;

  append(setup, {
                    screenRect("bg", {0.663, 0.843, 0.757}),
                    {.gen = "imageRect",
                     .name = "sea",
                     .group = "sea",
                     .x = cx,
                     .y = 1152,
                     .w = w,
                     .h = 768,
                     .imgFile = img("sea")},
                    {.group = "sunRays"},
                    {.gen = "imageRect",
                     .name = "sunL",
                     .group = "sun",
                     .x = 934,
                     .y = 700,
                     .w = 180,
                     .h = 360,
                     .imgFile = img("sunl"),
                     .gX = cx},
                    imageRecord("sunR", img("sunr"), 1114, 700, 180, 360),
                    {.gen = "imageRect",
                     .name = "sea_ol",
                     .group = "seaOverlay",
                     .x = cx,
                     .y = 1152,
                     .w = w,
                     .h = 768,
                     .alpha = 0.8,
                     .imgFile = img("sea")},
                });
  // A faint shadow along the horizon.
  append(setup, shadePair({.name = "stressL",
                           .group = "horizon",
                           .y = 790,
                           .h = 140,
                           .fill = {0, 0, 0},
                           .gAnchor = {0, 0.5},
                           .gX = 0,
                           .gW = w,
                           .gAlpha = 0.1},
                          "stressR"));
  append(
      setup,
      {
          {.gen = "imageRect",
           .name = "sunReflectL",
           .group = "reflections",
           .x = 934,
           .y = 1000,
           .w = 180,
           .h = 440,
           .imgFile = img("sunreflectl"),
           .gX = cx},
          imageRecord("sunReflectR", img("sunreflectr"), 1114, 1000, 180, 440),
          // The ship on the sea at the centre; `shipBtn` over it is the drag area, centred at
          // (screenCenterX, 1000) once the layer stands on the screen's centre.
          {.gen = "imageRect",
           .name = "ship",
           .group = "ship",
           .x = 1024,
           .y = 960,
           .w = 600,
           .h = 480,
           .imgFile = img("ship"),
           .gX = cx,
           .gAlpha = 0},
          {.gen = "imageRect",
           .name = "boatflection",
           .x = 1024,
           .y = 1260,
           .w = 600,
           .h = 160,
           .imgFile = img("boatflection")},
          {.gen = "rect", .name = "shipBtn", .x = 1024, .y = 1000, .w = 650, .h = 572, .alpha = 0},
          {.group = "smoke", .gAlpha = 0},
          {.group = "vessel"},
          // The right-hand branches, from the edge inwards; the flowers are the left-hand
          // ones mirrored.
          {.gen = "imageRect",
           .name = "branchR2",
           .group = "treeR",
           .x = 1820,
           .y = 560,
           .w = 460,
           .h = 200,
           .imgFile = img("branchr2"),
           .gAnchor = {1, 0.5},
           .gX = w},
          imageRecord("branchR1", img("branchr1"), 1700, 700, 700, 220),
          imageRecord("folR2", img("folr2"), 1900, 380, 300, 420),
          imageRecord("folR1", img("folr1"), 1760, 880, 420, 360),
          image("flower1", 1560, 640, 160, 160),
          imageRecord("flowersRtop", img("flowersltop"), 1880, 300, -320, 260),
          imageRecord("flowersRmid", img("flowerslmid"), 1640, 560, -300, 240),
          imageRecord("flowersRlow", img("flowersllow"), 1860, 980, -340, 260),
          // The left-hand branches, at the canvas's left edge.
          {.gen = "imageRect",
           .name = "branchL3",
           .group = "treeL",
           .x = 180,
           .y = 440,
           .w = 360,
           .h = 180,
           .imgFile = img("branchl3")},
          imageRecord("branchL2", img("branchl2"), 300, 660, 600, 200),
          imageRecord("branchL1", img("branchl1"), 260, 900, 520, 220),
          imageRecord("folL3", img("foll3"), 140, 300, 280, 380),
          imageRecord("folL2", img("foll2"), 420, 560, 360, 300),
          imageRecord("folL1", img("foll1"), 200, 1080, 400, 420),
          imageRecord("flowersLtop", img("flowersltop"), 160, 260, 320, 260),
          imageRecord("flowersLmid", img("flowerslmid"), 480, 600, 300, 240),
          imageRecord("flowersLlow", img("flowersllow"), 180, 1000, 340, 260),
          image("flower2", 560, 700, 160, 160),
          // The two birds stand on the branches: zeko2 548 units from the right edge.
          {.gen = "spine",
           .name = "zeko1",
           .group = "zekos",
           .tag = 4,
           .x = 420,
           .y = 640,
           .scale = 0.5,
           .data = "zeko_big",
           .suffix = "@half",
           .scheme = "page1",
           .pose = "pose4_loop1"},
          {.gen = "spine",
           .name = "zeko2",
           .tag = 1,
           .x = w - 548,
           .y = 680,
           .scale = 0.5,
           .data = "zeko_big",
           .suffix = "@half",
           .attach = kOpenBeak,
           .scheme = "page1",
           .pose = "pose1_loop1",
           .flipX = true},
          textLayer(1),
          textLayer(2),
          fullScreenButton(
              "nextPage",
              [this](const TapRecord& tap) {
                tapResponse(tap.target, {.sound = {}, .then = [this] { control.partPlay(); }});
              },
              "btn"),
      });
  stages["setup"] = std::move(setup);
}

void Page15::build() {
  lastX_ = 0;
  drag_ = 0;
  declareStages();
  buildStage("setup");

  // The rays radiate from the screen's centre, blink, and turn once a minute.
  auto rays = layer("sunRays");
  s.particles1.sunRays({.obj = "images/shared/ray4.png",
                        .objW = 1342,
                        .objH = 100,
                        .number = 30,
                        .group = rays,
                        .alpha = 0.4,
                        .seed = 10,
                        .animation = "rotation"});
  rays->x = screenCenterX;
  rays->y = screenCenterY;

  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

// ---- Setup and the parts --------------------------------------------------------------------

void Page15::setup() {
  s.audiolist.create({.list = "p_15"});
  enable(object("nextPage"), false);
  control.partPlay();
}

void Page15::part1() {
  textIn({.part = 1});
  narrate({.target = object("nextPage")});
  s.audiolist.play({.channel = 2, .volume = 0.6, .loop = true, .random = kChirps});
  s.audiolist.play({.name = "beach", .channel = 3, .volume = 0.5, .loop = true, .fadeIn = 1000.0});
  s.audiolist.play({.name = "forest", .channel = 4, .volume = 1, .loop = true, .fadeIn = 1000.0});
  // Page 14's music, when it plays on, stands in for the page's own.
  if (!s.audiolist.isChannelPlaying({.name = "music1"}))
    s.audiolist.play({.name = "mornC", .loop = true});
  idleLoop({.birds = birdRun(2)});
}

void Page15::part2() {
  auto smoke = layer("smoke");
  for (double from : {0.0, 110.0})
    s.particles1.smoke({.imgFile = "images/shared/smoke.png",
                        .imgW = 255,
                        .imgH = 255,
                        .group = smoke,
                        .number = 60,
                        .xStart = screenCenterX + from,
                        .xEnd = screenCenterX + from + 200,
                        .yStart = 600,
                        .yEnd = -255,
                        .speed = 2});
  auto ship = layer("ship");
  for (const auto& l : {ship, smoke}) tween({.obj = l, .time = 1, .alpha = 1});
  // Ship, reflection, drag area and smoke move together from now on, the ship over its smoke.
  for (const auto& l : {smoke, ship}) moveInto(l, layer("vessel"));

  textSwap({.from = 1, .to = 2});
  s.audiolist.play({.name = "horn", .channel = 6, .volume = 0.5});
  s.audiolist.play({.name = "wake", .channel = kWakeChannel, .volume = 0, .loop = true});
  narrate({.also = [this] { startDrag(); }});

  if (s.audiolist.isChannelPlaying({.name = "music1"})) {
    s.audiolist.pause({.name = "music1"});
    s.audiolist.globlDispose();
  } else {
    s.audiolist.pause({.name = "mornC"});
  }
}

// ---- The drag and the exit ------------------------------------------------------------------

void Page15::startDrag() {
  auto button = object("shipBtn");
  if (!button) return;
  button->isHitTestable = true;
  drag_ = onTouch(button, [this](platform::TouchEvent& touch) { return onDrag(touch); });
}

// The finger on the ship, which holds the touch's focus: the wake sounds while it is down, and
// each leftward move over the ship takes the vessel 10 units left, whatever the distance,
// until it is past the exit.
bool Page15::onDrag(platform::TouchEvent& touch) {
  auto button = object("shipBtn");
  if (!button) return false;
  switch (touch.phase) {
    case platform::TouchPhase::Began:
      lastX_ = touch.x;
      s.platform.audio->setVolume(kWakeChannel, 1);
      return true;
    case platform::TouchPhase::Ended:
    case platform::TouchPhase::Cancelled:
      s.platform.audio->setVolume(kWakeChannel, 0);
      return true;
    case platform::TouchPhase::Moved:
      break;
  }
  if (!button->contentBounds().contains({touch.x, touch.y})) return true;
  if (touch.x < lastX_) {
    // The vessel's place in the page group, which the navigation panel's slide leaves alone.
    auto vessel = layer("vessel");
    if (vessel->x < kExitX) {
      sailAway();
      return true;
    }
    vessel->x -= kDragStep;
  }
  lastX_ = touch.x;
  return true;
}

// The finger's end never reaches the removed listener, so the wake stops here.
void Page15::sailAway() {
  removeTouch(drag_);
  s.audiolist.play({.name = "splash"});
  s.platform.audio->setVolume(kWakeChannel, 0);
  auto vessel = layer("vessel");
  tween({.obj = vessel,
         .time = 1,
         .x = vessel->x - 600,
         .onComplete = [this](const platform::ObjectPtr&) { control.changePage(); }});
}

}  // namespace book
