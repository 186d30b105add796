#include "pages/story/page_3.hpp"

#include "framework/object_fields.hpp"

// Page 3, in order: the stage list "setup", setup, part 1 (the birds on the hill), part 2
// (the flights, the pan and the gulls) and the last tap.

namespace book {

namespace {

// The colours this page chooses: a dawn sky, the sea, the hill's green and the cream of the
// stars over the water.
const Components kSky = {0.988, 0.839, 0.596};
const Components kSea = {0.388, 0.643, 0.678};
const Components kHill = {0.263, 0.396, 0.188};
const platform::Color kCream{1, 0.965, 0.839, 1};
const std::vector<std::string> kCalls = {"chirp1", "chirp2", "chirp3",
                                         "chirp4", "chirp5", "chirp6"};

// Where the pan leaves each layer (content units).
struct PanStop {
  const char* layer;
  double y;
};
const PanStop kPan[] = {{"sparkles", 700}, {"bg1", 300},     {"bg2", 900},   {"bg3", 900},
                        {"bg4", 1200},     {"horizon", 700}, {"clouds", 620}};

}  // namespace

void Page3::declareStages() {
  const double w = screenWidth, h = screenHeight, cx = screenCenterX, cy = screenCenterY;

  StageList list = {
      {.gen = "rect",
       .name = "sky",
       .group = "sky",
       .x = cx,
       .y = cy,
       .w = w,
       .h = h,
       .fill = {kSky[0], kSky[1], kSky[2]}},
  };
  // The glow along the horizon: four strips, a quarter of the screen each, side by side.
  const char* glow[] = {"stress_lowL1", "stress_lowL2", "stress_lowR1", "stress_lowR2"};
  for (int i = 0; i < 4; ++i)
    list.push_back({.gen = "imageRect",
                    .name = glow[i],
                    .group = "horizon",
                    .x = w * (2 * i + 1) / 8,
                    .y = 420,
                    .w = i < 2 ? w / 4 : -w / 4,
                    .h = 360,
                    .imgFile = "shared/grad1",
                    .gAlpha = 0.25});
  // The layers below stand above or below the view at first; the pan brings the sky's clouds,
  // the sun and the sea down into it and lets the hills sink.
  StageList rest = {
      {.gen = "imageRect",
       .name = "clouds1",
       .group = "clouds",
       .x = 620,
       .y = 180,
       .w = 1100,
       .h = 320,
       .alpha = 0.4,
       .imgFile = "pg6/clouds1",
       .gAnchor = {0.5, 1},
       .gX = cx,
       .gY = -240},
      {.gen = "imageRect",
       .name = "clouds2",
       .x = 1480,
       .y = 230,
       .w = 960,
       .h = 280,
       .alpha = 0.4,
       .imgFile = "pg6/clouds2",
       .gAnchor = {0.5, 1},
       .gX = cx,
       .gY = -240},
      // The sea lies under the sun, its edge, the sun's path and the canoe.
      {.gen = "rect",
       .name = "sea",
       .group = "bg1",
       .x = 1024,
       .y = 970,
       .w = w,
       .h = 1000,
       .fill = {kSea[0], kSea[1], kSea[2]},
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gY = -600},
      {.gen = "imageRect",
       .name = "sun",
       .x = 1024,
       .y = 160,
       .w = 320,
       .h = 320,
       .imgFile = img("sun"),
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gY = -600},
      {.gen = "imageRect",
       .name = "sea_edge",
       .x = 1024,
       .y = 420,
       .w = w,
       .h = 120,
       .imgFile = img("sea_edge"),
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gY = -600},
      {.gen = "imageRect",
       .name = "sun_reflect",
       .x = 1024,
       .y = 640,
       .w = 240,
       .h = 360,
       .alpha = 0.4,
       .imgFile = img("sun_reflect"),
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gY = -600},
      // The canoe comes into sight on the water right of the sun's path.
      {.gen = "imageRect",
       .name = "canoe",
       .x = 1340,
       .y = 520,
       .w = 380,
       .h = 110,
       .alpha = 0,
       .imgFile = img("canoe"),
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gY = -600},
      {.gen = "imageRect",
       .name = "canoe_shad",
       .x = 1340,
       .y = 585,
       .w = 380,
       .h = 40,
       .alpha = 0,
       .imgFile = img("canoe_shad"),
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gY = -600},
      {.group = "sparkles", .gY = -100},
      {.gen = "imageRect",
       .name = "hill3",
       .group = "bg2",
       .x = 1024,
       .y = 700,
       .w = 2048,
       .h = 800,
       .imgFile = img("hill3"),
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gW = w},
      {.gen = "rect",
       .name = "hill2clr",
       .group = "bg3",
       .x = 1024,
       .y = 1300,
       .w = 2048,
       .h = 600,
       .fill = {kHill[0], kHill[1], kHill[2]},
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gW = w},
      {.gen = "imageRect",
       .name = "hill2",
       .x = 1024,
       .y = 860,
       .w = 2048,
       .h = 520,
       .imgFile = img("hill2"),
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gW = w},
      {.gen = "imageRect",
       .name = "fore3",
       .group = "bg4",
       .x = 1024,
       .y = 1150,
       .w = 2048,
       .h = 560,
       .imgFile = img("fore3"),
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gW = w},
      {.gen = "imageRect",
       .name = "fore2",
       .x = 560,
       .y = 1280,
       .w = 1120,
       .h = 520,
       .imgFile = img("fore2"),
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gW = w},
      {.gen = "imageRect",
       .name = "fore1",
       .x = 1560,
       .y = 1320,
       .w = 1000,
       .h = 440,
       .imgFile = img("fore1"),
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gW = w},
      {.gen = "imageRect",
       .name = "koru",
       .x = 260,
       .y = 1220,
       .w = 300,
       .h = 420,
       .imgFile = img("koru"),
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gW = w},
  };
  list.insert(list.end(), rest.begin(), rest.end());

  // The flock, small and off the left edge until the pan sends it towards the horizon.
  const double gullScale[] = {0.8, 1, 0.8, 1, 0.7, 0.5};
  const double gullX[] = {0, 360, 620, 900, 1180, 1400}, gullY[] = {120, 0, 260, 90, 220, 40};
  for (int i = 0; i < 6; ++i)
    list.push_back({.gen = "spine",
                    .name = "gull" + std::to_string(i + 1),
                    .group = "gulls",
                    .x = gullX[i],
                    .y = gullY[i],
                    .scale = gullScale[i],
                    .gX = -600,
                    .gY = -100,
                    .gScale = 0.4,
                    .data = "seagull1",
                    .scheme = "gull1"});

  // The two birds stand on the hill either side of the middle, the button over both.
  StageList front = {
      {.gen = "spine",
       .name = "zeko1",
       .group = "zeko",
       .x = cx - 300,
       .y = 1320,
       .scale = 0.7,
       .data = "3_zeko",
       .suffix = "@half",
       .scheme = "page3",
       .pose = "loop1",
       .flipX = true},
      {.gen = "spine",
       .name = "zeko2",
       .x = cx + 300,
       .y = 1320,
       .scale = 0.7,
       .data = "3_zeko",
       .suffix = "@half",
       .attach = kOpenBeak,
       .scheme = "page3",
       .pose = "loop2"},
      {.gen = "button",
       .name = "btn",
       .dispatch = DispatchFn([this](const TapRecord& tap) {
         tapResponse(tap.target, {.sound = {}, .then = [this] { control.partPlay(); }});
       }),
       .x = cx,
       .y = screenBottom,
       .w = 1000,
       .h = 780,
       .anchor = {0.5, 1}},
      {.gen = "rect",
       .name = "filter",
       .group = "filter",
       .x = cx,
       .y = cy,
       .w = w,
       .h = h,
       .alpha = 0.1,
       .fill = {0.835, 0.537, 0}},
      textLayer(1),
      textLayer(2),
      fullScreenButton(
          "part2Btn",
          [this](const TapRecord& tap) {
            tapResponse(tap.target, {.then = [this] {
                          s.audiolist.play({.name = "music_out", .volume = 0.8});
                          control.tran(TurnFlag::SlowBlack);
                          control.partPlay();
                        }});
          },
          "btns"),
  };
  list.insert(list.end(), front.begin(), front.end());
  stages["setup"] = std::move(list);
}

void Page3::build() {
  declareStages();
  buildStage("setup");
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

void Page3::setup() {
  s.audiolist.create({.list = "p_3"});
  s.audiolist.play({.name = "forest", .channel = 3, .loop = true, .fadeIn = 500.0});
  spine("zeko1")->animation({.seq = "loop1", .loop = true});
  spine("zeko2")->animation({.seq = "loop2", .loop = true});
  enable(object("btn"), false);
  enable(object("part2Btn"), false);
  control.partPlay();
}

void Page3::leave() {
  s.platform.audio->stop(2);
}

void Page3::part1() {
  textIn({.part = 1});
  narrate({.delay = 1000, .target = object("btn"), .waitOff = 2000, .key = "vo", .also = [this] {
             after("fade", 8000,
                   [this] { s.audiolist.fadeOut({.time = 12000.0, .name = "music"}); });
           }});
  s.audiolist.play({.channel = 2, .loop = true, .random = kCalls});
  s.audiolist.play({.name = "music", .volume = 0.8, .loop = true, .fadeIn = 1000.0});
  s.audiolist.fadeIn();
}

void Page3::part2() {
  s.audiolist.play({.sync = {{.name = "btn_hit1"}, {.name = "flute1"}}});
  takeOff("zeko1", -300);
  after("zeko2", 250, [this] {
    pan();
    takeOff("zeko2", screenWidth + 300);
  });
  // The calls end with their sequence: a bare stop would miss a step waiting for its delay.
  s.audiolist.stopList(2);
  s.audiolist.play({.name = "beach", .loop = true, .fadeIn = 1000.0});
  s.audiolist.fadeOut({.time = 3000.0, .name = std::vector<std::string>{"forest", "music"}});
  // The music's own slow fade, should it still be due, would stretch this one to 12 s.
  s.gal.cancelTimer("fade");
  textSwap({.from = 1, .to = 2, .inDelay = 3});
  narrate(
      {.delay = 3100, .target = object("part2Btn"), .waitOff = 5000, .key = "next", .also = [this] {
         s.audiolist.play({.name = "conch", .volume = 0.8});
       }});
}

void Page3::takeOff(const std::string& bird, double x) {
  flyAway({.bird = bird, .sound = {.name = "flap"}, .x = x, .y = 300, .time = 1, .remove = true});
}

// The view pans up to the horizon: each layer slides down to a place of its own, the gulls
// beat their wings from the start and drift off once the clouds are in place.
void Page3::pan() {
  s.particles1.starTwinkle({.obj = "images/shared/star.png",
                            .w = 30,
                            .h = 30,
                            .count = 70,
                            .group = layer("sparkles"),
                            .X1 = 30,
                            .X2 = screenWidth - 60,
                            .Y1 = 0,
                            .Y2 = 400,
                            .fill = kCream});
  for (const PanStop& stop : kPan) {
    TweenRequest slide{.obj = layer(stop.layer), .time = 3, .y = stop.y, .ease = "inOutQuad"};
    if (std::string(stop.layer) == "clouds")
      slide.onComplete = [this](const platform::ObjectPtr&) { gullsAway(); };
    tween(slide);
  }
  int n = 0;
  for (const auto& gull : layer("gulls")->children()) {
    ++n;
    if (auto flier = fields(*gull).spine)
      flier->animation({.seq = "loop" + std::to_string(n), .loop = true});
  }
}

void Page3::gullsAway() {
  s.audiolist.play({.name = "gulls", .volume = 0.25});
  tween({.obj = layer("gulls"),
         .time = 8,
         .x = screenWidth + 200,
         .y = 300,
         .scale = 0.1,
         .alpha = 0.3});
  for (const char* name : {"canoe", "canoe_shad"})
    tween({.obj = object(name), .time = 2, .alpha = 1});
}

}  // namespace book
