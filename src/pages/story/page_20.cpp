#include "pages/story/page_20.hpp"

#include <tuple>

namespace book {

namespace {

const Components kSky2 = {0.459, 0.565, 0.549};
const Components kSky1 = {0.714, 0.839, 0.722};
const Components kBranchTint = {0.62, 0.7, 0.58};
const Components kStreet = {0.56, 0.55, 0.52};

constexpr double kNarrationDelay = 1000;  // ms
constexpr double kTapDelay = 600;         // ms from a tap on `next` to the step on
constexpr double kButtonSize = 300;
constexpr double kFlightEndX = -100;  // content x where the fantail's flight ends

FillKey paint(const Components& color) {
  FillKey fill;
  fill.value = color;
  return fill;
}

}  // namespace

// One list holds both scenes. Bottom up: the town's sky and its far side, the first sky over
// them, the town street, then the painted landscape that hides nearly all of it; the branch,
// the rat and the fantail with its button stand in front. What the story leaves open is
// chosen to fit the scene: the bands of light, the sun and hills, the town's pieces laid out
// on the 2048-wide design (their layers take the screen width), the pole on the right with
// the fantail on top of it, and the branch hanging in from the top left.
void Page20::declareStages() {
  const double w = screenWidth, h = screenHeight, cx = screenCenterX, cy = screenCenterY;
  // Three faint bands of "shared/grad1" across a sky: left, middle and right.
  auto bands = [&](const std::string& prefix, double alpha) {
    StageList three;
    for (const auto& [part, x, y, bw, bh] : {std::tuple{"lowL", 400.0, 1100.0, 1200.0, 700.0},
                                             {"mid", 1024.0, 800.0, 1600.0, 900.0},
                                             {"lowR", 1650.0, 1100.0, 1200.0, 700.0}})
      three.push_back({.gen = "imageRect",
                       .name = prefix + part,
                       .x = x * scale,
                       .y = y,
                       .w = bw * scale,
                       .h = bh,
                       .alpha = alpha,
                       .imgFile = "shared/grad1"});
    return three;
  };
  // The fantail sits on top of the pole, near the right edge, with its button wholly left of
  // the bookmark ribbon, which stands larger on a phone.
  const double fantailX = w - 500, fantailY = 250;

  StageList list;
  append(list, {{.gen = "rect",
                 .name = "sky2",
                 .group = "back2b",
                 .x = cx,
                 .y = cy,
                 .w = w,
                 .h = h,
                 .fill = paint(kSky2)}});
  append(list, bands("stress2_", 0.1));
  append(list, {
                   {.gen = "imageRect",
                    .name = "sun2",
                    .x = 1500 * scale,
                    .y = 330,
                    .w = 320,
                    .h = 320,
                    .imgFile = img("sun")},
                   {.gen = "imageRect",
                    .name = "hill2",
                    .x = cx,
                    .y = 1050,
                    .w = w,
                    .h = 500,
                    .imgFile = img("hill_edge")},
                   {.gen = "imageRect",
                    .name = "bridge",
                    .group = "back2a",
                    .x = 1024,
                    .y = 860,
                    .w = 2048,
                    .h = 360,
                    .imgFile = img("bridge"),
                    .gX = cx,
                    .gW = w},
                   {.gen = "imageRect",
                    .name = "city_l1",
                    .x = 420,
                    .y = 700,
                    .w = 840,
                    .h = 600,
                    .imgFile = img("city_l1")},
                   {.gen = "imageRect",
                    .name = "city_l_bck",
                    .x = 300,
                    .y = 620,
                    .w = 600,
                    .h = 520,
                    .imgFile = img("city_l_bck")},
                   {.gen = "imageRect",
                    .name = "city_r_bck",
                    .x = 1700,
                    .y = 640,
                    .w = 700,
                    .h = 560,
                    .imgFile = img("city_r_bck")},
                   {.gen = "rect",
                    .name = "sky1",
                    .group = "back1",
                    .x = cx,
                    .y = cy,
                    .w = w,
                    .h = h,
                    .fill = paint(kSky1)},
               });
  append(list, bands("stress1_", 0.3));
  append(
      list,
      {
          {.gen = "imageRect",
           .name = "sun1",
           .x = 560 * scale,
           .y = 300,
           .w = 300,
           .h = 300,
           .imgFile = img("sun")},
          {.gen = "imageRect",
           .name = "hill1",
           .x = cx,
           .y = 1000,
           .w = w,
           .h = 600,
           .imgFile = img("mts")},
          {.gen = "rect",
           .name = "clr_block",
           .group = "bg2",
           .x = 1024,
           .y = 1300,
           .w = 2048,
           .h = 472,
           .fill = paint(kStreet),
           .gX = cx,
           .gW = w},
          {.gen = "imageRect",
           .name = "city_l",
           .x = 380,
           .y = 820,
           .w = 760,
           .h = 900,
           .imgFile = img("city_l")},
          {.gen = "imageRect",
           .name = "city_r",
           .x = 1680,
           .y = 820,
           .w = 740,
           .h = 900,
           .imgFile = img("city_r")},
          {.gen = "imageRect",
           .name = "houseshade",
           .x = 1024,
           .y = 1050,
           .w = 900,
           .h = 300,
           .imgFile = img("houseshade")},
          {.gen = "imageRect",
           .name = "fence1",
           .x = 340,
           .y = 1180,
           .w = 680,
           .h = 160,
           .imgFile = img("fence1")},
          {.gen = "imageRect",
           .name = "fence2",
           .x = 1024,
           .y = 1190,
           .w = 680,
           .h = 160,
           .imgFile = img("fence1")},
          {.gen = "imageRect",
           .name = "fence3",
           .x = 1708,
           .y = 1180,
           .w = 680,
           .h = 160,
           .imgFile = img("fence1")},
          {.gen = "imageRect",
           .name = "streetsign",
           .x = 1240,
           .y = 1000,
           .w = 120,
           .h = 460,
           .imgFile = img("streetsign")},
          // The painted landscape stands on the bottom edge: a strip of the first sky shows above.
          {.gen = "imageRect",
           .name = "sc20a",
           .group = "bg1",
           .x = cx,
           .y = h - 735,
           .w = w,
           .h = 1470,
           .imgFile = img("sc20a"),
           .gX = cx,
           .gW = w},
          {.gen = "imageRect",
           .name = "pole2",
           .x = fantailX,
           .y = 900,
           .w = 90,
           .h = 1300,
           .imgFile = img("pole2")},
          // The branch in front, tinted darker, flipped both ways, hanging in from the left edge.
          {.gen = "imageRect",
           .name = "branch_top",
           .group = "branch",
           .x = 700,
           .y = 200,
           .w = 1400,
           .h = 300,
           .fill = paint(kBranchTint),
           .imgFile = "pg6/branch_top",
           .gAnchor = {1, 0.5},
           .gX = 0,
           .gScale = -0.6},
          {.gen = "imageRect",
           .name = "leaves1",
           .x = 1000,
           .y = 260,
           .w = 600,
           .h = 400,
           .fill = paint(kBranchTint),
           .imgFile = "pg6/leaves1"},
          {.gen = "imageRect",
           .name = "leaves2",
           .x = 400,
           .y = 180,
           .w = 500,
           .h = 350,
           .fill = paint(kBranchTint),
           .imgFile = "pg6/leaves2"},
          {.gen = "spine",
           .name = "ratty",
           .group = "rat",
           .x = 0,
           .y = 1400,
           .scale = 0.4,
           .data = "rat_6",
           .flipX = true},
          {.gen = "spine",
           .name = "fantail",
           .group = "fantail",
           .x = fantailX,
           .y = fantailY,
           .data = "20_fantail"},
          {.gen = "button",
           .name = "next",
           .dispatch = Dispatch(DispatchFn([this](const TapRecord& tap) { onNext(tap); })),
           .x = fantailX,
           .y = fantailY - 60,
           .w = kButtonSize,
           .h = kButtonSize},
          textLayer(1),
          textLayer(2),
      });
  stages["part1"] = std::move(list);
}

void Page20::build() {
  declareStages();
  buildStage("part1");
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

void Page20::setup() {
  s.audiolist.create({.list = "p_20"});
  enable(object("next"), false);
  control.partPlay();
}

void Page20::part1() {
  textIn({.part = 1});
  narrate({.delay = kNarrationDelay, .target = object("next")});

  if (SkeletonObject* rat = spine("ratty"))
    rat->animation(std::vector<AnimationRequest>{
        {.seq = "walk", .loop = true, .mixTime = 0.2},
        {.seq = "stop", .delay = 2, .mixTime = 0.2},
        {.seq = "hold1", .loop = true, .mixTime = 0.2},
    });
  if (auto ratty = object("ratty")) tween({.obj = ratty, .time = 2, .x = ratty->x + 300});
  if (SkeletonObject* fantail = spine("fantail")) fantail->animation({.seq = "loop", .loop = true});

  s.audiolist.play({.sync = {
                        {.name = "forest", .volume = 0.5, .fadeIn = 2000.0, .loop = true},
                        {.name = "ratIn", .volume = 0.5},
                        {.name = "squeak", .volume = 0.5},
                    }});
  s.audiolist.fadeIn();
}

// Both uses of the button, over the fantail and over the whole screen.
void Page20::onNext(const TapRecord& tap) {
  tapResponse(tap.target, {.sound = {.name = "btn_select"},
                           .ripple = true,
                           .then = [this] { control.partPlay(); },
                           .delay = kTapDelay,
                           .key = "nxt"});
}

void Page20::part2() {
  growNext();
  for (const char* key : {"bg1", "back1", "branch", "rat"})
    tween({.obj = layer(key), .time = 1, .alpha = 0});
  textOut({.part = 1});
  // Text 2 waits for a timer; the button comes on 1000 ms after its narration, whatever the
  // narration switch.
  after("txt", 2000, [this] {
    textIn({.part = 2});
    narrate({.delay = kNarrationDelay,
             .target = object("next"),
             .waitOff = 1000,
             .waitOn = 1000,
             .key = "next"});
  });

  // Out to the left at its own height.
  if (auto holder = object("fantail")) {
    flyAway({.bird = "fantail",
             .atEvent = false,
             .x = kFlightEndX,
             .y = holder->parent()->localToContent({holder->x, holder->y}).y,
             .contentTarget = true,
             .time = 2.5,
             .remove = true});
  }

  s.audiolist.play({.name = "fantail"});
  s.audiolist.fadeOut(
      {.time = 2000, .name = std::vector<std::string>{"forest", "ratIn", "squeak"}});
  for (const char* street : {"downtown", "dogstreet"})
    s.audiolist.play({.name = street, .volume = 0.5, .loop = true, .fadeIn = 3000.0});
  after("tone", 500, [this] { s.audiolist.play({.name = "tone", .volume = 0.8}); });
}

// The button covers the whole screen, still off: its centre on the screen's centre.
void Page20::growNext() {
  auto next = object("next");
  if (!next) return;
  next->xScale = screenWidth / next->width();
  next->yScale = screenHeight / next->height();
  platform::Point centre = layer("fantail")->contentToLocal({screenCenterX, screenCenterY});
  next->x = centre.x;
  next->y = centre.y;
}

}  // namespace book
