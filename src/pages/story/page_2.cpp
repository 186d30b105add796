/*
 * Runs a two-part page: a swiped dive through streaking particles, then a forest floor where one
 * tap plays a meal and turns the page. build fills the stage table, builds the first stage and
 * queues both parts; setup then starts part 1, so it relies on the layers build made. The dive
 * ends when the bird passes three quarters of the screen width and its exit tween calls partPlay.
 * Part 2 swaps the stage under a cover, and the tap reaches the meal through the "eatGrub" event.
 * The flags springing_, flying_ and eating_ keep further touches from starting a running animation
 * twice.
 */
#include "pages/story/page_2.hpp"

#include "framework/object_fields.hpp"

// Page 2, in order: the stage lists ("page2_1" the dive, "page2_2" the forest floor), the
// speed streaks, part 1 with the drag, part 2 with the stage swap, and the meal.

namespace book {

namespace {

// Shared by the line and blur rains; the bird flashes take no tint.
const platform::Color kStreakTint{0.310, 0.455, 0.212, 1};
// Both swish loops of part 1 draw from this one list, on different channels and with different
// delays.
const std::vector<std::string> kSwishes = {"swish1", "swish2", "swish3",
                                           "swish4", "swish5", "swish6"};
const std::vector<std::string> kGlides = {"flutter_closed", "flutter_open", "glide_blink",
                                          "glide_open"};
// 6.4 / 16 = 0.4, the tangent of about 21.8 degrees. y grows downward, so a step to the right also
// goes down. Changing one step alone, or the tilt of zekoMain, makes the bird slide off its own
// axis.
constexpr double kStepX = 16, kStepY = 6.4;  // the line of the bird's 22 degree tilt

}  // namespace

// Only fills the stages table; nothing is on screen until buildStage is called with one of the two
// keys. Both lists are computed from the current screen size, so this has to run again before
// building if that size changes.
void Page2::declareStages() {
  const double w = screenWidth, cx = screenCenterX, cy = screenCenterY;

  // The "back" group starts at alpha 0 and is faded in by setup once the streaks are in it. The
  // bird's place, (cx, cy - 100), is repeated as the target of the spring-back in onDrag, so move
  // both together. The cover has the same colour as the backdrop.
  stages["page2_1"] = {
      screenRect("bg", {0.416, 0.620, 0.278}),
      {.group = "back", .gAlpha = 0},
      {.gen = "spine",
       .name = "zekoMain",
       .group = "zekos",
       .x = cx,
       .y = cy - 100,
       .rotate = 22,
       .data = "zeko_2a"},
      textLayer(1),
      coverLayer("screen", {0.416, 0.620, 0.278}, "fadeScreen"),
  };

  // The forest floor. Places and sizes are this page's own: the backdrop spans the design
  // width and is stretched to the screen; logs frame the floor at both edges; the hole lies
  // low in the middle, the grub at its left rim and the bird at its right, facing it; the
  // idle birds stand on the back log and, one of them, in front on the right.
  const platform::Color floorTint{0.439, 0.443, 0.157, 1};
  // These pieces are laid out in a 2048 wide design space and carry gX and gW to fit the screen,
  // so their x values are not multiplied by scale as those of the plants and birds further down
  // are.
  StageList floor = {
      {.gen = "rect",
       .name = "sky",
       .group = "bg2",
       .x = 1024,
       .y = 768,
       .w = 2048,
       .h = 1536,
       .fill = {0.745, 0.953, 0.506},
       .gX = cx,
       .gW = w},
      {.gen = "imageRect",
       .name = "forest2",
       .x = 1024,
       .y = 520,
       .w = 2048,
       .h = 760,
       .fill = {0.667, 0.741, 0.286},
       .imgFile = img("forest2"),
       .gX = cx,
       .gW = w},
      {.gen = "imageRect",
       .name = "forest1",
       .x = 1024,
       .y = 760,
       .w = 2048,
       .h = 620,
       .fill = {0.384, 0.392, 0.157},
       .imgFile = img("forest1"),
       .gX = cx,
       .gW = w},
      {.gen = "imageRect",
       .name = "forest1_shad",
       .x = 1024,
       .y = 1000,
       .w = 2048,
       .h = 160,
       .fill = {0.439, 0.443, 0.157},
       .imgFile = img("forest1_shad"),
       .gX = cx,
       .gW = w},
      {.gen = "rect",
       .name = "ground1",
       .x = 1024,
       .y = 1290,
       .w = 2048,
       .h = 492,
       .fill = {0.384, 0.392, 0.157},
       .gX = cx,
       .gW = w},
  };
  // The shading strips along the top and the bottom, mirrored in pairs.
  struct Strip {
    // The sign of w and h carries the mirroring: a negative width flips the strip left to right, a
    // negative height top to bottom.
    const char* name;
    double x, y, w, h;
  };
  // The four strips tile the design edges without a gap: 512 ± 512 covers 0 to 1024 and 1536 ± 512
  // covers 1024 to 2048, while 150 ± 150 covers 0 to 300 and 1386 ± 150 covers 1236 to 1536. One
  // gradient image serves all four.
  for (const Strip& strip :
       {Strip{"stress_topL", 512, 150, 1024, 300}, Strip{"stress_topR", 1536, 150, -1024, 300},
        Strip{"stress_lowL", 512, 1386, 1024, -300}, Strip{"stress_lowR", 1536, 1386, -1024, -300}})
    floor.push_back({.gen = "imageRect",
                     .name = strip.name,
                     .x = strip.x,
                     .y = strip.y,
                     .w = strip.w,
                     .h = strip.h,
                     .fill = {floorTint.r, floorTint.g, floorTint.b},
                     .imgFile = "shared/grad1",
                     .gX = cx,
                     .gW = w});
  // Kept as a separate list because the strips come from a loop and have to go in between; it is
  // appended after them. "dapple" is a group with no picture of its own.
  StageList rest = {
      {.gen = "imageRect",
       .name = "growthDark",
       .x = 1024,
       .y = 1060,
       .w = 2048,
       .h = 260,
       .fill = {0.271, 0.275, 0.086},
       .imgFile = img("growthdark"),
       .gX = cx,
       .gW = w},
      {.gen = "imageRect",
       .name = "nikau2",
       .group = "foliageBck",
       .x = 1580 * scale,
       .y = 560,
       .w = 520,
       .h = 960,
       .imgFile = "shared/nikau1"},
      {.gen = "imageRect",
       .name = "flax1",
       .x = 1780 * scale,
       .y = 960,
       .w = 480,
       .h = 480,
       .imgFile = "shared/flax1"},
      {.gen = "imageRect",
       .name = "flax2",
       .x = 420 * scale,
       .y = 980,
       .w = -440,
       .h = 440,
       .imgFile = "shared/flax2"},
      {.gen = "imageRect",
       .name = "log",
       .group = "backLog",
       .x = cx,
       .y = 1060,
       .w = 1000,
       .h = 200,
       .imgFile = img("log")},
      {.group = "dapple", .gY = 450},
  };
  floor.insert(floor.end(), rest.begin(), rest.end());

  // The idle birds at the back stand on the log, with their shadows.
  struct IdleBird {
    const char* name;
    int tag;
    double x, y, scale;
    bool mirrored, beaks;
  };
  // Only the first record of the loop names the group "zekoBck"; the other two leave it unset, so
  // a bird put in front of zeko1 would take over the naming.
  bool firstBird = true;
  for (const IdleBird& bird : {IdleBird{"zeko1", 1, 780, 1000, 0.1, false, false},
                               IdleBird{"zeko2", 1, 1330, 1010, 0.14, true, true},
                               IdleBird{"zeko3", 4, 1060, 975, 0.1, true, true}}) {
    StageRecord record = idleBird(bird.name, bird.tag, bird.x * scale, bird.y, bird.scale, "page1");
    // This assignment replaces the whole attachment list, so it must come before the open beak is
    // appended below; the other way round the beak would be lost. zeko1 ends with the shadow
    // alone, zeko2 and zeko3 with shadow and beak.
    record.attach = kBirdShadow;
    record.flipX = bird.mirrored;
    if (firstBird) record.group = "zekoBck";
    firstBird = false;
    if (bird.beaks) record.attach.insert(record.attach.end(), kOpenBeak.begin(), kOpenBeak.end());
    // Tag 4 is used by zeko3 alone here, so it is the one bird whose tail bone is turned.
    if (bird.tag == 4) record.setRotation = BoneRotation{"tail", 100};
    floor.push_back(record);
  }

  // Pieces on the left are tied to the screen's left edge (gAnchor 0, gX 0) and those on the right
  // to its right edge (gAnchor 1, gX w), so the frame stays at the borders on wider or narrower
  // screens, while the hole, the grub and its bird are placed from the centre cx.
  StageList front = {
      {.group = "rays", .gY = 160},
      {.gen = "imageRect",
       .name = "log1_cast",
       .group = "log1",
       .x = 0,
       .y = 90,
       .w = 760,
       .h = 120,
       .imgFile = img("log1_cast"),
       .gX = w - 100,
       .gY = 620},
      {.gen = "imageRect",
       .name = "log1",
       .x = 0,
       .y = 0,
       .w = 760,
       .h = 240,
       .fill = {0.749, 0.624, 0.216},
       .imgFile = img("log1"),
       .gX = w - 100,
       .gY = 620},
      {.gen = "imageRect",
       .name = "log1_shad",
       .x = 0,
       .y = 50,
       .w = 760,
       .h = 130,
       .fill = {0.482, 0.392, 0.110},
       .imgFile = img("log1_shad"),
       .gX = w - 100,
       .gY = 620},
      {.gen = "imageRect",
       .name = "nikau1",
       .group = "foliageFrnt",
       .x = 180,
       .y = 520,
       .w = 520,
       .h = 1040,
       .imgFile = "shared/nikau1",
       .gAnchor = {0, 0.5},
       .gX = 0},
      {.gen = "imageRect",
       .name = "bushback",
       .x = 320,
       .y = 1120,
       .w = -680,
       .h = 520,
       .imgFile = "pg10/bushback",
       .gAnchor = {0, 0.5},
       .gX = 0},
      {.gen = "imageRect",
       .name = "bushfore1",
       .x = 220,
       .y = 1290,
       .w = 560,
       .h = 440,
       .imgFile = "pg10/bushfore",
       .gAnchor = {0, 0.5},
       .gX = 0},
      {.gen = "imageRect",
       .name = "bushfore2",
       .x = 560,
       .y = 1380,
       .w = 480,
       .h = 320,
       .imgFile = "pg10/bushfore",
       .gAnchor = {0, 0.5},
       .gX = 0},
      // The logs and rocks that frame the hole from both sides.
      {.gen = "imageRect",
       .name = "log2_cast",
       .group = "screenL",
       .x = 330,
       .y = 1290,
       .w = 660,
       .h = 120,
       .imgFile = img("log2_cast"),
       .gAnchor = {0, 0.5},
       .gX = 0},
      {.gen = "imageRect",
       .name = "log2",
       .x = 300,
       .y = 1200,
       .w = 600,
       .h = 220,
       .imgFile = img("log2"),
       .gAnchor = {0, 0.5},
       .gX = 0},
      {.gen = "imageRect",
       .name = "log2_shad",
       .x = 300,
       .y = 1250,
       .w = 600,
       .h = 110,
       .imgFile = img("log2_shad"),
       .gAnchor = {0, 0.5},
       .gX = 0},
      {.gen = "imageRect",
       .name = "rock_l",
       .x = 660,
       .y = 1360,
       .w = 300,
       .h = 200,
       .imgFile = img("rock_l"),
       .gAnchor = {0, 0.5},
       .gX = 0},
      {.gen = "imageRect",
       .name = "log3_cast",
       .group = "screenR",
       .x = 1718,
       .y = 1310,
       .w = 660,
       .h = 120,
       .imgFile = img("log3_cast"),
       .gAnchor = {1, 0.5},
       .gX = w},
      {.gen = "imageRect",
       .name = "log3",
       .x = 1748,
       .y = 1220,
       .w = 600,
       .h = 220,
       .imgFile = img("log3"),
       .gAnchor = {1, 0.5},
       .gX = w},
      {.gen = "imageRect",
       .name = "log3_shad",
       .x = 1748,
       .y = 1270,
       .w = 600,
       .h = 110,
       .imgFile = img("log3_shad"),
       .gAnchor = {1, 0.5},
       .gX = w},
      {.gen = "imageRect",
       .name = "rock_r",
       .x = 1390,
       .y = 1380,
       .w = 300,
       .h = 200,
       .imgFile = img("rock_r"),
       .gAnchor = {1, 0.5},
       .gX = w},
      {.gen = "spine",
       .name = "zeko4",
       .group = "zekoFrnt",
       .tag = 3,
       .x = 1660 * scale,
       .y = 1150,
       .scale = 0.25,
       .data = "zeko_big",
       .attach = kOpenBeak,
       .scheme = "page1",
       .pose = idleAnimation(3, 1),
       .flipX = true},
      // The hole, with the grub at its rim and the bird that watches it.
      {.gen = "imageRect",
       .name = "ground_back",
       .group = "floor",
       .x = cx,
       .y = 1420,
       .w = w,
       .h = 232,
       .imgFile = img("ground_back")},
      {.gen = "imageRect",
       .name = "hole",
       .x = cx - 80,
       .y = 1270,
       .w = 320,
       .h = 110,
       .imgFile = img("hole")},
      {.gen = "spine", .name = "grub", .x = cx - 130, .y = 1262, .data = "2b_grub"},
      {.gen = "imageRect",
       .name = "rnd_frnt_l",
       .x = 0,
       .y = screenBottom,
       .w = 1024 * scale,
       .h = 200,
       .anchor = {0, 1},
       .imgFile = img("rnd_frnt_l")},
      {.gen = "imageRect",
       .name = "rnd_frnt_r",
       .x = w,
       .y = screenBottom,
       .w = 1042 * scale,
       .h = 200,
       .anchor = {1, 1},
       .imgFile = img("rnd_frnt_r")},
      {.gen = "spine",
       .name = "zeko12",
       .x = cx + 200,
       .y = 1290,
       .scale = 0.45,
       .data = "2b_zeko",
       .suffix = "@half",
       .scheme = "page2",
       .pose = "loop",
       .flipX = true},
      {.gen = "imageRect",
       .name = "shadow",
       .x = cx + 200,
       .y = 1295,
       .w = 300,
       .h = 50,
       .alpha = 0.4,
       .imgFile = img("shadow")},
      {.gen = "imageRect",
       .name = "twigs",
       .x = cx + 40,
       .y = 1470,
       .w = 700,
       .h = 110,
       .imgFile = img("twigs")},
      fullScreenButton("btn1", "eatGrub", "floor"),
      textLayer(2),
  };
  floor.insert(floor.end(), front.begin(), front.end());
  // The list is moved, not copied, so floor must not be read after this line; further records have
  // to be appended before it.
  stages["page2_2"] = std::move(floor);
}

// Resets the drag and meal state first, so a rebuilt page does not start with the bird marked as
// flown or the grub as eaten. The order then matters: buildStage needs the lists from
// declareStages, and initAni needs the "back" layer that buildStage creates. The parts are queued
// in playing order.
void Page2::build() {
  lastX_ = 0;
  exitX_ = 0;
  springing_ = false;
  flying_ = false;
  drag_ = 0;
  eating_ = false;
  declareStages();
  buildStage("page2_1");
  initAni();

  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

// The speed streaks rushing past the diving bird: two slanted rains of lines and blurs, and a
// few flashes of a bird the other way.
void Page2::initAni() {
  // All three rains go into this one group, so the single alpha tween in setup brings them in
  // together.
  auto back = layer("back");
  s.particles1.rain({.group = back,
                     .file = "images/pg2/speedline.png",
                     .rotation = 202,
                     .count = 50,
                     .width = 980,
                     .height = 7,
                     .alpha = 0.4,
                     .scale = 2,
                     .speed = 0.6,
                     .fill = kStreakTint});
  s.particles1.rain({.group = back,
                     .file = "images/pg2/orb.png",
                     .rotation = 202,
                     .count = 50,
                     .width = 400,
                     .height = 100,
                     .alpha = 0.3,
                     .scale = 4,
                     .speed = 0.4,
                     .fill = kStreakTint});
  // 22 degrees is the bird's own tilt, and 202 = 22 + 180 is the same line in the opposite
  // direction. All the streaks therefore run parallel to the dive; a new tilt must be carried into
  // all three rotations.
  s.particles1.rain({.group = back,
                     .file = "images/pg2/zekoflash.png",
                     .rotation = 22,
                     .count = 4,
                     .width = 549,
                     .height = 187,
                     .alpha = 0.9,
                     .scale = 4,
                     .speed = 0.4,
                     .blend = "normal"});
}

// The sound list is created and the "eatGrub" listener registered before partPlay, because part 1
// plays sounds at once. The button that sends the event belongs to the second stage, so the
// listener waits unused through the dive.
void Page2::setup() {
  s.audiolist.create({.list = "p_2"});
  tween({.obj = layer("back"), .time = 1, .alpha = 1});
  listen("eatGrub", [this](const platform::Event&) { eatGrub(); });
  control.partPlay();
}

void Page2::part1() {
  // One whole group width beyond the right edge, so that the bird is entirely out of sight when
  // flyOff ends. It is measured here because the group must already be built.
  exitX_ = screenWidth + layer("zekos")->width();
  animationChain({.skeleton = "zekoMain", .first = "glide_open", .next = kGlides});

  s.audiolist.play({.name = "forest", .loop = true});
  s.audiolist.play({.name = "wind", .loop = true});
  // Channels 2 and 5 are the handles by which forestFloor stops these two endless loops; change
  // the numbers in both places. The differing delays, 2000 and 500, keep the swishes from falling
  // into step.
  s.audiolist.play(
      {.channel = 2, .volume = 0.4, .loop = true, .delay = 2000.0, .random = kSwishes});
  s.audiolist.play({.channel = 5, .volume = 0.4, .loop = true, .delay = 500.0, .random = kSwishes});
  after("fade", 2000, [this] { s.audiolist.fadeOut({.time = 6000.0, .name = "music1"}); });
  s.audiolist.globlDispose(std::string("music1"));
  s.audiolist.fadeIn();

  textIn({.part = 1});
  // The drag is attached from narrate's callback, not directly, so the bird cannot be swiped
  // before that callback runs.
  narrate({.delay = 1000, .also = [this] { attachDrag(); }});
}

// The drag listener takes no focus of the touch: the bird moves one step per touch event
// however far the finger went, so the finger soon leaves it and the reader swipes again.
void Page2::attachDrag() {
  auto bird = object("zekoMain");
  // With no bird there is nothing to attach to, and once the bird has flown a late call must not
  // add a listener that flyOff would no longer remove.
  if (!bird || flying_) return;
  drag_ = onTouch(
      bird, [this](platform::TouchEvent& touch) { return onDrag(touch); }, TouchFocus::None);
}

// Compares each touch with the one before and uses only the direction: a move of 2 or of 200 to
// the right gives the same single step, and an equal x gives none.
bool Page2::onDrag(const platform::TouchEvent& touch) {
  auto bird = object("zekoMain");
  if (!bird || flying_) return false;
  // A new touch starts from its own position, so its first event moves nothing. Otherwise it would
  // be compared with where the previous swipe ended, and the bird would step merely from being
  // touched.
  if (touch.phase == platform::TouchPhase::Began) lastX_ = touch.x;
  if (touch.x < lastX_) {
    bird->x -= kStepX;
    bird->y -= kStepY;
  } else if (touch.x > lastX_) {
    bird->x += kStepX;
    bird->y += kStepY;
    // On a screen 2048 wide the limit is 1536. From the start at 1024, 32 steps of 16 reach
    // exactly 1536, which is not yet past it, so the 33rd step sets off the flight.
    if (bird->x > screenWidth * 0.75) {
      // Return at once: the listener is gone and the exit tween owns the bird, so the spring-back
      // test below must not run.
      flyOff();
      return false;
    }
  }
  // A spring-back already running is left to end: a second one would fight it.
  if (bird->x < bird->width() / 2 && !springing_) {
    springing_ = true;
    tween({.obj = bird,
           .tag = "zekoMain",
           .time = 2,
           .x = screenCenterX,
           .y = screenCenterY - 100,
           .ease = "outElastic",
           .onComplete = [this](const platform::ObjectPtr&) { springing_ = false; }});
  }
  lastX_ = touch.x;
  return false;
}

// Expects a bird that exists, which onDrag has checked. The flag and the removed listener together
// make sure that the exit, and so the call that starts part 2, happens once. The target lies right
// and one bird height down, carrying on the dive.
void Page2::flyOff() {
  auto bird = object("zekoMain");
  flying_ = true;
  removeTouch(drag_);
  tween({.obj = bird,
         .tag = "zekoMain",
         .time = 0.8,
         .x = exitX_,
         .y = bird->y + bird->height(),
         .onComplete = [this](const platform::ObjectPtr&) { control.partPlay(); }});
}

// The drums start before the swap and so bridge the two scenes. The cover named here is the one
// declared in "page2_1"; the text waits for the reveal, as it would otherwise come in unseen.
void Page2::part2() {
  s.audiolist.play({.name = "drums", .loop = true, .fadeIn = 1000.0});
  stageSwap({.cover = "fadeScreen",
             .time = 1,
             .inTag = "screenIn",
             .outTag = "screenOut",
             .nextList = [this] { forestFloor(); },
             .revealed = [this] { textIn({.part = 2, .raise = false}); }});
}

// The new scene under the opaque cover: the swishes end, the forest floor is built with its
// light, and its birds, narration and sounds start.
void Page2::forestFloor() {
  s.audiolist.stopList(2);
  s.audiolist.stopList(5);
  // Everything below looks up objects by name, so it has to follow this build; before it btn1,
  // zeko12 and grub do not exist.
  buildStage("page2_2");
  forestLight({.dappleAlpha = 0.3});
  auto btn1 = object("btn1");
  // The button fills the screen, so it is switched off straight away and handed to narrate as its
  // target; left on, a stray tap could start the meal as the scene opens.
  enable(btn1, false);
  narrate({.delay = 1500, .target = btn1, .waitOff = 2000, .key = "vo"});
  idleLoop({.birds = birdRun(4)});
  // A skeleton that is not found is skipped, and the rest of the scene still starts.
  for (const char* name : {"zeko12", "grub"})
    if (SkeletonObject* skeleton = spine(name)) skeleton->animation({.seq = "loop", .loop = true});
  s.audiolist.fadeOut({.time = 1000.0, .name = "wind"});
  s.audiolist.play({.name = "rustle", .channel = 7, .loop = true});
  s.audiolist.play({.volume = 0.8, .loop = true, .random = kChorusCalls});
}

// The bird eats the grub: each event of "eat" plays the sound of its name, "rattle1" also
// takes the grub, and the page turns once, at the end of "eat" itself.
void Page2::eatGrub() {
  if (eating_) return;
  // Set before the tap response, since the meal starts in a later callback and a second tap could
  // arrive in between. Only build clears it, so the grub is eaten once per visit.
  eating_ = true;
  tapResponse(
      object("btn1"), {.then = [this] {
        s.audiolist.fadeOut({.time = 1000.0, .name = "drums"});
        SkeletonObject* bird = spine("zeko12");
        if (!bird) return;
        bird->animation({.seq = "eat",
                         .mixThis = 0.5,
                         .onComplete = guard([this](const AnimationPayload&) { turnOnce(); }),
                         .onEvent = guard([this](const AnimationPayload& event) {
                           // The name is optional and is dereferenced below, so unnamed events
                           // have to leave here. The event names in the "eat" animation double as
                           // sound names: renaming one there needs the same change in the sound
                           // list.
                           if (!event.eventName) return;
                           s.audiolist.play({.name = *event.eventName});
                           // The grub is only made transparent; the object stays in the stage and
                           // its loop is not stopped.
                           if (*event.eventName == "rattle1")
                             if (auto grub = object("grub")) grub->alpha = 0;
                         })});
      }});
}

}  // namespace book
