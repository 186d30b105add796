#include "pages/story/page_17.hpp"

#include "framework/object_fields.hpp"

namespace book {

// Sections: the predators; the stage list; setup and part 1 in the nest; the nest tap;
// part 2, the predators closing in; a predator tapped away and the turn.

namespace {

const std::vector<std::string> kCrowdCalls = {"crowd", "dog2", "dog1"};
const std::vector<std::string> kSqueaks = {"squeak", "must01", "must02", "must03", "cat"};

// A predator in list order: its size, and its offset from its resting place to where it
// comes from, its own width and height towards the edge it comes from. Its resting place is
// the page's own choice: flush with the top or bottom edge (the two men at the sides with
// theirs), so that the offset takes it just beyond the screen, and spread along that edge on
// its own side of the nest. `edgeX` is the distance of its centre from the left edge, or
// from the right one for those that come from the right; `y` is on the canvas. No resting
// centre lies under the bookmark ribbon or the sound button, which stand larger on a phone:
// the cat, flush with the top, keeps its centre 400 units from the right edge for that.
struct Predator {
  const char* name;
  double w, h;
  double dx, dy;
  double edgeX, y;
};

const Predator kPredators[] = {
    {"gun", 514, 626, -514, 626, 257, 1223},  {"guy_low", 676, 440, 0, 440, 0, 1316},
    {"dog", 648, 440, 648, 440, 324, 1316},   {"spear", 670, 598, 670, 598, 335, 1237},
    {"guy_r", 714, 976, 714, 0, 357, 768},    {"cat", 620, 472, 620, -472, 400, 236},
    {"fork", 570, 468, 570, -468, 560, 234},  {"ferret", 672, 308, -672, -308, 336, 154},
    {"rat2", 935, 386, -935, -386, 700, 193}, {"guy_l", 566, 1084, -566, 0, 283, 768},
    {"rat1", 664, 530, -664, 530, 560, 1271},
};

}  // namespace

void Page17::declareStages() {
  const double w = screenWidth, h = screenHeight, cx = screenCenterX, cy = screenCenterY;

  StageList list = {
      {.gen = "rect",
       .name = "Sky",
       .group = "bg",
       .x = cx,
       .y = cy,
       .w = w,
       .h = h,
       .fill = {0.224, 0.427, 0.416}},
      {.group = "stars"},
      // The nest sits in the fork of the tree, a little below the middle of the screen; its
      // back rim lies behind the birds, the front rim in the tree layer before them.
      {.gen = "imageRect",
       .name = "nestBack",
       .group = "nestBck",
       .x = 1024,
       .y = 830,
       .w = 700,
       .h = 240,
       .imgFile = img("nest_bck"),
       .gX = cx - 40},
      {.gen = "spine",
       .name = "zeko1",
       .group = "zekos",
       .tag = "h1_",
       .x = -110,
       .y = 0,
       .scale = 0.36,
       .gX = cx - 60,
       .gY = cy + 100,
       .data = "17_zeko",
       .attach = kOpenBeak,
       .scheme = "page17",
       .pose = "h1_loop1"},
      {.gen = "spine",
       .name = "zeko2",
       .tag = "h2_",
       .x = 110,
       .y = 0,
       .scale = 0.36,
       .data = "17_zeko",
       .scheme = "page17",
       .pose = "h2_loop1",
       .flipX = true},
      {.gen = "imageRect",
       .name = "trunk_ll",
       .group = "tree",
       .x = 700,
       .y = 1250,
       .w = 420,
       .h = 620,
       .imgFile = img("trunk_ll"),
       .gX = cx},
      image("trunk_lr", 1348, 1250, 420, 620),
      image("trunk_tl", 600, 480, 520, 720),
      image("trunk_tr", 1448, 480, 520, 720),
      image("growth1l", 480, 900, 300, 300),
      image("growth2r", 1568, 880, 300, 300),
      image("growth3r", 1660, 600, 260, 260),
      image("growth4r", 1400, 1120, 260, 260),
      image("nest", 984, 960, 760, 240),
      {.group = "scene"},
      {.group = "predators", .gAlpha = 0},
  };
  for (const Predator& p : kPredators)
    list.push_back({.gen = "imageRect",
                    .name = p.name,
                    .dispatch = "rtnCrowd",
                    .x = p.dx > 0   ? w - p.edgeX
                         : p.dx < 0 ? p.edgeX
                                    : cx,
                    .y = p.y,
                    .w = p.w,
                    .h = p.h,
                    .imgFile = img(p.name)});
  list.push_back({.gen = "button",
                  .name = "zekoBtn",
                  .group = "btns",
                  .dispatch = [this](const TapRecord& tap) { tapNest(tap); },
                  .x = cx - 60,
                  .y = cy - 100,
                  .w = 500,
                  .h = 400});
  list.push_back(textLayer(1));
  list.push_back(textLayer(2));
  stages["setup"] = std::move(list);
}

void Page17::build() {
  sentBack_ = 0;
  turning_ = false;
  returnPoints_.clear();
  declareStages();
  buildStage("setup");
  // The nest, the birds and the tree go into `scene`; anchored on its content, it then scales
  // about the middle of the nest scene while the sky and the stars stay.
  auto scene = layer("scene");
  for (const char* key : {"nestBck", "zekos", "tree"}) moveInto(layer(key), scene);
  s.anchorgroups.create(scene, 0.5, 0.5);
  predatorCount_ = layer("predators")->numChildren();
  nightStars();
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

void Page17::setup() {
  s.audiolist.create({.list = "p_17"});
  listen("rtnCrowd", [this](const platform::Event& event) { rtnCrowd(event); });
  enable(object("zekoBtn"), false);
  enable(layer("predators"), false);
  control.partPlay();
}

void Page17::part1() {
  textIn({.part = 1});
  narrate({.delay = 1000, .target = object("zekoBtn")});
  s.audiolist.play({.name = "cooing", .volume = 0.7, .loop = true});
  nightCalls();
  idleLoop({.birds = birdRun(2)});
}

void Page17::tapNest(const TapRecord& tap) {
  tapResponse(tap.target, {.sound = {}, .then = [this] { control.partPlay(); }});
}

void Page17::part2() {
  tween({.obj = layer("scene"), .time = 2, .scale = 0.9, .ease = "outQuad"});
  auto predators = layer("predators");
  predators->alpha = 1;
  // The last predator of the list goes into `pred2` first and lies lowest.
  auto pred2 = s.platform.display.newGroup(pageGroup);
  pred2->name = "gp.pred2";
  group["pred2"] = pred2;
  // Their places on screen are taken before any of them leaves `predators`: the layer is
  // anchored on its content, so each one that leaves moves the frame of the others.
  std::vector<std::pair<platform::ObjectPtr, platform::Point>> places;
  const auto children = predators->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    places.emplace_back(*it, predators->localToContent({(*it)->x, (*it)->y}));
  for (const auto& [predator, at] : places) closeIn(predator, pred2, at);
  layer("text1")->toFront();

  s.audiolist.play({.name = "nest"});
  after("stab", 500, [this] {
    s.audiolist.pause({.name = "cooing"});
    s.audiolist.play({.name = "stab"});
  });
  after("crowd", 1000, [this] {
    s.audiolist.play(
        {.channel = 5, .volume = 0.5, .loop = true, .fadeIn = 1000.0, .random = kCrowdCalls});
    s.audiolist.play(
        {.channel = 6, .volume = 0.5, .loop = true, .fadeIn = 1000.0, .random = kSqueaks});
  });
  textSwap({.from = 1, .to = 2, .outDelay = 1, .raise = true});
  after("vo", 1000, [this] { narrate({.delay = 1000, .target = layer("pred2")}); });
}

// The predator starts beyond the edge it comes from, its return point, and slides to its
// resting place, where it jiggles.
void Page17::closeIn(const platform::ObjectPtr& predator, const platform::GroupPtr& into,
                     platform::Point place) {
  moveInto(predator, into);
  const platform::Point at = into->contentToLocal(place);
  predator->x = at.x;
  predator->y = at.y;
  const Predator* own = nullptr;
  for (const Predator& p : kPredators)
    if (predator->name == p.name) own = &p;
  if (!own) return;
  const double x = predator->x, y = predator->y;
  predator->x = x + own->dx;
  predator->y = y + own->dy;
  returnPoints_[predator->name] = {predator->x, predator->y};
  const std::string name = predator->name;
  tween({.obj = predator,
         .tag = name,
         .time = 2,
         .x = x,
         .y = y,
         .ease = "outQuad",
         .onComplete = [this, name](const platform::ObjectPtr& arrived) {
           tween({.obj = arrived, .tag = "jig" + name, .presetName = "jiggle", .time = 0.5});
         }});
}

// A tapped predator pokes, goes off and slides back out to where it came from; "away"
// follows half a second later.
void Page17::rtnCrowd(const platform::Event& event) {
  const auto& predator = event.target;
  if (!predator || !returnPoints_.count(predator->name)) return;
  const std::string name = predator->name;
  const std::string n = std::to_string(sentBack_);
  s.audiolist.play({.name = "poke" + std::to_string(s.platform.runtime.random.between(1, 5))});
  after("away" + n, 500, [this] { s.audiolist.play({.name = "away", .volume = 0.4}); });
  // The predator holds the touch for half a second, so that no other takes it meanwhile.
  s.platform.touches.setFocus(predator);
  std::weak_ptr<platform::DisplayObject> held = predator;
  after("out" + n, 500, [this, held] {
    auto focused = held.lock();
    if (focused && s.platform.touches.focus() == focused) s.platform.touches.setFocus(nullptr);
  });
  enable(predator, false);
  // A predator still sliding in stops where it is, so that the way back is the only move.
  s.animpresets.cancel({.tag = "jig" + name});
  s.animpresets.cancel({.tag = name});
  ++sentBack_;
  const Point back = returnPoints_.at(name);
  tween({.obj = predator,
         .tag = "predOut" + name,
         .time = 0.5,
         .x = back.x,
         .y = back.y,
         .ease = "inBack",
         .onComplete = [this](const platform::ObjectPtr&) { returned(); }});
}

// The first return to end once every predator has been sent back turns the page.
void Page17::returned() {
  if (turning_ || sentBack_ < static_cast<int>(predatorCount_)) return;
  turning_ = true;
  after("change", 500, [this] { turnOnce(); });
}

}  // namespace book
