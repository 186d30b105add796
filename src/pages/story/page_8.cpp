#include "pages/story/page_8.hpp"

// Page 8: the list "part1" on page 4's art, the twinkles and the crowds' spacing, part 1 with
// the procession, the tap.

namespace book {

namespace {

const Components kSky = {0.435, 0.706, 0.549};
const Components kSea = {0.325, 0.639, 0.573};
const Components kClouds = {0.384, 0.525, 0.447};
const Components kCloudHighlights = {0.345, 0.439, 0.365};
const Components kBeach = {0.824, 0.796, 0.596};
const Components kLand = {0.714, 0.714, 0.447};
const platform::Color kTwinkles{0.722, 0.898, 0.863, 1};

constexpr double kSpacing = 1150;  // between the crowds; half of it beyond each edge wraps

struct TreeBird {
  const char* name;
  int tag;
  const char* layer;  // the bush it sits in
  double x, y;
};

// This page seats the birds in page 4's bushes: three on the left, one in the middle, three on
// the right.
const TreeBird kBirds[] = {
    {"zeko1", 3, "screenLeft", 160, 760},    {"zeko2", 5, "screenLeft", 380, 860},
    {"zeko3", 1, "screenLeft", 180, 980},    {"zeko4", 4, "screenMid", 1024, 1400},
    {"zeko5", 3, "screenRight", 1700, 800},  {"zeko6", 5, "screenRight", 1880, 920},
    {"zeko7", 6, "screenRight", 1740, 1000},
};

}  // namespace

void Page8::declareStages() {
  const double w = screenWidth, h = screenHeight, cx = screenCenterX, cy = screenCenterY;
  auto in = [](StageRecord record, const char* key) {
    record.group = key;
    return record;
  };

  StageRecord sky{.gen = "rect", .name = "sky", .group = "bg", .x = cx, .y = cy, .w = w, .h = h};
  sky.fill.value = kSky;
  StageRecord sea{.gen = "rect", .name = "sea", .x = cx, .y = 1200, .w = w, .h = 1056};
  sea.fill.value = kSea;
  StageList list = {sky, sea, {.group = "sparkles"}};

  // Four white glow strips, the lower pair upside down below the upper one.
  const double half = w / 2 + 5;
  auto glow = [](const char* name, double x, double y, double gw, double gh) {
    StageRecord strip = imageRecord(name, "shared/grad1", x, y, gw, gh, {1, 1, 1});
    strip.mode = "add";
    return strip;
  };
  StageRecord first = in(glow("stressL1", w / 4, -75, half, 150), "horizon");
  first.gY = 640;
  first.gAlpha = 0.05;
  list.push_back(first);
  list.push_back(glow("stressR1", w * 3 / 4, -75, -half, 150));
  list.push_back(glow("stressL2", w / 4, 75, half, -150));
  list.push_back(glow("stressR2", w * 3 / 4, 75, -half, -150));

  StageRecord clouds =
      in(imageRecord("cloud_r", "pg4/cloud_r", 1536, 430, 1024, 420, kClouds), "clouds");
  clouds.gAnchor = {0, 0.5};
  clouds.gX = 0;
  clouds.gY = 430;
  clouds.gW = w;
  list.push_back(clouds);
  list.push_back(imageRecord("cloudhl_r", "pg4/cloudhl_r", 1536, 400, 900, 260, kCloudHighlights));
  list.push_back(imageRecord("cloud_l", "pg4/cloud_l", 512, 430, 1024, 420, kClouds));
  list.push_back(imageRecord("cloudhl_l", "pg4/cloudhl_l", 512, 400, 900, 260, kCloudHighlights));

  StageRecord beach =
      in(imageRecord("beach_top", "pg4/beach_top", 1024, 1000, 2048, 200, kBeach), "beach");
  beach.gAnchor = {1, 0.5};
  beach.gX = screenRight + 100;
  beach.gY = 1070;
  list.push_back(beach);
  list.push_back(imageRecord("beach_low", "pg4/beach_low", 1024, 1160, 2048, 200, kBeach));
  list.push_back(imageRecord("land_low", "pg4/land_low", 1024, 1280, 2048, 180, kLand));
  // From page 4's art: the land behind the beach, its rocks and the shore line.
  list.push_back(imageRecord("land_top", "pg4/land_top", 1024, 930, 2048, 120, kLand));
  list.push_back(imageRecord("rocks", "pg4/rocks", 1500, 1050, 600, 160));
  list.push_back(imageRecord("shore", "pg4/shore", 1024, 1100, 2048, 60, kBeach));

  // The procession alone in its layer, with no layer keys: the crowds' x are screen x.
  list.push_back({.gen = "spine",
                  .name = "crowd1",
                  .group = "convoys",
                  .x = cx + 200,
                  .y = 1180,
                  .data = "8_crowd"});
  list.push_back({.gen = "spine", .name = "crowd2", .x = cx, .y = 1180, .data = "8_crowd"});
  list.push_back({.gen = "spine", .name = "crowd3", .x = cx, .y = 1180, .data = "8_crowd"});

  // Page 4's bushes at the middle and the two edges, in the land tint, and the birds in them.
  list.push_back(
      in(imageRecord("bush_mid", "pg4/bush_mid", 1024, 1440, 640, 220, kLand), "screenMid"));
  StageRecord bushRight =
      in(imageRecord("bush_r", "pg4/bush_r", 1848, 960, 400, 900, kLand), "screenRight");
  bushRight.gAnchor = {1, 0.5};
  bushRight.gX = screenRight;
  list.push_back(bushRight);
  list.push_back(in(imageRecord("bush_l", "pg4/bush_l", 200, 960, 400, 900, kLand), "screenLeft"));
  for (const TreeBird& bird : kBirds)
    list.push_back({.gen = "spine",
                    .name = bird.name,
                    .group = bird.layer,
                    .tag = bird.tag,
                    .x = bird.x,
                    .y = bird.y,
                    .scale = 0.2,
                    .data = "zeko_big",
                    .scheme = "page8",
                    .pose = idleAnimation(bird.tag, 1)});

  list.push_back(textLayer(1, "pg8"));
  list.push_back(fullScreenButton(
      "btn_next",
      [this](const TapRecord& tap) {
        tapResponse(tap.target, {.sound = {.name = "btn_select"},
                                 .ripple = true,
                                 .then = [this] { turnOnce(); },
                                 .delay = 600,
                                 .key = "go"});
      },
      "nextPage"));
  stages["part1"] = std::move(list);
}

void Page8::build() {
  declareStages();
  buildStage("part1");
  s.particles1.starTwinkle({.obj = "images/shared/star.png",
                            .w = 30,
                            .h = 30,
                            .count = 70,
                            .group = layer("sparkles"),
                            .X1 = 30,
                            .X2 = screenWidth - 60,
                            .Y1 = 700,
                            .Y2 = 1300,
                            .fill = kTwinkles});
  auto crowd2 = object("crowd2");
  auto crowd3 = object("crowd3");
  if (crowd2 && crowd3) {
    crowd2->x = screenCenterX + 200 - kSpacing;
    crowd3->x = crowd2->x - kSpacing;
  }

  part.push_back([this] { part1(); });
  part.push_back([this] { s.control.changePage(); });
}

void Page8::setup() {
  s.audiolist.create({.list = "p_8"});
  enable(object("btn_next"), false);
  s.control.partPlay();
}

void Page8::part1() {
  textIn({.part = 1});
  narrate({.target = object("btn_next"), .waitOff = 2000, .key = "btn"});
  for (const char* crowd : {"crowd1", "crowd2", "crowd3"})
    if (SkeletonObject* walkers = spine(crowd))
      walkers->animation({.seq = "convoy1", .loop = true});
  onFrame([this](double) { procession(); });
  idleLoop({.birds = birdRun(7)});
  s.audiolist.play({.name = "beach", .channel = 3, .loop = true});
  s.audiolist.play({.name = "crowd", .channel = 4, .volume = 0.6, .loop = true});
  s.audiolist.play({.name = "steps", .channel = 5, .volume = 0.4, .loop = true});
  s.audiolist.play({.channel = 6, .volume = 0.4, .loop = true, .list = {"harbour", "gulls"}});
  s.audiolist.fadeIn();
}

// One unit a frame to the right, still while the book is paused; past half the spacing beyond
// the right edge a crowd comes in again from as far beyond the left one.
void Page8::procession() {
  if (s.gal.isPaused) return;
  auto convoys = layer("convoys");
  if (!convoys) return;
  for (const auto& crowd : convoys->children()) {
    if (crowd->x > screenWidth + kSpacing / 2) crowd->x = -kSpacing / 2;
    crowd->x += 1;
  }
}

}  // namespace book
