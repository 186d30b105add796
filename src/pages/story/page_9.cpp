#include "pages/story/page_9.hpp"

#include "framework/object_fields.hpp"

namespace book {

// Sections: the birds; the stage lists; setup and part 1 with the leaf bursts; the button;
// part 2 with the possum.

namespace {

const FillKey kNightSky = {0.282, 0.278, 0.4};
const FillKey kLowerSky = {0.314, 0.314, 0.447};
const FillKey kTrunk = {0.176, 0.165, 0.165};

// The slots a bird shows without: an empty attachment name leaves the slot bare.
const std::vector<std::string> kNoTail = {"zeko_big/tail1", "zeko_big/tail_tip1"};
const std::vector<std::string> kNoTailNoLegs = {"zeko_big/tail1", "zeko_big/leg_low",
                                                "zeko_big/leg_low2", "zeko_big/tail_tip1"};

// A sleeping bird: its loop set, size and look. `x` and `y` are the page's own choice: each
// bird sits on a branch or a nest rim of its layer; the birds of `zekoR` keep their distance
// from the right edge, where their tree is pinned.
struct NightBird {
  int tag;
  double scale;
  bool mirrored;
  std::vector<std::string> bare;
  bool beaks;
  double x, y;
};

const NightBird kTreeL[] = {
    {.tag = 6, .scale = 0.2, .mirrored = true, .bare = kNoTail, .beaks = true, .x = 470, .y = 560},
    {.tag = 1,
     .scale = 0.2,
     .mirrored = false,
     .bare = kNoTail,
     .beaks = false,
     .x = 250,
     .y = 600},
};
const NightBird kZekoMid[] = {
    {.tag = 4, .scale = 0.3, .mirrored = true, .bare = {}, .beaks = true, .x = 930, .y = 690},
    {.tag = 4,
     .scale = 0.3,
     .mirrored = false,
     .bare = kNoTail,
     .beaks = false,
     .x = 1400,
     .y = 600},
};
const NightBird kZekoR[] = {
    {.tag = 4, .scale = 0.2, .mirrored = true, .bare = kNoTail, .beaks = true, .x = 1690, .y = 500},
    {.tag = 2,
     .scale = 0.2,
     .mirrored = false,
     .bare = kNoTailNoLegs,
     .beaks = false,
     .x = 1760,
     .y = 820},
    {.tag = 6,
     .scale = 0.2,
     .mirrored = false,
     .bare = kNoTail,
     .beaks = false,
     .x = 1620,
     .y = 1030},
};

}  // namespace

void Page9::declareStages() {
  const double w = screenWidth, cx = screenCenterX;
  auto bird = [](int n, const NightBird& b, double x) {
    StageRecord record = idleBird("zeko" + std::to_string(n), b.tag, x, b.y, b.scale, "page9");
    for (const auto& slot : b.bare) record.attach.push_back({slot, ""});
    if (b.beaks) record.attach.insert(record.attach.end(), kOpenBeak.begin(), kOpenBeak.end());
    record.flipX = b.mirrored;
    return record;
  };
  // The right tree's birds stand as far from the right edge as on the 2048 canvas.
  auto fromRight = [w](double x) { return w - (2048 - x); };

  StageList list = {
      // The sky of the 2048 canvas, stretched to the screen's width; the glows light its
      // lower corners and the hill closes it at the bottom.
      {.gen = "rect",
       .name = "bg",
       .group = "bg",
       .x = 1024,
       .y = 768,
       .w = 2048,
       .h = 1536,
       .fill = kNightSky,
       .gX = cx,
       .gW = w},
      {.gen = "rect",
       .name = "sky_below",
       .x = 1024,
       .y = 1236,
       .w = 2048,
       .h = 600,
       .fill = kLowerSky},
      {.gen = "imageRect",
       .name = "sky_l",
       .x = 320,
       .y = 1000,
       .w = 640,
       .h = 1072,
       .fill = kLowerSky,
       .imgFile = "shared/grad1"},
      {.gen = "imageRect",
       .name = "sky_r",
       .x = 1728,
       .y = 1000,
       .w = -640,
       .h = 1072,
       .fill = kLowerSky,
       .imgFile = "shared/grad1"},
      image("hill", 1024, 1386, 2048, 300),
      {.group = "stars"},
      // The moon's two halves: the right one is the left one mirrored.
      {.gen = "imageRect",
       .name = "moon_r",
       .group = "moon",
       .x = 1094,
       .y = 180,
       .w = -140,
       .h = 260,
       .imgFile = img("moon_l"),
       .gX = cx - 40},
      image("moon_l", 954, 180, 140, 260),
      // The possum comes out onto the upper left branch, in front of the moon.
      {.gen = "spine",
       .name = "possum",
       .group = "possumGP",
       .x = cx - 130,
       .y = 245,
       .scale = 0.5,
       .gY = 100,
       .gAlpha = 0,
       .data = "9_possum"},
      {.group = "zekoMid"},
      bird(3, kZekoMid[0], kZekoMid[0].x),
      bird(4, kZekoMid[1], kZekoMid[1].x),
      {.group = "zekoR"},
      bird(5, kZekoR[0], fromRight(kZekoR[0].x)),
      bird(6, kZekoR[1], fromRight(kZekoR[1].x)),
      bird(7, kZekoR[2], fromRight(kZekoR[2].x)),
      // The middle tree: a trunk from the hill to the top with branches either side and a
      // nest in its fork.
      {.gen = "rect",
       .name = "trunk2",
       .group = "treeMid",
       .x = 1024,
       .y = 900,
       .w = 150,
       .h = 1272,
       .fill = kTrunk,
       .gX = cx + 155},
      image("trunk3", 1024, 1250, 300, 572),
      image("trunk1", 1024, 720, 220, 900),
      image("branch_top1", 840, 420, 420, 150),
      image("branch_top2", 1210, 380, 420, 150),
      image("branch_mid3", 800, 760, 500, 170),
      image("branch_mid2", 1260, 680, 520, 170),
      image("branch_mid1", 840, 1000, 440, 150),
      image("nest2_mid", 1100, 560, 260, 110),
      {.gen = "imageRect",
       .name = "branch_l",
       .group = "treeL",
       .x = 330,
       .y = 680,
       .w = 660,
       .h = 240,
       .imgFile = img("branch_l")},
      bird(2, kTreeL[1], kTreeL[1].x),
      bird(1, kTreeL[0], kTreeL[0].x),
      image("nest1_l", 420, 630, 240, 100),
      {.gen = "imageRect",
       .name = "tree_r2",
       .group = "treeR",
       .x = 1800,
       .y = 768,
       .w = 300,
       .h = 1536,
       .imgFile = img("tree_r2"),
       .gAnchor = {1, 0.5},
       .gX = w},
      image("tree_r1", 1948, 768, 200, 1536),
      image("nest4_r", 1690, 560, 240, 100),
      image("nest3_r", 1760, 880, 240, 100),
      fullScreenButton(
          "possumBtn", [this](const TapRecord& tap) { tapPossum(tap); }, "leaves"),
      textLayer(1),
  };
  stages["part1"] = std::move(list);
  stages["part2"] = {textLayer(2)};
}

void Page9::build() {
  declareStages();
  buildStage("part1");
  nightStars();
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

void Page9::setup() {
  s.audiolist.create({.list = "p_9"});
  enable(object("possumBtn"), false);
  control.partPlay();
}

void Page9::part1() {
  textIn({.part = 1});
  narrate({.delay = 1000, .target = object("possumBtn")});
  nightCalls();
  idleLoop({.birds = birdRun(7)});
  leafBurst();
  every("leaves", 10000, kLaterBursts, [this](int) { leafBurst(); });
}

// Ten leaves fall from the top edge, each swinging from side to side on its way down.
void Page9::leafBurst() {
  s.audiolist.play({.name = "rustle", .volume = 0.3});
  auto& random = s.platform.runtime.random;
  for (int i = 1; i <= kLeaves; ++i) {
    std::string key = "leaf" + std::to_string(i);
    auto leaf = object(key);
    if (!leaf) leaf = makeLeaf(i);
    auto holder = layer(key);
    holder->x = random.between(static_cast<int>(screenCenterX) - 300,
                               static_cast<int>(screenCenterX) + 300);
    holder->y = 0;
    leaf->xScale = leaf->yScale = 1 + random.between(10, 20) / 20.0;
    double side = random.between(0, 1) ? 1 : -1;
    leaf->rotation = 45 * side;
    int t = random.between(4, 6);
    // The last burst's swing and its way back end here: a paused one would come back to
    // life when the panel closes, and fight the new one.
    s.animpresets.stop({.tag = key});
    tween({.obj = leaf,
           .tag = key,
           .time = 0.1 * t,
           .x = leaf->x + 30 * side,
           .rotation = -45 * side,
           .ease = "inOutQuad",
           .loop = true,
           .reflect = true});
    tween({.obj = holder, .tag = holder->name, .time = t, .delay = 0.1 + 0.25 * i, .y = 1600});
  }
}

// A leaf's own layer on top of the page, kept in the group table, and its image in the
// registry, both under `leaf` + i.
platform::ObjectPtr Page9::makeLeaf(int i) {
  std::string key = "leaf" + std::to_string(i);
  auto holder = s.platform.display.newGroup(pageGroup);
  holder->name = "gp_" + key;
  group[key] = holder;
  auto leaf = s.platform.display.newImage(holder, "images/shared/leaf.png", 34, 32);
  leaf->name = key;
  (*registry)[key] = leaf;
  return leaf;
}

// The button's first tap brings the possum in; once it is there, the second turns the page.
void Page9::tapPossum(const TapRecord& tap) {
  bool possumIn = layer("possumGP")->alpha > 0;
  if (possumIn) s.platform.audio->stop(6);
  tapResponse(tap.target, {.sound = {.name = "btn_punch", .volume = 0.4},
                           .ripple = true,
                           .then =
                               [this, possumIn] {
                                 if (possumIn)
                                   control.changePage();
                                 else
                                   control.partPlay();
                               },
                           .delay = 600,
                           .key = "poss"});
}

void Page9::part2() {
  buildStage("part2");
  s.gal.cancelTimer("leaves");
  s.audiolist.play({.name = "appear", .channel = 5});
  s.audiolist.play({.name = "possLoop", .channel = 6, .loop = true});
  layer("possumGP")->alpha = 1;
  // The list's one completion on track 0 comes when "in" ends: over "neutral", the possum's
  // loops then follow each other on track 1, a random pick at each end. The chain's first
  // request replaces the list's callbacks, so no later completion starts it again.
  if (SkeletonObject* possum = spine("possum"))
    possum->animation({{.seq = "in", .onComplete = guard([this](const AnimationPayload&) {
                                       animationChain({.skeleton = "possum",
                                                       .next = {"loop1", "loop2", "loop3", "loop4"},
                                                       .track = 1});
                                     })},
                       {.seq = "neutral", .loop = true, .setAni = "add"}});
  textSwap({.from = 1, .to = 2});
  narrate({.delay = 1000, .target = object("possumBtn"), .waitOff = 3000, .key = "vo"});
}

}  // namespace book
