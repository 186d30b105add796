/*
 * Runs the opening scene as three parts, each begun by a call of `partPlay`. `build` makes the
 * sepia picture and queues the parts; `part1` fades it in and ends in `swapInForest`, which builds
 * the live forest behind a capture of the screen and moves on to `part2`. There the capture fades,
 * the frame flies apart and the bird buttons send "play1". `play1` counts the taps in `count_`,
 * and the twelfth one leads to `part3`, where the day breaks. Layers and objects are looked up by
 * name, so the names in the stage lists and in the parts must agree.
 */
#include "pages/story/page_1.hpp"

#include <algorithm>

#include "framework/object_fields.hpp"
#include "pages/story/forest_art.hpp"
#include "platform/display/snapshot.hpp"
#include "platform/display/text.hpp"
#include "platform/render/sepia.hpp"

namespace book {

namespace {

// One of the twelve idle birds the reader counts: where it sits, its loop set, and the
// point above it where its number shows.
struct CountedBird {
  double x, y;
  int tag;
  bool front;  // sits in front of the trees
  double numberX, numberY;
};

// A bird's place in this table fixes its name and its button's id: the first entry is "zeko1" with
// id 1. The number point lies 170 units above the seat, as with 640 and 470 for the first bird.
const std::vector<CountedBird> kBirds = {
    {.x = 300, .y = 640, .tag = 1, .front = false, .numberX = 300, .numberY = 470},
    {.x = 620, .y = 470, .tag = 2, .front = false, .numberX = 620, .numberY = 300},
    {.x = 900, .y = 700, .tag = 3, .front = false, .numberX = 900, .numberY = 530},
    {.x = 1180, .y = 440, .tag = 4, .front = false, .numberX = 1180, .numberY = 270},
    {.x = 1460, .y = 660, .tag = 1, .front = false, .numberX = 1460, .numberY = 490},
    {.x = 1760, .y = 500, .tag = 2, .front = false, .numberX = 1760, .numberY = 330},
    {.x = 220, .y = 1040, .tag = 3, .front = true, .numberX = 220, .numberY = 870},
    {.x = 540, .y = 940, .tag = 4, .front = true, .numberX = 540, .numberY = 770},
    {.x = 860, .y = 1100, .tag = 1, .front = true, .numberX = 860, .numberY = 930},
    {.x = 1200, .y = 980, .tag = 2, .front = true, .numberX = 1200, .numberY = 810},
    {.x = 1520, .y = 1120, .tag = 3, .front = true, .numberX = 1520, .numberY = 950},
    {.x = 1840, .y = 960, .tag = 4, .front = true, .numberX = 1840, .numberY = 790},
};

// Must equal the number of entries in `kBirds`: `play1` ends the count at this value, so a larger
// one could not be reached by tapping each bird once.
constexpr int kBirdCount = 12;

std::string birdName(std::size_t index) {
  return "zeko" + std::to_string(index + 1);
}

}  // namespace

// The frame of trees and the title stand in "setup"; "part1" is the live forest with its
// birds; "part2" the text and the button of the day.
void Page1::declareStages() {
  const double w = screenWidth, h = screenHeight, cx = screenCenterX, cy = screenCenterY;

  StageList setup = treeFrame({.w = w, .h = h, .cx = cx, .cy = cy});
  // `treesFore` starts empty; `sepiaFrame` fills it with the five tree layers once the stage is
  // built.
  setup.insert(
      setup.end(),
      {
          {.group = "treesFore"},
          {.gen = "snap", .name = "forest", .group = "snapshot", .x = cx, .y = cy, .w = w, .h = h},
          {.gen = "rect",
           .name = "blankScreen",
           .group = "grabs",
           .x = cx,
           .y = cy,
           .w = w,
           .h = h,
           .alpha = 1,
           .fill = {0.353, 0.212, 0.098}},
          {.gen = "textImg", .name = "p1t1", .group = "text1", .x = cx, .y = cy, .gAlpha = 0.01},
          fullScreenButton(
              "foStart",
              [this](const TapRecord& tap) { tapResponse(tap.target, {.ripple = true}); }, "btns1"),
      });
  stages["setup"] = std::move(setup);

  // The forest: sky, clouds and leaves; the forest birds of the day, which come in with part
  // 3; and the twelve birds in their trees with a button over each. After `kokako1` the
  // records are this page's own choice for the scene: a saddleback joins the birds at the
  // back, a tui and a fantail stand in front, the twelve birds sit in two rows split by two
  // trunks, and `filter` is a warm morning light over the whole scene.
  StageList forest = forestSkyAndLeaves({.w = w, .h = h, .cx = cx, .cy = cy});
  forest.insert(forest.end(),
                {
                    {.group = "rays"},
                    {.gen = "spine",
                     .name = "kereru",
                     .group = "birdsBck",
                     .x = 1640 * scale,
                     .y = 560,
                     .gAlpha = 0},
                    {.gen = "spine", .name = "kokako1", .x = 420 * scale, .y = 520, .gAlpha = 0},
                    {.gen = "spine", .name = "tieke1", .x = 1020 * scale, .y = 380, .gAlpha = 0},
                    {.group = "peg"},
                });
  // The pass for the back birds also adds the trunks, so the list runs back birds, trunks, front
  // birds, and the trunks stand between the two rows.
  for (bool front : {false, true}) {
    forest.push_back({.group = front ? "zeko_frnt" : "zeko_bck"});
    for (std::size_t i = 0; i < kBirds.size(); ++i) {
      const CountedBird& bird = kBirds[i];
      // Skipping instead of splitting the table keeps `i` the bird's index in `kBirds`, on which
      // its name depends.
      if (bird.front != front) continue;
      // Only x follows the screen's width; y stays in canvas units. At `scale` 0.5 the first bird
      // sits at 150, 640.
      forest.push_back({.gen = "spine",
                        .name = birdName(i),
                        .tag = bird.tag,
                        .x = bird.x * scale,
                        .y = bird.y,
                        .scale = 0.6,
                        .data = "zeko_small",
                        .pose = idleAnimation(bird.tag, 1)});
    }
    if (!front) {
      forest.push_back({.gen = "imageRect",
                        .name = "tree_l",
                        .group = "trees",
                        .x = 760 * scale,
                        .y = 900,
                        .w = 160,
                        .h = 1400,
                        .imgFile = img("tree_l")});
      forest.push_back({.gen = "imageRect",
                        .name = "tree_r",
                        .x = 1320 * scale,
                        .y = 880,
                        .w = 160,
                        .h = 1440,
                        .imgFile = img("tree_r")});
    }
  }
  forest.push_back({.group = "zekoBtns"});
  // The buttons follow table order, not drawing order, so `id` minus one leads back to the bird in
  // `showNumber`. Their dispatch name "play1" is the event that `setup` listens for.
  for (std::size_t i = 0; i < kBirds.size(); ++i)
    forest.push_back({.gen = "button",
                      .name = "zekoBtn" + std::to_string(i + 1),
                      .id = static_cast<int>(i + 1),
                      .dispatch = "play1",
                      .x = kBirds[i].x * scale,
                      .y = kBirds[i].y,
                      .w = 220,
                      .h = 220});
  for (const StageRecord& bird : StageList{
           {.gen = "spine",
 .name = "tui1",
 .group = "birdsFrnt",
 .x = 300 * scale,
 .y = 1200,
 .gAlpha = 0},
           {.gen = "spine", .name = "piwakawaka1", .x = 1760 * scale, .y = 1220, .gAlpha = 0}})
    forest.push_back(bird);
  // Starts at alpha 0.35 and is thinned to 0.1 by `part3` when the day breaks.
  forest.push_back({.gen = "rect",
                    .name = "filter",
                    .group = "light",
                    .x = cx,
                    .y = cy,
                    .w = w,
                    .h = h,
                    .alpha = 0.35,
                    .fill = {1, 0.78, 0.55},
                    .mode = "multiply"});
  forest.push_back(textLayer(2));
  stages["part1"] = std::move(forest);

  stages["part2"] = {
      textLayer(3),
      fullScreenButton("touchPlay2",
                       [this](const TapRecord& tap) {
                         tapResponse(tap.target, {.ripple = true,
                                                  .then = [this] { s.control.partPlay(); },
                                                  .delay = 600,
                                                  .key = "next"});
                       }),
  };
}

void Page1::build() {
  // The page object can serve several visits, so the count and the names from the visit before
  // must go; a leftover count of twelve would make `play1` ignore each tap.
  count_ = 0;
  numbers_.clear();
  declareStages();
  buildStage("setup");
  for (const char* corner : {"treeTR", "treeTL", "treeBR", "treeBL"})
    if (auto l = layer(corner)) l->setWidth(l->width() * scale);
  sepiaFrame();

  showBM = false;
  sendBookmark({.showBM = 0, .showVol = 0, .showFrame = 0});
  adaptBM({.alpha = 1, .time = 2, .fade = {"frame"}});

  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
  part.push_back([this] { part3(); });
}

// The frame of trees goes into the snapshot, which shows it in sepia.
void Page1::sepiaFrame() {
  auto treesFore = layer("treesFore");
  for (const char* key : {"treeBG", "treeTR", "treeTL", "treeBR", "treeBL"})
    if (auto l = layer(key)) treesFore->insert(l);
  // Saved before the move into the snapshot, because `swapInForest` needs the frame's own place
  // when it takes the layer out again.
  treesForeX_ = treesFore->x;
  treesForeY_ = treesFore->y;

  auto forest = std::dynamic_pointer_cast<platform::Snapshot>(object("forest"));
  // Without a snapshot the frame stays an ordinary layer of the page, in its own colours.
  if (!forest) return;
  moveInto(treesFore, forest);
  // The snapshot keeps a rendered picture of its content, so it must be told to draw again after
  // the frame has been put in.
  forest->invalidate();
  forest->effect = platform::kSepiaEffect;
  forest->effectParams["intensity"] = 1;
}

void Page1::setup() {
  s.audiolist.create({.list = "p_1"});
  // The listener is in place before the first part starts; the buttons that send "play1" are built
  // later, in `swapInForest`.
  listen("play1", [this](const platform::Event& event) { play1(event); });
  enable(pageGroup, false);
  s.control.partPlay();
}

void Page1::part1() {
  s.audiolist.play({.name = "forest", .volume = 0.5, .loop = true, .fadeIn = 1000.0});
  narrate({.delay = 1000});
  s.animpresets.create({.obj = object("blankScreen"), .time = 1.5, .alpha = 0});
  // Half a second of delay and one second of fading end at 1.5 seconds, together with the fade of
  // `blankScreen`. The end of this tween is what carries the scene on to `swapInForest`.
  tween({.obj = layer("text1"),
         .time = 1,
         .delay = 0.5,
         .alpha = 1,
         .ease = "inQuad",
         .onComplete = [this](const platform::ObjectPtr&) { swapInForest(); }});
}

// The live forest is built behind the sepia picture, which a capture of the screen then
// stands in for, so that the frame can come back in colour under it.
void Page1::swapInForest() {
  buildStage("part1");
  // Repeated after the build, since the forest's buttons did not exist when `setup` switched the
  // page group off.
  enable(pageGroup, false);

  auto treesFore = layer("treesFore");
  // The new stage would otherwise cover the title, so the title's layers are raised above it
  // before the capture is taken.
  treesFore->toFront();
  for (const char* key : {"snapshot", "grabs", "text1"})
    if (auto l = layer(key)) l->toFront();

  auto grabs = layer("grabs");
  // From here the capture in `grabs` hides the changes below it, so the text, the snapshot and the
  // frame can be rearranged unseen.
  captureScene(grabs);
  removeLayer("text1");

  // Back in the page group, the frame takes the coordinates that `sepiaFrame` saved, as those it
  // had inside the snapshot belong to another parent.
  pageGroup->insert(treesFore);
  treesFore->x = treesForeX_;
  treesFore->y = treesForeY_;
  grabs->toFront();
  // Removed only now that the frame is out of it; a removal before that would take the tree layers
  // along, and `flyFrameApart` still needs them.
  if (auto forest = object("forest")) forest->removeSelf();

  // The button layer goes above the capture. Both layers are removed together when the capture has
  // faded in `part2`.
  layer("btns1")->toFront();
  enable(object("foStart"), true);
  s.control.partPlay();
}

void Page1::part2() {
  s.particles1.starTwinkle(
      {.obj = std::vector<TwinkleImage>{{"images/shared/ray1.png", 1081, 1536},
                                        {"images/shared/ray2.png", 1224, 1536}},
       .count = 4,
       .group = layer("rays"),
       .Y1 = screenHeight * 0.5,
       .Y2 = screenHeight * 0.5,
       .fill = {1, 1, 0, 0.1},
       .time = 4,
       .scale = "off"});
  auto foliage = layer("foliage");
  auto bg = layer("bg");
  // Scales the foliage by the screen's share of the canvas instead of forcing it to the screen's
  // width, so its overhang survives: 2200 units become 1100 on a screen 1024 wide.
  foliage->setWidth(screenWidth * (foliage->width() / 2048));
  bg->setWidth(screenWidth);
  for (const auto& l : {foliage, bg}) l->x = screenCenterX;

  textIn({.part = 2, .tag = "textOn", .delay = 3});
  narrate({.delay = 3000, .target = layer("zekoBtns")});

  tween({.obj = layer("grabs"),
         .time = 1,
         .alpha = 0,
         .ease = "inQuad",
         .onComplete = [this](const platform::ObjectPtr&) {
           removeLayer("grabs");
           removeLayer("btns1");
         }});

  // The birds' layers go into `peg`, which stands at the screen's centre, so that the scene
  // zooms about it.
  auto peg = layer("peg");
  // Placed before the layers go in: `moveInto` keeps their place on screen, whereas moving `peg`
  // afterwards would drag the birds along.
  peg->x = screenCenterX;
  peg->y = screenCenterY;
  for (const char* key : {"zeko_bck", "trees", "zeko_frnt", "zekoBtns"}) moveInto(layer(key), peg);
  // Scaled after the moves, so that the layers shrink with it. A bird 400 units from the centre
  // starts at 380 and drifts out to 400 during the zoom.
  peg->xScale = peg->yScale = 0.95;
  // Read after the width was fitted and before the 0.95 is applied. The zoom returns to this
  // value, because ending at 1 would undo the fit; the height was not fitted, so `yScale` does end
  // at 1.
  foliageXScale_ = foliage->xScale;
  foliage->xScale *= 0.95;
  foliage->yScale *= 0.95;

  flyFrameApart();
  s.animpresets.create({.obj = peg, .time = 4, .delay = 2, .scale = 1, .ease = "outQuad"});
  s.animpresets.create({.obj = foliage,
                        .time = 4,
                        .delay = 2,
                        .xScale = foliageXScale_,
                        .yScale = 1,
                        .ease = "outQuad"});
  adaptBM({.alpha = 1, .time = 3, .fade = {"bm", "volNav"}});

  s.audiolist.play({.name = "harp", .volume = 0.5, .fadeIn = 2000.0});
  // Channel 5 is the one that `play1` stops by number after the last bird, so the two must change
  // together.
  after("bass", 1000, [this] { s.audiolist.play({.name = "bass", .channel = 5}); });
  s.audiolist.play({.channel = 6, .loop = true, .random = kChirpCalls});
  after("calls", 3000, [this] {
    s.audiolist.play({.channel = 7, .loop = true, .list = kChorusCalls});
    s.audiolist.play({.channel = 8, .loop = true, .random = kChorusCalls});
  });
  idleLoop({.birds = birdRun(kBirdCount)});
}

// Sends the four corner layers outward while the green backing fades, and removes each layer when
// its own tween ends. The corners must be back in the page group by then, which `swapInForest`
// sees to.
void Page1::flyFrameApart() {
  auto gone = [](const platform::ObjectPtr& l) { l->removeSelf(); };
  tween({.obj = layer("treeBG"),
         .time = 2,
         .delay = 1,
         .alpha = 0,
         .ease = "inQuint",
         .onComplete = gone});
  struct Corner {
    const char* key;
    double time;
    bool right, top;
  };
  for (const Corner& c : {Corner{"treeBL", 3.5, false, false}, Corner{"treeBR", 3.5, true, false},
                          Corner{"treeTL", 3, false, true}, Corner{"treeTR", 3, true, true}}) {
    auto l = layer(c.key);
    // Two widths take a corner well past its edge. With a width of 500, a right corner moves 1000
    // units further right, and a left one goes to x -1000.
    double away = l->width() * 2;
    TweenRequest flight{.obj = l,
                        .time = c.time,
                        .x = c.right ? l->x + away : -away,
                        .scale = 2,
                        .alpha = 0.5,
                        .ease = "inQuint",
                        .onComplete = gone};
    // The lower corners get no y target and leave sideways only.
    if (c.top) flight.y = -100;
    tween(flight);
  }
}

// Counts one tap. A tap beyond the twelfth or an event without a target is ignored, and the tapped
// button is switched off so that no bird is counted twice.
void Page1::play1(const platform::Event& event) {
  if (!event.target || count_ >= kBirdCount) return;
  enable(object(event.target->name), false);
  ++count_;
  // Taps 1 to 11 play "count_1" to "count_11"; the twelfth plays no count of its own and starts
  // "music1" below instead.
  if (count_ < kBirdCount) s.audiolist.play({.name = "count_" + std::to_string(count_)});
  showNumber(event.target);
  if (count_ < kBirdCount) return;
  s.platform.audio->stop(5);
  s.audiolist.play({.name = "music1", .channel = 3, .loop = true});
  // The number's entry lasts one second, so the twelfth is fully grown before `part3` begins and
  // the numbers fly off.
  after("vanish", 1000, [this] {
    s.control.partPlay();
    vanishNumbers();
  });
}

void Page1::showNumber(const platform::ObjectPtr& button) {
  const auto& id = fields(*button).id;
  // The id can hold other types than a number; a button without a numeric id shows nothing, though
  // its tap has been counted.
  if (!id || !std::holds_alternative<double>(id->value)) return;
  // Ids start at one: id 7 reads entry 6, the bird at 220, 1040, whose number point is 220, 870.
  // The text shown is the running count, not this id.
  const CountedBird& bird = kBirds.at(static_cast<std::size_t>(std::get<double>(id->value)) - 1);
  auto peg = layer("peg");
  // The number is a child of `peg`, which is centred and may still be zooming, so the screen point
  // must be converted. With `peg` at 1024, 768 and scale 1, the point 300, 470 becomes -724, -298.
  platform::Point at = peg->contentToLocal({bird.numberX * scale, bird.numberY});
  auto number = s.platform.display.newText(peg, {.text = std::to_string(count_),
                                                 .x = at.x,
                                                 .y = at.y,
                                                 .font = "malonia",
                                                 .fontSize = screenSmall ? 180.0 : 90.0,
                                                 .align = "center"});
  number->name = "zekoNum" + std::to_string(count_);
  number->alpha = 0;
  number->xScale = number->yScale = 0.5;
  s.animpresets.create({.obj = number, .time = 1, .scale = 1, .alpha = 1, .ease = "outElastic"});
  (*registry)[number->name] = number;
  // `vanishNumbers` finds the text again through this name, which is why it also had to be entered
  // in `registry`.
  numbers_.push_back(number->name);
}

void Page1::vanishNumbers() {
  // A copy is shuffled, so `numbers_` keeps the order of counting.
  std::vector<std::string> order = numbers_;
  s.scTable.shuffle(order);
  // Each number found starts 0.1 seconds after the one before: twelve of them start from 0.2 to
  // 1.3 seconds, and the last is gone at 2.3.
  double delay = 0.2;
  for (const auto& name : order) {
    auto number = object(name);
    if (!number) continue;
    s.animpresets.create(
        {.obj = number, .time = 1, .delay = delay, .y = number->y - 200, .alpha = 0});
    delay += 0.1;
  }
}

void Page1::part3() {
  buildStage("part2");
  enable(object("touchPlay2"), false);
  s.animpresets.create({.obj = object("morning"), .time = 1, .alpha = 0});
  s.animpresets.create({.obj = object("filter"), .time = 1, .alpha = 0.1});
  // Both layers were built with the forest at alpha 0, so their birds have been present but unseen
  // until now.
  for (const char* key : {"birdsFrnt", "birdsBck"})
    s.animpresets.create({.obj = layer(key), .time = 1, .alpha = 1});
  textSwap({.from = 2, .to = 3, .raise = true});
  narrate({.delay = 1500, .target = object("touchPlay2")});
  s.audiolist.play({.name = "song", .loop = true});
  for (const char* key : {"birdsFrnt", "birdsBck"}) {
    for (const auto& child : layer(key)->children()) {
      auto holder = fields(*child).spine;
      // The object's name doubles as the name of its animation: `kereru` plays "kereru". Renaming
      // a record in `declareStages` would therefore change what is asked for here; children
      // without a skeleton are skipped.
      if (holder) holder->animation({.seq = child->name, .loop = true});
    }
  }
}

}  // namespace book
