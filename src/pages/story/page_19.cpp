// Page 19. Sections: the stage lists; setup and the parts; the hand and the clock; the flight.
#include "pages/story/page_19.hpp"

#include "framework/object_fields.hpp"
#include "pages/story/shade_pair.hpp"

namespace book {

namespace {

// Equal to the fill of the room's bg rectangle, so the cover matches the wall colour; the two have
// to change together.
const Components kRoom = {0.694, 0.329, 0.090};
// Channels 3 and 4 belong to the room's two loops. The hand's channel serves two sounds in turn,
// the opening of the cage and later the gong, which is why openBird must not stop it a second
// time.
constexpr int kTickChannel = 5, kHandChannel = 6;
constexpr int kCounts = 12;
// The counts share this span evenly, 7000 / 12 or about 583 ms apart, and the sun's rays use the
// same span as their delay.
constexpr double kCountsMs = 7000;

}  // namespace

// ---- The stage lists -----------------------------------------------------------------------

// The room: papered walls with a shadow across them and dark corners; the bird on its perch
// in the cage at the centre, the door on the cage's left side hinged at its right edge, and
// the hand waiting beyond the right edge with its origin at the fingertips.
StageList Page19::room() {
  const double w = screenWidth, h = screenHeight, cx = screenCenterX, cy = screenCenterY;
  // The cage, perch, door and bird are all placed from this one value. handIn does not see it: its
  // target, screenCenterX - 500, is the same as cageX - 350, the line of the hinges. Moving the
  // cage means changing that number too.
  const double cageX = cx - 150;
  StageList list;

  append(list, {
                   {.gen = "rect",
                    .name = "bg",
                    .group = "clr",
                    .x = cx,
                    .y = cy,
                    .w = w,
                    .h = h,
                    .fill = {0.694, 0.329, 0.090}},
                   {.group = "paper", .gAnchor = {0, 0}, .gX = 0, .gY = 0},
               });
  // A band of shadow across the room.
  append(list, shadePair({.name = "stress_lowL",
                          .group = "shadow",
                          .y = 900,
                          .h = 300,
                          .fill = {0.25, 0.12, 0.04},
                          .gAlpha = 0.4,
                          .gRotate = 227},
                         "stress_lowR"));
  // clrBlock names no group, so it joins the shadow layer opened just before and shares its turn
  // and its 0.4 alpha. Each corner image is anchored at the screen corner it fills, and a negative
  // width or height flips it, so the lower right one is the image as drawn.
  append(list, {
                   {.gen = "rect",
                    .name = "clrBlock",
                    .x = 1024,
                    .y = 1300,
                    .w = 2048,
                    .h = 500,
                    .fill = {0.25, 0.12, 0.04}},
                   // The corners of the room, one image mirrored to each corner.
                   {.gen = "imageRect",
                    .name = "corner_lr",
                    .group = "wall",
                    .x = w,
                    .y = h,
                    .w = 520,
                    .h = 420,
                    .anchor = {1, 1},
                    .imgFile = img("corner")},
                   {.gen = "imageRect",
                    .name = "corner_ll",
                    .x = 0,
                    .y = h,
                    .w = -520,
                    .h = 420,
                    .anchor = {0, 1},
                    .imgFile = img("corner")},
                   {.gen = "imageRect",
                    .name = "corner_tr",
                    .x = w,
                    .y = 0,
                    .w = 520,
                    .h = -420,
                    .anchor = {1, 0},
                    .imgFile = img("corner")},
                   {.gen = "imageRect",
                    .name = "corner_tl",
                    .x = 0,
                    .y = 0,
                    .w = -520,
                    .h = -420,
                    .anchor = {0, 0},
                    .imgFile = img("corner")},
                   // The perch hangs from the top edge into the cage.
                   {.gen = "imageRect",
                    .name = "chain_bk",
                    .group = "perch",
                    .x = cageX,
                    .y = 540,
                    .w = 24,
                    .h = 1080,
                    .imgFile = img("chain_bk"),
                    .gY = 0},
                   image("perch", cageX, 1090, 380, 30),
                   image("chain_fnt", cageX, 540, 24, 1080),
                   {.gen = "spine",
                    .name = "zeko1",
                    .group = "zeko",
                    .x = cageX,
                    .y = 1080,
                    .scale = 0.7,
                    .data = "19_zeko_a",
                    .suffix = "@half",
                    .scheme = "page18",
                    .pose = "loop1"},
                   image("cage_l", cageX - 360, 880, 40, 640),
                   {.gen = "imageRect",
                    .name = "cage_t",
                    .group = "cage",
                    .x = cageX,
                    .y = 520,
                    .w = 760,
                    .h = 120,
                    .imgFile = img("cage_t")},
                   {.gen = "imageRect",
                    .name = "door",
                    .x = cageX - 340,
                    .y = 880,
                    .w = -260,
                    .h = 620,
                    .anchor = {1, 0.5},
                    .imgFile = img("door")},
                   image("hinges", cageX - 350, 880, 40, 500),
                   {.gen = "imageRect",
                    .name = "bars",
                    .group = "cageFront",
                    .x = cageX + 60,
                    .y = 880,
                    .w = 600,
                    .h = 640,
                    .imgFile = img("bars")},
                   image("cage_l_front", cageX + 360, 880, 40, 640),
                   image("cage_t_front", cageX, 560, 760, 60),
                   {.gen = "spine",
                    .name = "arm",
                    .group = "arm",
                    .gX = w + 50,
                    .gY = cy - 100,
                    .data = "19_hand"},
                   textLayer(1),
                   textLayer(2),
                   coverLayer("cover", kRoom),
                   fullScreenButton(
                       "zekoBtn",
                       [this](const TapRecord& tap) {
                         // This button serves twice: its first tap leads from part1 to part2, the
                         // second from part2 to part3.
                         tapResponse(tap.target, {.sound = {.name = "btn_soft1"},
                                                  .ripple = true,
                                                  .then = [this] { control.partPlay(); }});
                       },
                       "btns"),
                   {.gen = "button",
                    .name = "nxtBtn",
                    .dispatch = DispatchFn([this](const TapRecord& tap) {
                      // By now the three queued parts have been played, so this partPlay finds
                      // none left. The transition is chosen before the call so that it is already
                      // set when the page moves on.
                      tapResponse(tap.target, {.sound = {.name = "btn_soft1"}, .then = [this] {
                                                 control.tran(TurnFlag::SlowBlack);
                                                 control.partPlay();
                                               }});
                    }),
                    .x = cx,
                    .y = cy,
                    .w = w,
                    .h = h},
               });
  return list;
}

// The sky: art laid out on the 2048 x 1536 canvas and scaled to the screen's width, the sun
// at (1003, 271) of it; the bird above the top edge, and the marker at the sun's centre that
// the bird's layer turns about.
StageList Page19::sky() const {
  const double w = screenWidth;
  // The sun and the bird's marker lie in layers that are not scaled as the background is, so their
  // canvas position is scaled here instead. At scale 1 the centre is (1003, 271), at scale 0.5 it
  // is (501.5, 135.5). sunRays repeats the same two products and must agree with these.
  const double sunX = 1003 * scale, sunY = 271 * scale;
  // The right half is the left one mirrored by a negative width. Centred at 1536 and 512 and 1024
  // wide, the halves meet at x 1024 and cover the canvas.
  StageRecord noise = imageRecord("noise_r", img("noise"), 1536, 768, -1024, 1536);
  noise.alpha = 0.2;
  StageRecord noiseL = imageRecord("noise_l", img("noise"), 512, 768, 1024, 1536);
  noiseL.alpha = 0.2;
  // The order of the layers matters: sunRays stands before the sun so that the rays come out from
  // behind it, and it starts at alpha 0 until its turn. The marker named null joins the bird's
  // layer and, though invisible, stretches that layer's content from the bird down to the sun,
  // which flight relies on for its pivot.
  return {
      {.gen = "rect",
       .name = "sky",
       .group = "bg",
       .x = 1024,
       .y = 768,
       .w = 2048,
       .h = 1536,
       .fill = {0.984, 0.659, 0.416},
       .gAnchor = {0, 0},
       .gX = 0,
       .gY = 0,
       .gW = w,
       .gH = 1536 * scale},
      image("horizon_r", 1536, 1100, 1024, 500),
      image("horizon_l", 512, 1100, 1024, 500),
      noise,
      noiseL,
      image("halo_r", 1300, 300, 600, 560),
      image("halo_l", 700, 300, 600, 560),
      image("cloud_mid2", 1200, 700, 700, 200),
      image("cloud_mid1", 800, 760, 700, 200),
      image("cloud_r", 1800, 520, 500, 240),
      image("cloud_l1", 260, 480, 520, 240),
      image("cloud_l2", 420, 620, 480, 200),
      {.group = "sunRays", .gAlpha = 0},
      {.gen = "imageRect",
       .name = "sun",
       .group = "sun",
       .x = sunX,
       .y = sunY,
       .w = 220 * scale,
       .h = 182 * scale,
       .imgFile = img("sun")},
      {.gen = "imageRect",
       .name = "land_l",
       .group = "fore",
       .x = 0,
       .y = 1536,
       .w = 1100,
       .h = 420,
       .anchor = {0, 1},
       .imgFile = img("land_l")},
      {.gen = "imageRect",
       .name = "land_r",
       .x = w,
       .y = 1536,
       .w = 1100,
       .h = 380,
       .anchor = {1, 1},
       .imgFile = img("land_r")},
      {.gen = "spine",
       .name = "zeko",
       .group = "zekoBird",
       .x = 400,
       .y = -200,
       .rotate = 200,
       .data = "19_zeko"},
      {.gen = "rect", .name = "null", .x = sunX, .y = sunY, .w = 20, .h = 20, .alpha = 0},
      textLayer(3),
  };
}

// The stage names do not match the part numbers: part1 and part2 both play in the stage "part1",
// and the stage "part2" is the sky that part3 builds.
void Page19::declareStages() {
  stages["part1"] = room();
  stages["part2"] = sky();
}

void Page19::build() {
  // These must be cleared on every build. A ticksOver_ left true from an earlier showing would
  // keep the clock silent, and old voDone_ and handDone_ values would enable the button too early.
  voDone_ = handDone_ = grabbed_ = gongDue_ = ticksOver_ = false;
  // Starts at 1, not 0, so that the test in counted is met by the eleventh count and not the
  // twelfth.
  count_ = 1;
  declareStages();
  buildStage("part1");
  // The paper layer is made empty by the stage list, so the tiling has to follow buildStage.
  s.tiles.wPaper({.group = layer("paper"),
                  .obj = "images/pg19/segment.png",
                  .w = 378,
                  .h = 1058,
                  .xGap = 150});
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
  part.push_back([this] { part3(); });
}

// ---- Setup and the parts --------------------------------------------------------------------

void Page19::setup() {
  s.audiolist.create({.list = "p_19"});
  // The page is switched off as a whole for the half second before part1; the button for the bird
  // is enabled later, from part1 or handIn.
  enable(pageGroup, false);
  after("part1", 500, [this] { control.partPlay(); });
}

// The bird's button comes on when both the narration and the hand are done.
void Page19::part1() {
  textIn({.part = 1});
  narrate({.also = [this] {
    // Narration and hand may finish in either order. Each sets its own flag and then looks at the
    // other's, so the later one enables the button. If the hand is done first, it finds voDone_
    // false and does nothing, and this callback does the enabling. That is also why narrate gets
    // no target here.
    voDone_ = true;
    if (handDone_) enable(object("zekoBtn"), true);
  }});
  handIn();
  idleLoop({.birds = {"zeko1"}});
  // The fade takes what plays on 3 and 4 now; the room's loops that start there next stay.
  s.audiolist.fadeOut({.time = 2000, .channel = std::vector<int>{3, 4}});
  s.audiolist.play({.loop = true,
                    .sync = {{.name = "squeakfloor", .channel = 3, .volume = 0.1},
                             {.name = "lordsnladies", .channel = 4, .volume = 0.3}}});
  tickLoop();
}

void Page19::part2() {
  // The bird is raised over the cage and the arm, and the front bars over the bird, so that it
  // still appears inside the cage. The cover goes last, because part3 needs it above all of these.
  for (const char* key : {"zeko", "cageFront", "text2", "text1", "cover"}) layer(key)->toFront();
  after("spring", 400, [this] { s.audiolist.play({.name = "spring"}); });
  openBird();
  textSwap({.from = 1, .to = 2});
  // The same button again: once this narration has run its course, the tap on it starts part3.
  narrate({.target = object("zekoBtn"), .waitOff = 2000, .key = "arm"});
}

void Page19::part3() {
  // Stopping everything clears the room's timers and movements before the sky begins its own. The
  // btns layer is kept because it also holds nxtBtn, which counted needs at the end of the flight
  // and which the sky's list does not contain.
  stageSwap({.cover = "cover",
             .time = 0.5,
             .keep = {"btns"},
             .stopEverything = true,
             .nextList =
                 [this] {
                   buildStage("part2");
                   // The room's loops and the clock end as the cover goes.
                   endTicks();
                 },
             .revealed = [this] { flight(); }});
}

// ---- The hand and the clock -----------------------------------------------------------------

// The hand slides in, opens the door and withdraws.
void Page19::handIn() {
  auto arm = layer("arm");
  // The arm's origin is at the fingertips, so this x is where the fingers stop. On a screen 2048
  // wide they travel from 2098 to 524. What follows is a chain in which each step starts from the
  // end of the one before: slide, the "in" animation, then door and withdrawal together.
  tween({.obj = arm,
         .time = 2,
         .x = screenCenterX - 500,
         .ease = "outQuad",
         .onComplete = [this](const platform::ObjectPtr&) {
           s.audiolist.play({.name = "opencage", .channel = kHandChannel});
           spine("arm")->animation(
               {.seq = "in", .onComplete = guard([this](const AnimationPayload&) {
                               s.audiolist.play({.name = "btn_metal1"});
                               auto door = object("door");
                               tween({.obj = door,
                                      .time = 0.5,
                                      .x = door->x - door->width(),
                                      .xScale = -1,
                                      .ease = "outQuad"});
                               auto arm = layer("arm");
                               // The withdrawal is relative and covers 600 units, less than the
                               // way in. The hand therefore stays at hand for the grab in openBird
                               // instead of going back to its starting place.
                               tween({.obj = arm,
                                      .time = 0.5,
                                      .x = arm->x + 600,
                                      .ease = "outQuad",
                                      .onComplete = [this](const platform::ObjectPtr&) {
                                        // Set at the end of the withdrawal, not when the door
                                        // opens, so that part2 cannot start its grab while the arm
                                        // is still moving away.
                                        handDone_ = true;
                                        if (voDone_) enable(object("zekoBtn"), true);
                                      }});
                             })});
         }});
}

// The hand grabs and the bird launches through the open door. Whichever ends the hand's grab,
// its own end or the launch that replaces it, stops the cage's sound and makes the gong due.
void Page19::openBird() {
  auto grabEnds = [this] {
    // This can be reached twice, from the end of "grab" and from the launch. The first call wins.
    // A second one must not get through, since tickLoop may by then be playing the gong on this
    // same channel and the stop would cut it off.
    if (gongDue_) return;
    s.platform.audio->stop(kHandChannel);
    gongDue_ = true;
  };
  flyAway({.bird = "zeko1",
           .takeOff = "launch",
           .sound = {.sync = {{.name = "plonk"}, {.name = "flap"}, {.name = "flute5"}}},
           .x = screenWidth + 300,
           .y = 100,
           .contentTarget = true,
           .time = 2,
           .onFlight = [this, grabEnds] {
             // Called before the "loop" animation below takes the place of "grab", so the gong
             // becomes due even if the grab is cut short and never reports its end.
             grabEnds();
             auto arm = object("arm");
             // This moves the spine object inside its layer, whereas handIn moved the layer
             // itself, so the drop of 100 adds to the layer's position without disturbing it.
             tween({.obj = arm, .time = 0.5, .y = arm->y + 100, .ease = "outQuad"});
             spine("arm")->animation({.seq = "loop", .loop = true});
           }});
  spine("arm")->animation(
      {.seq = "grab", .onComplete = guard([grabEnds](const AnimationPayload&) { grabEnds(); })});
}

// "ticking" again at each of its natural ends, until the gong is due or the room is covered.
void Page19::tickLoop() {
  // Checked before the gong, so that once the room is covered neither another tick nor a late gong
  // starts.
  if (ticksOver_) return;
  // The flag is looked at when a run of the ticking has ended, so the gong waits for that end
  // instead of cutting in. It is played without a completion callback, and the chain stops there.
  if (gongDue_) {
    s.audiolist.play({.name = "gong", .channel = kHandChannel});
    return;
  }
  s.audiolist.play(
      {.name = "ticking", .channel = kTickChannel, .volume = 0.8, .onComplete = guard([this] {
                                                                    tickLoop();
                                                                  })});
}

void Page19::endTicks() {
  // The flag goes up before the fade: should the ticking complete while fading, tickLoop returns
  // at once and does not start it afresh.
  ticksOver_ = true;
  s.audiolist.fadeOut({.time = 2000, .channel = std::vector<int>{3, 4, kTickChannel}});
}

// ---- The flight -----------------------------------------------------------------------------

// The bird turns about the sun, shrinking and fading, while twelve counts sound.
void Page19::flight() {
  s.audiolist.play({.name = "swish"});
  spine("zeko")->animation({.seq = "flapping", .loop = true});
  auto bird = layer("zekoBird");
  // Anchored at its lower right corner, the layer turns and shrinks about the marker. The marker
  // is 20 wide and centred on the sun, so at scale 1 the corner is at (1013, 281), 10 units off
  // the sun's centre each way. This holds as long as the bird itself does not reach beyond the
  // marker to the right or below.
  s.anchorgroups.create(bird, 1, 1);
  tween({.obj = bird, .presetName = "spin", .time = 4});
  // Separate tags let the scaling and the fading run alongside the spin on the same layer. The
  // fade waits 4 seconds and lasts 4, so it ends together with the 8 second shrinking, a second
  // after the rays are due.
  tween({.obj = bird, .tag = "scale", .time = 8, .scale = 0, .ease = "outQuad"});
  tween({.obj = bird, .tag = "alpha", .time = 4, .delay = 4, .alpha = 0});
  every("time", kCountsMs / kCounts, kCounts, [this](int n) { counted(n); });
  after("rays", kCountsMs, [this] { sunRays(); });
}

// Right after the eleventh count the last text and its narration come in.
void Page19::counted(int n) {
  s.audiolist.play({.name = "count_" + std::to_string(n)});
  // The count goes from 1 to 12 on the eleventh call and to 13 on the twelfth. The test is for
  // equality, so the text and narration start once.
  if (++count_ != kCounts) return;
  textIn({.part = 3});
  narrate({.target = object("nxtBtn"), .also = [this] {
             // The forest sound waits for the narration's callback, as voDone_ does in part1, and
             // then fades in over 3 seconds.
             s.audiolist.play({.name = "forest", .volume = 1, .loop = true, .fadeIn = 3000.0});
           }});
}

void Page19::sunRays() {
  auto rays = layer("sunRays");
  tween({.obj = rays, .time = 0.5, .alpha = 1});
  s.particles1.sunRays({.obj = "images/shared/ray4.png",
                        .objW = 1342,
                        .objH = 100,
                        .number = 15,
                        .group = rays,
                        .alpha = 0.4,
                        .seed = 10,
                        .animation = "rotation"});
  // The rays are made in the layer's own coordinates, and the layer is then moved so that its
  // origin lies on the sun's centre, the same point as sunX and sunY in sky.
  rays->x = 1003 * scale;
  rays->y = 271 * scale;
}

}  // namespace book
