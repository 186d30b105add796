// Page 14: the flight and the gathering.
//   lists     declareStages: "part1", both scenes side by side, the valley on screen and the
//             gathering beyond the right edge
//   parts     part1: the birds and the valley; part2: the take-off, the flight and the pan
//   handlers  the tap on the birds; scrollOut, the tap that opens the scroll and ends the page
#include "pages/story/page_14.hpp"

namespace book {

namespace {

// part1() hands these calls to channel 2 as its random set, and part2() silences them with
// stopList(2), so the two channel numbers must stay the same.
const std::vector<std::string> kValleyCalls = {"chirp4", "cry4", "male3", "male4", "male5"};

}  // namespace

// Places and sizes the table leaves open are chosen for the scenes. The first scene's layers
// go into `page1` and the birds into `tree`, keeping their local places, so their records are
// placed for where they land: the birds and their button on the tree's branches, inside its
// content. `tree` is narrower than 2400, so that at x -1200 it lies off screen, above `text2`.
void Page14::declareStages() {
  const double W = screenWidth, cx = screenCenterX, cy = screenCenterY;
  // Takes the record by value, so the caller's record stays as it was and the returned copy
  // carries the layer name.
  auto opening = [](StageRecord record, const std::string& key) {
    record.group = key;
    return record;
  };

  StageRecord sky = {.gen = "rect",
                     .name = "sky",
                     .group = "bg",
                     .x = 1024,
                     .y = 768,
                     .w = 2048,
                     .h = 1536,
                     .fill = {0.70, 0.84, 0.92},
                     .gX = cx,
                     .gY = cy,
                     .gW = W};
  // The layer is 300 wider than the screen because pan() moves it 300 to the left: its right edge
  // goes from W + 300 to W, and no gap opens at the right.
  StageRecord horizonLeft = {.gen = "imageRect",
                             .name = "horizon_l",
                             .group = "horizon",
                             .x = 512,
                             .y = 700,
                             .w = 1024,
                             .h = 600,
                             .fill = {0.85, 0.80, 0.70},
                             .imgFile = "shared/grad1",
                             .gAnchor = {0, 0},
                             .gX = 0,
                             .gW = W + 300};
  // Anchored by its right edge, the layer starts 1000 beyond the screen and pan() brings it to 20
  // short of the edge, a shift of 1020. `mounts` follows it in the list without a group and so
  // travels with it.
  StageRecord sun = opening(image("sun", 1500, 300, 300, 300), "bg2");
  sun.gAnchor = {1, 0.5};
  sun.gX = screenRight + 1000;
  // The 400 added here is what pan() takes off again, so the clouds end centred on cx.
  StageRecord clouds = opening(image("clouds2", 1024, 250, 1800, 400), "cloud");
  clouds.gX = cx + 400;
  StageRecord shouse1 = imageRecord("shouse1", img("shouse"), 1500, 980, 160, 140);
  StageRecord zeko1 = idleBird("zeko1", "h1_", 1250, 560, 0.25, "page14", "14_zeko");
  // Only the first bird names the layer. zeko2 and zekoBtn come after it without a group and join
  // it, so build() can move all three into the tree with one insert.
  zeko1.group = "zekos";
  zeko1.flipX = true;
  StageRecord zeko2 = idleBird("zeko2", "h2_", 1480, 540, 0.25, "page14", "14_zeko");
  zeko2.attach = kOpenBeak;
  StageRecord tree = opening(image("tree_low", 1400, 1100, 600, 900), "tree");
  tree.gX = screenRight - 600;
  // With its right edge at 2 * W and a width of W + 400, the layer reaches back to W - 400: on a
  // 2048 screen it spans 1648 to 4096, over the valley's last 400 units. That is why it starts at
  // alpha 0 and pan() fades it in. After the pan it spans -400 to 2048.
  StageRecord hill2 = {.gen = "rect",
                       .name = "hill2",
                       .group = "pg2Hill",
                       .x = 1024,
                       .y = 1250,
                       .w = 2048,
                       .h = 572,
                       .fill = {0.45, 0.60, 0.32},
                       .gAnchor = {1, 0.5},
                       .gX = 2 * W,
                       .gW = W + 400,
                       .gAlpha = 0};
  // stumpGuy follows in the list without a group, so he stands in this layer and rides in with the
  // stump.
  StageRecord stump = opening(image("stump", 1024, 1250, 360, 300), "stump");
  stump.gX = screenRight + 1100;
  StageRecord crowd = {.gen = "spine",
                       .name = "crowdGuys",
                       .group = "crowd",
                       .x = 400,
                       .y = 1400,
                       .scale = 1,
                       .gX = screenRight + 400,
                       .data = "14_crowd"};
  StageRecord maori = opening(image("maoriguy", 1024, 1000, 300, 760), "maori");
  maori.gX = screenRight + 1500;

  // The order matters twice. A record with a group opens that layer, and those after it without
  // one join it, so moving a record can change which layer carries it. Later layers also stand in
  // front of earlier ones. Three layers start empty: `smoke` and `page1` are filled in build(),
  // `zeko2` in part2().
  stages["part1"] = {
      sky,
      horizonLeft,
      {.gen = "imageRect",
       .name = "horizon_r",
       .x = 1536,
       .y = 700,
       .w = -1024,
       .h = 600,
       .fill = {0.85, 0.80, 0.70},
       .imgFile = "shared/grad1"},
      sun,
      image("mounts", 1024, 800, 2048, 500),
      clouds,
      opening(image("backhills", 1024, 900, 2048, 400), "pg1Hill"),
      {.gen = "rect",
       .name = "hillclr2",
       .x = 1024,
       .y = 1150,
       .w = 2048,
       .h = 300,
       .fill = {0.52, 0.66, 0.35}},
      {.gen = "rect",
       .name = "hillclr1",
       .x = 1024,
       .y = 1386,
       .w = 2048,
       .h = 300,
       .fill = {0.46, 0.60, 0.30}},
      image("hilledge1", 400, 1000, 800, 120),
      image("hilledge2", 1200, 1020, 800, 120),
      image("hilledge3", 1800, 1010, 500, 120),
      image("tufts_top", 1024, 1060, 2048, 80),
      image("tufts_low", 1024, 1480, 2048, 112),
      image("roads_low", 900, 1350, 1200, 120),
      image("roads_mid", 1100, 1180, 1000, 100),
      image("roads_top", 1200, 1080, 800, 60),
      image("punga", 200, 1150, 260, 420),
      image("pa", 600, 960, 400, 200),
      image("shed", 1100, 1250, 200, 150),
      image("stumps", 1700, 1300, 400, 120),
      image("farmbuilds", 1300, 1120, 360, 180),
      image("cabin", 800, 1200, 200, 150),
      shouse1,
      image("bighouse", 400, 1300, 360, 260),
      image("fenceposts", 1024, 1420, 2048, 80),
      {.group = "smoke"},
      opening(image("lhouse", 300, 1100, 200, 160), "houses"),
      image("shouse", 1650, 1120, 160, 140),
      image("mhouse", 1000, 1000, 200, 160),
      {.group = "page1", .gAnchor = {0, 0}},
      zeko1,
      zeko2,
      {.gen = "button",
       .name = "zekoBtn",
       .dispatch =
           [this](const TapRecord& tap) {
             // setup() makes the first partPlay call, for part1; this tap makes the second, which
             // brings on part2.
             tapResponse(tap.target, {.sound = {}, .then = [this] { s.control.partPlay(); }});
           },
       .x = 1375,
       .y = 480,
       .w = 800,
       .h = 700},
      {.group = "zeko2"},
      tree,
      image("tree_top", 1400, 450, 1100, 700),
      textLayer(1),
      hill2,
      image("hill_side", 300, 1100, 600, 500),
      image("grass_r", 1600, 1400, 900, 200),
      image("grass_l", 500, 1400, 900, 200),
      image("rocks4", 1800, 1250, 300, 160),
      image("rocks3", 1400, 1300, 260, 140),
      image("rocks2", 900, 1320, 240, 120),
      image("rock1", 600, 1280, 200, 100),
      stump,
      {.gen = "spine", .name = "stumpGuy", .x = 1024, .y = 1120, .scale = 1, .data = "14_stump"},
      opening(fullScreenButton("crowdBtn", "scrollOut"), "scrollBtn"),
      crowd,
      maori,
      textLayer(2),
  };
}

void Page14::build() {
  declareStages();
  buildStage("part1");
  auto page1 = layer("page1");
  // Gathered here, the three layers leave the screen with the single tween on `page1`. The
  // insertion order puts the smoke in front of the hills and behind the houses.
  for (const char* key : {"pg1Hill", "smoke", "houses"}) page1->insert(layer(key));
  auto tree = layer("tree");
  auto zekos = layer("zekos");
  tree->insert(zekos);
  // The insert leaves the birds in front of the tree's pictures; this puts them behind the
  // branches.
  zekos->toBack();
  // Stretches the 2048-wide layout to the screen's width, horizontally only: on a 2560 screen the
  // scale is 1.25, and a house at x 1000 lands 1250 from the layer's left.
  page1->xScale = screenWidth / 2048;
  s.particles1.smoke({.imgFile = "images/shared/smoke.png",
                      .imgW = 255,
                      .imgH = 255,
                      .group = layer("smoke"),
                      .number = 60,
                      .xStart = 700,
                      .yStart = 600,
                      .yEnd = -255,
                      .speed = 1});
  // The parts play in the order they are pushed.
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

void Page14::setup() {
  s.audiolist.create({.list = "p_14"});
  listen("scrollOut", this, &Page14::scrollOut);
  // Both buttons stay off until narrate() gets them as its target, zekoBtn in part1() and crowdBtn
  // in panEnded(). crowdBtn covers the full screen, so if it were live now, a tap anywhere could
  // open the scroll during the first scene.
  enable(object("zekoBtn"), false);
  enable(object("crowdBtn"), false);
  s.control.partPlay();
}

void Page14::part1() {
  textIn({});
  narrate({.target = object("zekoBtn")});
  for (const char* loop : {"farm", "rustle"})
    s.audiolist.play({.name = loop, .volume = 0.8, .loop = true});
  s.audiolist.play({.channel = 2, .volume = 0.6, .loop = true, .random = kValleyCalls});
  s.audiolist.fadeIn();
  idleLoop({.birds = birdRun(2)});
}

// One bird takes off from the tree; at its take-off's first event it flies to the upper right
// and the whole picture pans to the gathering.
void Page14::part2() {
  textOut({.always = true});
  // The second call wins the top place: the tree rises above the other layers, then the text above
  // the tree, so the leaving text is not covered by the branches.
  layer("tree")->toFront();
  layer("text1")->toFront();
  s.audiolist.stopList(2);
  s.audiolist.fadeOut({.time = 2000.0, .name = std::string("rustle")});
  s.audiolist.play({.name = "nest"});
  after("flap", 1250, [this] { s.audiolist.play({.name = "flap"}); });
  // Left inside the tree, the bird would be dragged along when pan() takes that layer to x -1200.
  // Its own layer has no leg in the pan, so the flight's target holds on the screen.
  moveInto(object("zeko2"), layer("zeko2"));
  // The flight is made before the pan's tweens, so that in the pan's last frame its end has
  // stopped the bird before the pan's own end cancels everything.
  flyAway({.bird = "zeko2",
           .mixTime = 0.5,
           .x = screenWidth + 300,
           .y = 100,
           .time = 2,
           .onFlight = [this] { pan(); }});
}

void Page14::pan() {
  // Both loops start while their figures are still beyond the right edge, so they are already
  // moving when they come into view.
  if (SkeletonObject* stumpGuy = spine("stumpGuy"))
    stumpGuy->animation({.seq = "stumpLoop1", .loop = true});
  if (SkeletonObject* crowd = spine("crowdGuys"))
    crowd->animation({.seq = "crowdLoop", .loop = true});
  s.audiolist.play({.name = "cross", .channel = 5, .volume = 0.3, .loop = true, .fadeIn = 2000.0});
  struct Leg {
    const char* tag;
    const char* layer;
    double x;
  };
  // Horizon, `page1` and clouds move by an offset from where they stand; the other legs name a
  // fixed end. All share one time and easing, so they arrive together though the horizon covers
  // only 300 units and the stump 1100 plus half the screen.
  const Leg legs[] = {
      {"horiz", "horizon", layer("horizon")->x - 300},
      {"treeOut", "tree", -1200},
      {"p1Out", "page1", layer("page1")->x - screenWidth},
      {"stumpIn", "stump", screenCenterX},
      {"crowdIn", "crowd", screenCenterX - 800},
      {"maoriIn", "maori", screenRight - 340},
      {"bgIn", "bg2", screenRight - 20},
      {"hillIn", "pg2Hill", screenRight},
      {"cloudIn", "cloud", layer("cloud")->x - 400},
  };
  for (const Leg& leg : legs) {
    TweenRequest request{
        .obj = layer(leg.layer), .tag = leg.tag, .time = 2, .x = leg.x, .ease = "inOutQuad"};
    // Only one of the nine legs reports its end, so panEnded() runs once. The tag is wrapped in a
    // string because comparing two `const char*` would compare addresses.
    if (std::string(leg.tag) == "horiz")
      request.onComplete = [this](const platform::ObjectPtr&) { panEnded(); };
    tween(request);
  }
  tween({.obj = layer("pg2Hill"), .tag = "hillAlpha", .time = 0.5, .alpha = 1});
}

void Page14::panEnded() {
  // Must come first: after textIn() and narrate() it would cancel what they have just started.
  cancelAll();
  removeLayer("smoke");
  textIn({.part = 2, .raise = false});
  narrate({.target = object("crowdBtn")});
}

void Page14::scrollOut(const platform::Event&) {
  // Switched off before anything else, so a second tap can't restart the scroll or the crowd's
  // animation while the page waits to turn.
  enable(object("crowdBtn"), false);
  if (SkeletonObject* stumpGuy = spine("stumpGuy"))
    stumpGuy->animation(std::vector<AnimationRequest>{
        {.seq = "scrollOpen"}, {.seq = "stumpLoop1", .loop = true, .setAni = "add"}});
  // The page turns when `crowdTrans` ends, so the length of that animation decides how long the
  // open scroll is seen.
  if (SkeletonObject* crowd = spine("crowdGuys"))
    crowd->animation({.seq = "crowdTrans",
                      .onComplete = guard([this](const AnimationPayload&) { turnOnce(); })});
  s.audiolist.play({.name = "btn_box"});
  s.audiolist.play({.name = "applause", .channel = 6});
  s.audiolist.fadeOut({.time = 10000.0, .channel = 5});
  // Not stopped here on purpose of the next page: Page15::part1() starts its own `mornC` only if
  // `music1` is not playing, and its part2() pauses whichever of the two it finds. Renaming it
  // means changing both pages.
  s.audiolist.play({.name = "music1", .loop = true});
}

}  // namespace book
