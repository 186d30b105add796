/*
 * Stages the cat's appearance among the forest birds, with one button that serves two purposes.
 * `build` makes the whole scene from one stage list and queues two parts; `setup` loads the
 * sounds, switches the button off and starts `part1`. A tap goes to `onCat`, where `role_` decides
 * between starting `part2` and turning the page. `part2` then sets the cat, its sounds and the
 * large bird's fright going on separate timers.
 */
#include "pages/story/page_10.hpp"

#include "pages/story/forest_floor.hpp"

// Page 10: the list "page2_1", part 1 (the forest), the button's two roles, part 2 (the cat).

namespace book {

namespace {

const ForestTints kTints = {.sky = {0.792, 0.898, 0.604},
                            .forest2 = {0.561, 0.686, 0.412},
                            .forest1 = {0.302, 0.42, 0.22},
                            .shade = {0.345, 0.463, 0.243},
                            .ground = {0.302, 0.42, 0.22},
                            .glow = {0.345, 0.463, 0.243}};

struct SmallBird {
  const char* name;
  int tag;
  double scale;
  // `mirrored` sets the record's `flipX`; `beaks` adds the attachments of `kOpenBeak` to the
  // shadow that each bird gets.
  bool mirrored, beaks;
  double x, y;  // where this page puts it: the smaller, the farther back
};

const SmallBird kBirds[] = {
    {"zeko1", 1, 0.1, false, true, 760, 900},   {"zeko2", 1, 0.13, true, false, 1080, 930},
    {"zeko3", 3, 0.15, false, true, 1340, 990}, {"zeko4", 2, 0.15, false, false, 520, 1010},
    {"zeko5", 3, 0.3, true, false, 940, 1260},
};

}  // namespace

void Page10::declareStages() {
  const double w = screenWidth, h = screenHeight, cy = screenCenterY;
  StageList list = forestFloor(kTints, screenCenterX, w);
  list.push_back({.group = "dapple", .gY = 450});
  list.push_back({.group = "rays", .gY = 160});
  for (const SmallBird& bird : kBirds) {
    StageRecord record =
        idleBird(bird.name, bird.tag, bird.x * scale, bird.y, bird.scale, "page10");
    record.attach = kBirdShadow;
    record.flipX = bird.mirrored;
    if (bird.beaks) record.attach.insert(record.attach.end(), kOpenBeak.begin(), kOpenBeak.end());
    // Compares addresses, so the loop must go on taking `bird` by reference. Only the first bird
    // opens the group `zekos`; the others follow without naming one.
    if (&bird == &kBirds[0]) record.group = "zekos";
    list.push_back(record);
  }
  // Centred at -120 with a width of 1240, the trunk spans x -740 to 500, so more than half of it
  // lies left of zero.
  list.push_back({.gen = "imageRect",
                  .name = "treeSide",
                  .group = "tree",
                  .x = -120,
                  .y = cy,
                  .w = 1240,
                  .h = 1536,
                  .imgFile = "pg10/trunk"});
  list.push_back({.gen = "imageRect",
                  .name = "bushback",
                  .group = "bushBack",
                  .x = 1640,
                  .y = 1000,
                  .w = 820,
                  .h = 760,
                  .imgFile = "pg10/bushback",
                  .gAnchor = {1, 0.5},
                  .gX = screenRight});
  list.push_back({.gen = "spine",
                  .name = "cat",
                  .group = "puss",
                  .y = cy + 240,
                  .gX = screenRight,
                  .data = "10_cat"});
  list.push_back({.gen = "spine",
                  .name = "bushfore",
                  .group = "bushFore",
                  .x = w - 200,
                  .y = cy + 300,
                  .data = "10_bush"});
  // Anchored at its right edge, the button covers the 800 units up to the screen's width: x 1248
  // to 2048 on a screen 2048 wide, and y 330 to 1030.
  list.push_back({.gen = "button",
                  .name = "catBtn",
                  .group = "btns",
                  .dispatch = [this](const TapRecord& tap) { onCat(tap); },
                  .x = w,
                  .y = 680,
                  .w = 800,
                  .h = 700,
                  .anchor = {1, 0.5}});
  list.push_back({.gen = "spine",
                  .name = "zekoFore",
                  .group = "zekoGP",
                  .x = 220,
                  .y = h,
                  .data = "10_zeko",
                  .scheme = "page10b"});
  list.push_back(textLayer(1));
  list.push_back(textLayer(2));
  stages["page2_1"] = std::move(list);
}

void Page10::build() {
  // A visit that got as far as the cat leaves 0 here, and the first tap of the next visit would
  // then turn the page.
  role_ = 1;
  // A fresh draw at every visit: from the clock, or on the virtual clock from the run's seed.
  auto& runtime = s.platform.runtime;
  runtime.random.seed(runtime.reseedValue());
  declareStages();
  buildStage("page2_1");
  forestLight();

  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

void Page10::setup() {
  s.audiolist.create({.list = "p_10"});
  enable(object("catBtn"), false);
  s.control.partPlay();
}

void Page10::part1() {
  textIn({.part = 1});
  narrate({.target = object("catBtn")});
  if (SkeletonObject* bird = spine("zekoFore")) bird->animation({.seq = "neutral1", .loop = true});
  // The five birds are the entries of `kBirds`; the count has to follow that table.
  idleLoop({.birds = birdRun(5)});
  if (SkeletonObject* bush = spine("bushfore")) bush->animation({.seq = "loop", .loop = true});
  s.audiolist.play({.name = "rustle", .channel = 2, .loop = true});
  s.audiolist.play({.name = "forest", .channel = 3, .volume = 0.5, .loop = true});
  s.audiolist.play({.channel = 4, .volume = 0.8, .loop = true, .random = kChorusCalls});
  s.audiolist.fadeIn();
}

// The first tap starts part 2 at once; the second turns the page 600 ms later, under a key
// of its own, so that it never replaces the hiss timer still pending.
void Page10::onCat(const TapRecord& tap) {
  TapResponse response{.sound = {.sync = {{.name = "btn"}, {.name = "btn_soft1"}}}, .ripple = true};
  if (role_ == 1) {
    // Changed at the tap itself, not when the part starts, so the next tap already takes the other
    // branch.
    role_ = 0;
    response.then = [this] { s.control.partPlay(); };
  } else {
    response.then = [this] { turnOnce(); };
    response.delay = 600;
    response.key = "turn";
  }
  tapResponse(tap.target, std::move(response));
}

void Page10::part2() {
  textSwap({.from = 1, .to = 2});
  // Two delays follow each other here: 8 seconds after `also` runs, "cat_loop" begins a fade that
  // lasts 12 seconds.
  narrate({.target = object("catBtn"), .waitOff = 3000, .key = "vo", .also = [this] {
             after("fade", 8000,
                   [this] { s.audiolist.fadeOut({.time = 12000, .name = "cat_loop"}); });
           }});
  // The loop waits for the end of the hiss instead of a fixed time. `guard` ties that callback to
  // the visit, so a hiss that ends after the page is left starts nothing.
  after("cat", 1400, [this] {
    s.audiolist.play({.name = "hiss", .onComplete = guard([this] {
                                        s.audiolist.play(
                                            {.name = "cat_loop", .volume = 0.5, .loop = true});
                                      })});
  });
  // The second request is added behind "catIn", so the cat comes in once and then stays in
  // "loop1".
  if (SkeletonObject* cat = spine("cat"))
    cat->animation(std::vector<AnimationRequest>{{.seq = "catIn"},
                                                 {.seq = "loop1", .loop = true, .setAni = "add"}});
  // Set to 500 ms against the 1400 of the "cat" timer, so the bird takes fright 900 ms before the
  // hiss.
  after("drop", 500, [this] { startle(); });
  // Channel 4 carries the chorus calls from `part1`; they stop before the alarm calls take over on
  // channel 5, while the rustle and the forest on channels 2 and 3 are left alone.
  s.audiolist.stopList(4);
  s.audiolist.play({.channel = 5, .loop = true, .random = kAlarmCalls});
  s.audiolist.play({.name = "appear", .channel = 6});
}

// The large bird is startled and settles into "neutral2"; the end of "surprise" starts its
// chain of small moves on track 1, which replaces the bird's callbacks, so only that first end
// starts it.
void Page10::startle() {
  SkeletonObject* bird = spine("zekoFore");
  if (!bird) return;
  bird->animation(std::vector<AnimationRequest>{
      {.seq = "surprise", .onComplete = guard([this](const AnimationPayload&) {
                            // The chain runs on track 1, apart from "neutral2", so the small moves
                            // are laid over the resting loop instead of replacing it.
                            animationChain({.skeleton = "zekoFore",
                                            .next = {"loop1", "loop2", "loop3", "loop4", "loop5"},
                                            .track = 1});
                          })},
      {.seq = "neutral2", .loop = true, .setAni = "add"}});
}

}  // namespace book
