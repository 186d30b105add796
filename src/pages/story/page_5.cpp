/*
 * Builds a two-part forest scene from lists of stage records and lets taps drive it. build()
 * declares the lists, builds the first and queues both parts; setup() starts the sound and the
 * first part. The flax tap clears flaxOn_ and starts part 2, which builds the second list and
 * brings in the dog; the tap on the dog ends in turnOnce(). Later methods find objects by the
 * names given in the lists, so the two must stay in step.
 */
#include "pages/story/page_5.hpp"

#include "framework/object_fields.hpp"
#include "pages/story/forest_floor.hpp"

// Page 5: lists ("page5", "part2"), the forest light, part 1 (the flax), part 2 (the dog), the
// two taps.

namespace book {

namespace {

const std::vector<AttachPair> kBeaksM2 = {{"zeko_big/beak_low", "zeko_big/beak_low_m2"},
                                          {"zeko_big/beak_top", "zeko_big/beak_top_m2"}};

// Page 2's forest floor in page 2's colours; the dark undergrowth is black.
const ForestTints kTints = {.sky = {0.745, 0.953, 0.506},
                            .forest2 = {0.667, 0.741, 0.286},
                            .forest1 = {0.384, 0.392, 0.157},
                            .shade = {0.439, 0.443, 0.157},
                            .ground = {0.384, 0.392, 0.157},
                            .glow = {0.439, 0.443, 0.157}};

}  // namespace

// The birds stand where this page chose: two small ones far back on the forest's edge, the
// flock on the ground round the mound, `zeko7` nearest in front. The dog's button stands over
// the place where "dogIn" leaves the dog, 450 units right of its root at the left edge.
void Page5::declareStages() {
  const double w = screenWidth, cy = screenCenterY;

  // Order matters in this list: a record that names a group opens that layer, and the records
  // after it that name none join it. So zeko2 shares "zekoBck" with zeko1.
  StageList page5 = forestFloor(kTints, screenCenterX, w);
  page5.push_back({.group = "dapple", .gY = 450});
  page5.push_back({.group = "rays", .gY = 160});

  StageRecord zeko1 = idleBird("zeko1", 1, 300 * scale, 930, 0.1, "page5");
  zeko1.group = "zekoBck";
  zeko1.attach = kBirdShadow;
  // This bird needs both sets of pairs, so the beaks are appended; a plain assignment would drop
  // the shadow.
  zeko1.attach.insert(zeko1.attach.end(), kOpenBeak.begin(), kOpenBeak.end());
  StageRecord zeko2 = idleBird("zeko2", 3, 1340 * scale, 960, 0.15, "page5");
  zeko2.flipX = true;
  zeko2.attach = kBirdShadow;
  page5.push_back(zeko1);
  page5.push_back(zeko2);

  // The layer hangs by its right edge, 100 units beyond the screen's right, and the two trees
  // below join it. build() then stretches it in x only.
  StageRecord fern = image("fern", 1760, 1250, 760, 620);
  fern.group = "fore";
  fern.gAnchor = {1, 0.5};
  fern.gX = w + 100;
  page5.push_back(fern);
  page5.push_back(image("tree_top", 1820, 380, 620, 760));
  page5.push_back(image("tree_low", 1840, 1030, 480, 900));

  // Mound, shadow, flax image, flax skeleton and flax button all use x = 760 * scale, so the tap
  // area stays over the plant at every screen width. Move them together.
  StageRecord mound = image("mound", 760 * scale, 1190, 1040, 420);
  mound.group = "mound";
  StageRecord shad = image("shad", 760 * scale, 1370, 1140, 160);
  shad.alpha = 0.4;
  page5.push_back(mound);
  page5.push_back(shad);
  page5.push_back(image("flax", 760 * scale, 900, 460, 700));
  page5.push_back(image("rocks", 1120 * scale, 1300, 520, 240));

  page5.push_back({.gen = "spine",
                   .name = "5_flax",
                   .group = "flax",
                   .x = 760 * scale,
                   .y = 1150,
                   .data = "5_flax"});
  page5.push_back({.gen = "button",
                   .name = "flaxBtn",
                   .dispatch = [this](const TapRecord& tap) { onFlax(tap); },
                   .x = 760 * scale,
                   .y = 800,
                   .w = 500,
                   .h = 800});

  // zeko3 opens the layer "zekos" and must stay first in the loop below, as the other six birds
  // name no group.
  StageRecord zeko3 = idleBird("zeko3", 4, 300 * scale, 1250, 0.25, "page5");
  zeko3.group = "zekos";
  zeko3.flipX = true;
  zeko3.setRotation = BoneRotation{"tail", 200};
  StageRecord zeko4 = idleBird("zeko4", 6, 1160 * scale, 1340, 0.25, "page5");
  zeko4.flipX = true;
  zeko4.scheme = "albino";
  StageRecord zeko5 = idleBird("zeko5", 1, 1460 * scale, 1230, 0.25, "page5");
  zeko5.attach = kBirdShadow;
  StageRecord zeko6 = idleBird("zeko6", 2, 1700 * scale, 1330, 0.25, "page5");
  zeko6.attach = kOpenBeak;
  StageRecord hero1 = idleBird("zeko2_1", 2, 480 * scale, 1380, 0.2, "page5", "zeko_5b");
  hero1.flipX = true;
  StageRecord hero2 = idleBird("zeko2_2", 1, 1000 * scale, 1420, 0.25, "page5", "zeko_5b");
  hero2.attach = kOpenBeak;
  StageRecord hero3 = idleBird("zeko2_3", 1, 1300 * scale, 1450, 0.25, "page5", "zeko_5b");
  for (const StageRecord& record : {zeko3, zeko4, zeko5, zeko6, hero1, hero2, hero3})
    page5.push_back(record);

  // Anchored at its right edge on the screen's right, so the stretch in build() widens it
  // leftwards and leaves no gap at the edge.
  StageRecord mask = imageRecord("mask1", img("treemask"), w, 768, 420, 1536);
  mask.group = "mask";
  mask.anchor = {1, 0.5};
  page5.push_back(mask);

  StageRecord zeko7 = idleBird("zeko7", 7, 1580 * scale, 1490, 0.25, "page5");
  zeko7.group = "zekoFore";
  zeko7.flipX = true;
  zeko7.attach = kBeaksM2;
  page5.push_back(zeko7);

  // Empty until part 2, whose dog record names the same group. Its place here puts the dog in
  // front of zeko7 and behind "rays2" and the first text.
  page5.push_back({.group = "kuri"});
  page5.push_back({.group = "rays2"});
  page5.push_back(textLayer(1));
  stages["page5"] = std::move(page5);

  // Kept as a list of its own because it is built only when part 2 starts. The button spans x 160
  // to 740 and y from cy - 460 to cy + 140.
  stages["part2"] = {
      {.gen = "spine", .name = "dog", .group = "kuri", .y = cy + 40, .data = "5_dog"},
      {.gen = "button",
       .name = "dogBtn",
       .dispatch = [this](const TapRecord& tap) { onDog(tap); },
       .x = 450,
       .y = cy + 40 - 200,
       .w = 580,
       .h = 600},
      textLayer(2),
  };
}

void Page5::build() {
  // The flax tap leaves this false, so a new build must set it again or the flax loop would end at
  // once.
  flaxOn_ = true;
  // A fresh draw at every visit: from the clock, or on the virtual clock from the run's seed.
  auto& runtime = s.platform.runtime;
  runtime.random.seed(runtime.reseedValue());
  declareStages();
  buildStage("page5");
  if (auto fore = layer("fore")) fore->xScale = scale;
  if (auto mask = object("mask1")) mask->xScale = scale;
  forestLight();
  // Two large rays over the whole picture.
  s.particles1.starTwinkle({.obj = "images/shared/ray3.png",
                            .w = 1836,
                            .h = 1536,
                            .count = 2,
                            .group = layer("rays2"),
                            .Y1 = 768,
                            .Y2 = 768,
                            .fill = {1, 1, 0, 0.15},
                            .time = 4,
                            .scale = "off",
                            .alpha = 0.4});

  // The order is the story's order: partPlay() in setup() runs the first entry, the one in
  // onFlax() the second.
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

void Page5::setup() {
  s.audiolist.create({.list = "p_5"});
  s.audiolist.play({.name = "forest", .volume = 0.5, .loop = true});
  s.audiolist.play({.name = "rustle", .loop = true});
  s.audiolist.play({.channel = 2, .loop = true, .random = kChirpCalls});
  s.audiolist.fadeIn();
  // Off before part 1 begins; otherwise a tap during the telling would move on to part 2 too
  // early.
  enable(object("flaxBtn"), false);
  s.control.partPlay();
}

void Page5::part1() {
  textIn({.part = 1});
  narrate({.target = object("flaxBtn")});
  idleLoop({.birds = birdRun(7)});
  idleLoop({.birds = birdRun(3, "zeko2_")});
  // The flax plays its loop again at each end until the flax tap.
  animationChain({.skeleton = "5_flax", .next = {"loop"}, .until = [this] { return !flaxOn_; }});
}

// Clearing the flag does not cut the flax short: its chain reads the flag when a loop ends, so the
// current round plays out while part 2 starts.
void Page5::onFlax(const TapRecord& tap) {
  tapResponse(tap.target, {.sound = {.name = "btn_select"}, .ripple = true, .then = [this] {
                             flaxOn_ = false;
                             s.control.partPlay();
                           }});
}

// The list is built first, since the button, the second text and the dog used below come from it.
void Page5::part2() {
  buildStage("part2");
  enable(object("dogBtn"), false);
  textSwap({.from = 1, .to = 2, .outAlways = true});
  // The dog's looping sound starts to fade 8 s after narrate runs this callback, not 8 s after
  // part 2 starts.
  narrate({.target = object("dogBtn"), .waitOff = 3000, .waitOn = 1, .key = "vo2", .also = [this] {
             after("bark", 8000, [this] { s.audiolist.fadeOut({.time = 14000, .name = "dog1"}); });
           }});
  // "add" queues the endless loop1 behind dogIn instead of replacing it.
  if (SkeletonObject* dog = spine("dog"))
    dog->animation(std::vector<AnimationRequest>{{.seq = "dogIn"},
                                                 {.seq = "loop1", .loop = true, .setAni = "add"}});
  // Delays in ms, so the birds turn one after another: zeko2_1 after 1 s, zeko2_2 after 1.5 s,
  // zeko2_3 after 2 s.
  const double heroAt[] = {1000, 1500, 2000};
  for (int n = 1; n <= 3; ++n)
    after("hero" + std::to_string(n), heroAt[n - 1], [this, n] { heroTurn(n); });
  s.audiolist.play({.sync = {{.name = "appear"}, {.name = "dog1", .loop = true}}});
  // Ends the chirps that setup() loops on channel 2, before the alarm calls take over on channel
  // 4.
  s.audiolist.stopList(2);
  s.audiolist.play({.channel = 4, .loop = true, .random = kAlarmCalls});
}

// A bird of the second flock turns to the dog and then loops on its third or fourth loop.
void Page5::heroTurn(int n) {
  // The bird's tag picks the turn that fits its pose: zeko2_1 has tag 2 and plays "pose2_turn",
  // while zeko2_2 and zeko2_3 have tag 1 and play "pose1_turn".
  std::string name = "zeko2_" + std::to_string(n);
  auto holder = object(name);
  if (SkeletonObject* bird = spine(name))
    bird->animation({.seq = "pose" + fields(*holder).tag->text() + "_turn",
                     .onComplete = guard([this, name](const AnimationPayload&) {
                       // Restarts only this bird, so the others keep their own loops. The name is
                       // captured by value because the local is gone when the turn completes.
                       idleLoop({.birds = {name}, .first = std::nullopt, .from = 3, .to = 4});
                     })});
}

void Page5::onDog(const TapRecord& tap) {
  // Channel 3 is freed at the tap itself, ahead of "dog2", which the callback below plays on it.
  s.platform.audio->stop(3);
  tapResponse(
      tap.target,
      {.sound = {.name = "btn_punch"}, .then = [this] {
         s.audiolist.play({.name = "dog2", .channel = 3});
         if (SkeletonObject* dog = spine("dog"))
           dog->animation({.seq = "play2",
                           .mixThis = 0.5,
                           .onComplete = guard([this](const AnimationPayload&) { turnOnce(); })});
       }});
}

}  // namespace book
