// Page 13: the mist and the figure.
//   lists     declareStages: the sky, the hills, the figures behind the mist, the tapper,
//             the foliage, the birds, the two texts
//   mist      startMist, stopMist: the bulge that swells with the `tether` tween
//   parts     part1: the birds and the mountain; part2: the mist goes, the figure loops
//   handlers  the tap anywhere; the tap on the figure, which ends the page
#include "pages/story/page_13.hpp"

#include "platform/render/bulge.hpp"

namespace book {

namespace {

const std::vector<std::string> kMountainCalls = {"chirp4", "cry4", "male3", "male4", "male5"};
const std::vector<std::string> kRocks = {"rocks1", "rocks2", "rocks3", "rocks4", "rocks5"};

}  // namespace

// Places and sizes the table leaves open are chosen for the scene: the horizon's strips fill
// their band, the hills and the foliage lie along the bottom, the mist covers the figures
// right of the centre, and the birds perch in the cabbage tree at the left.
void Page13::declareStages() {
  const double W = screenWidth, H = screenHeight, cx = screenCenterX, cy = screenCenterY;

  StageRecord horizonLeft = {.gen = "imageRect",
                             .name = "horizon_l",
                             .group = "horizon",
                             .x = 512,
                             .y = 400,
                             .w = 1024,
                             .h = 800,
                             .fill = {0.55, 0.62, 0.72},
                             .imgFile = "shared/grad1",
                             .gAnchor = {0, 0},
                             .gX = 0,
                             .gY = 900,
                             .gW = W + 300,
                             .gH = 800,
                             .gAlpha = 0.25};
  StageRecord hillR = image("hill_r", 1500, 1150, 1100, 700);
  hillR.group = "hills";
  hillR.gAnchor = {0, 0.5};
  hillR.gX = 0;
  hillR.gW = W;
  StageRecord dude3 = image("dude3", cx + 966 * scale, 1000, 260, 560);
  dude3.group = "dudes";
  dude3.gAlpha = 0;
  StageRecord mist = image("cloud1", 1300, 900, 1500, 760);
  mist.group = "clouds";
  mist.gAnchor = {0, 0.5};
  mist.gX = 0;
  mist.gW = W;
  auto faint = [this](const std::string& name, double x, double y, double w, double h) {
    StageRecord cloud = image(name, x, y, w, h);
    cloud.alpha = 0.7;
    return cloud;
  };
  StageRecord foliR = image("foli_r", 1700, 1330, 700, 420);
  foliR.group = "foliage";
  foliR.gX = cx;
  foliR.gW = W;
  StageRecord foliBack = image("foli_back", 330, 560, 620, 520);
  foliBack.group = "cabbage";
  StageRecord zeko1 = idleBird("zeko1", 5, 260 * scale, 720, 0.16, "page13");
  zeko1.group = "zekos";
  StageRecord zeko2 = idleBird("zeko2", 6, 420 * scale, 700, 0.16, "page13");
  zeko2.attach = kOpenBeak;

  stages["setup"] = {
      {.gen = "rect",
       .name = "bg",
       .group = "bg",
       .x = cx,
       .y = cy,
       .w = W,
       .h = H,
       .fill = {0.80, 0.86, 0.90}},
      horizonLeft,
      {.gen = "imageRect",
       .name = "horizon_r",
       .x = 1536,
       .y = 400,
       .w = -1024,
       .h = 800,
       .fill = {0.55, 0.62, 0.72},
       .imgFile = "shared/grad1"},
      hillR,
      image("tufts_r", 1600, 1300, 900, 300),
      image("rocks_r", 1750, 1200, 500, 260),
      image("hill_l", 560, 1180, 1120, 640),
      image("rocks_lb", 420, 1320, 520, 240),
      image("rocks_la", 700, 1220, 360, 200),
      image("tufts_l", 480, 1400, 960, 272),
      dude3,
      image("dude2", cx + 889 * scale, 1020, 240, 520),
      {.gen = "spine",
       .name = "zanfer",
       .x = cx + 465 * scale,
       .y = 1240,
       .scale = 1,
       .data = "zanfer"},
      {.gen = "button",
       .name = "changePage",
       .dispatch = [this](const TapRecord& tap) { tapFigure(tap.target); },
       .x = cx + 465 * scale,
       .y = 940,
       .w = 300,
       .h = 600},
      mist,
      faint("cloud5", 1800, 760, 600, 240),
      faint("cloud4", 1400, 640, 700, 260),
      faint("cloud3", 900, 700, 640, 220),
      faint("cloud2", 300, 820, 600, 240),
      fullScreenButton("tapper",
                       [this](const TapRecord& tap) {
                         tapResponse(tap.target,
                                     {.sound = {}, .then = [this] { s.control.partPlay(); }});
                       }),
      {.gen = "rect",
       .name = "tether",
       .x = cx,
       .y = cy,
       .w = 10,
       .h = 10,
       .alpha = 0,
       .visible = false},
      foliR,
      image("foli_l", 350, 1330, 700, 420),
      foliBack,
      image("trunk", 330, 1050, 120, 900),
      image("foli_front", 330, 480, 560, 420),
      zeko1,
      zeko2,
      idleBird("zeko3", 3, 1250 * scale, 1300, 0.4, "page13"),
      textLayer(1),
      textLayer(2),
  };
}

void Page13::build() {
  position_.clear();
  heard_.clear();
  mist_.reset();
  declareStages();
  buildStage("setup");
  startMist();
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

// The mist swells between 1 and 1.03 in step with the alpha of `tether`, which a tween
// drives back and forth; while the book is paused the tween stands, and the mist with it.
void Page13::startMist() {
  auto cloud1 = object("cloud1");
  auto tether = object("tether");
  if (!cloud1 || !tether) return;
  cloud1->effect = platform::kBulgeEffect;
  cloud1->effectParams["intensity"] = 1.01;
  tween({.obj = tether,
         .tag = "tether",
         .time = 1,
         .alpha = 1,
         .ease = "inOutQuad",
         .loop = true,
         .reflect = true});
  mist_ = onFrame(
      [cloud1, tether](double) { cloud1->effectParams["intensity"] = 1 + 0.03 * tether->alpha; });
}

void Page13::stopMist() {
  if (mist_) removeFrame(*mist_);
  mist_.reset();
}

void Page13::setup() {
  s.audiolist.create({.list = "p_13"});
  enable(object("changePage"), false);
  enable(object("tapper"), false);
  s.control.partPlay();
}

void Page13::part1() {
  textIn({});
  narrate({.target = object("tapper")});
  s.audiolist.play({.name = "mountain", .channel = 2, .volume = 0.6, .loop = true});
  s.audiolist.play({.channel = 3, .volume = 0.6, .loop = true, .random = kMountainCalls});
  s.audiolist.fadeIn();
  idleLoop({.birds = birdRun(3)});
}

void Page13::part2() {
  enable(object("tapper"), false);
  stopMist();
  tween({.obj = object("cloud1"), .tag = "cloud1", .time = 1, .alpha = 0});
  tween({.obj = layer("dudes"), .tag = "gp.dudes", .time = 1, .alpha = 1});
  textSwap({});
  narrate({.target = object("changePage")});
  position_ = heard_ = "up";
  if (SkeletonObject* figure = spine("zanfer"))
    figure->animation(
        {.seq = "up_loop1", .onComplete = [this](const AnimationPayload&) { figureLoop(); }});
  s.audiolist.play({.channel = 4, .loop = true, .delay = 1000.0, .random = kRocks});
  s.audiolist.play({.name = "poof"});
}

// Each loop is chosen from the position that the figure's events last named.
void Page13::figureLoop() {
  SkeletonObject* figure = spine("zanfer");
  if (!figure) return;
  int n = s.platform.runtime.random.between(1, 3);
  figure->animation({.seq = position_ + "_loop" + std::to_string(n),
                     .onComplete = [this](const AnimationPayload&) { figureLoop(); },
                     .onEvent = [this](const AnimationPayload& payload) { figureEvent(payload); }});
}

// Only "up" and "down" name a position; a move is heard only when the position changes.
void Page13::figureEvent(const AnimationPayload& payload) {
  if (payload.eventName != "up" && payload.eventName != "down") return;
  position_ = *payload.eventName;
  if (position_ == heard_) return;
  s.audiolist.play({.name = "move" + position_, .volume = 0.7});
  heard_ = position_;
}

void Page13::tapFigure(const platform::ObjectPtr& button) {
  enable(button, false);
  s.audiolist.play({.name = "zanfer"});
  if (SkeletonObject* figure = spine("zanfer"))
    figure->animation({.seq = (position_ == "up" ? "up" : "down") + std::string("_loop3")});
  after("next", 500, [this] { s.control.changePage(); });
}

}  // namespace book
