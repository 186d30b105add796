#include "pages/story/page_7.hpp"

#include "framework/object_fields.hpp"

namespace book {

// Sections: the birds and the hearts; the stage lists; setup, rain and the cloud drift;
// part 1 and the heart taps; part 2 and the change of scene; the chief's walk; the chief's
// tap and part 3; the last tap.

namespace {

// One dark blue fills the strip below the canopy, the fade and the forest floor's
// background, so that the scenes change behind one even colour.
const FillKey kDarkBlue = {0.196, 0.345, 0.435};

const std::vector<std::string> kCanopyCalls = {"chirp3", "chirp4", "chirp5", "chirp6",
                                               "cry3",   "flute3", "male6"};

// What a bird's x is measured from: the left edge, the right edge (leftwards) or the centre.
enum class From { Left, Right, Centre };

// A bird of the canopy. Where it sits is the page's own choice: each on a branch, clear of
// the hearts; the birds on the right branches, which are pinned to the right edge, keep
// their distance from it, and the bird at the back sits in the middle behind the branches.
struct CanopyBird {
  int n;
  int tag;
  bool mirrored;
  bool beaks;
  double x, y;
  From from;
};

const CanopyBird kBirds[] = {
    {.n = 1, .tag = 8, .mirrored = false, .beaks = false, .x = 260, .y = 330, .from = From::Left},
    {.n = 2, .tag = 2, .mirrored = true, .beaks = true, .x = 900, .y = 330, .from = From::Left},
    {.n = 3, .tag = 3, .mirrored = false, .beaks = false, .x = 140, .y = 880, .from = From::Left},
    {.n = 4, .tag = 5, .mirrored = false, .beaks = true, .x = 760, .y = 900, .from = From::Left},
    {.n = 5, .tag = 1, .mirrored = false, .beaks = false, .x = 1060, .y = 300, .from = From::Right},
    {.n = 6, .tag = 4, .mirrored = true, .beaks = true, .x = 560, .y = 260, .from = From::Right},
    {.n = 7, .tag = 6, .mirrored = false, .beaks = true, .x = 0, .y = 640, .from = From::Centre},
    {.n = 8, .tag = 5, .mirrored = true, .beaks = false, .x = 360, .y = 850, .from = From::Right},
};
constexpr int kBackBird = 7;  // in `zekoBck`; the others in `zekoFrnt`

}  // namespace

void Page7::declareStages() {
  const double w = screenWidth, h = screenHeight, cx = screenCenterX, cy = screenCenterY;
  auto bird = [w, cx](const CanopyBird& b) {
    const double x = b.from == From::Left ? b.x : b.from == From::Right ? w - b.x : cx + b.x;
    StageRecord record = idleBird("zeko" + std::to_string(b.n), b.tag, x, b.y, 0.3, "page7");
    if (b.beaks) record.attach = kOpenBeak;
    record.flipX = b.mirrored;
    return record;
  };
  // A heart tap area, and its heart inside it, a little above its centre.
  struct Heart {
    int n;
    double w, h, x, y;
  };
  const Heart hearts[] = {{4, 600, 500, w - 300, 400},
                          {3, 600, 400, w - 760, 960},
                          {2, 600, 460, 723, 420},
                          {1, 800, 500, 400, 920}};

  StageList canopy = {
      screenRect("bg", {0.384, 0.533, 0.604}),
      // Three clouds high in the sky, spread over the width; they drift left.
      {.gen = "imageRect",
       .name = "cloud3",
       .group = "clouds",
       .x = w * 0.8,
       .y = 330,
       .w = 1190,
       .h = 444,
       .imgFile = img("cloud3")},
      {.gen = "imageRect",
       .name = "cloud2",
       .x = w * 0.45,
       .y = 200,
       .w = 1190,
       .h = 444,
       .imgFile = img("cloud3")},
      {.gen = "imageRect",
       .name = "cloud1",
       .x = w * 0.1,
       .y = 280,
       .w = 1190,
       .h = 444,
       .imgFile = img("cloud3")},
      {.group = "moveScreen"},
      // Below the screen, the strip that rises into view as the canopy slides up.
      {.gen = "rect",
       .name = "bg2",
       .group = "tree",
       .x = cx,
       .y = screenBottom - 2,
       .w = w,
       .h = h,
       .anchor = {0.5, 0},
       .fill = kDarkBlue},
      {.gen = "imageRect",
       .name = "foliageB",
       .x = 0,
       .y = screenBottom,
       .w = 2050 * scale,
       .h = 520,
       .anchor = {0, 1},
       .imgFile = img("foliage_lb")},
      {.gen = "imageRect",
       .name = "foliage",
       .x = cx,
       .y = cy,
       .w = w,
       .h = h,
       .imgFile = img("foliage")},
      {.group = "zekoBck"},
      bird(kBirds[kBackBird - 1]),
      {.gen = "imageRect",
       .name = "branch_rt",
       .group = "branchRight",
       .x = 1550,
       .y = 420,
       .w = 1000,
       .h = 300,
       .imgFile = img("branch_rt"),
       .gAnchor = {1, 0.5},
       .gX = w},
      image("branch_rb", 1600, 960, 900, 300),
      {.gen = "imageRect",
       .name = "branch_lt",
       .group = "branchLeft",
       .x = 500,
       .y = 440,
       .w = 1000,
       .h = 300,
       .imgFile = img("branch_lt"),
       .gAnchor = {0, 0.5},
       .gX = 0},
      image("branch_lb", 450, 990, 900, 300),
      {.group = "zekoFrnt"},
  };
  for (const CanopyBird& b : kBirds)
    if (b.n != kBackBird) canopy.push_back(bird(b));
  canopy.push_back({.group = "hearts"});
  for (const Heart& heart : hearts)
    canopy.push_back({.gen = "imageRect",
                      .name = "h" + std::to_string(heart.n) + "_heart",
                      .x = heart.x,
                      .y = heart.y - 40,
                      .w = 220,
                      .h = 200,
                      .alpha = 0,
                      .imgFile = img("heart" + std::to_string(heart.n))});
  canopy.push_back({.group = "heartBtns"});
  for (int n = 1; n <= 4; ++n) {
    const Heart& heart = hearts[4 - n];
    canopy.push_back({.gen = "button",
                      .name = "h" + std::to_string(n),
                      .dispatch = "showHeart",
                      .x = heart.x,
                      .y = heart.y,
                      .w = heart.w,
                      .h = heart.h});
  }
  for (const StageRecord& record : StageList{
           {.gen = "spine",
 .name = "pop1",
 .group = "pop",
 .x = cx,
 .y = cy,
 .gAlpha = 0,
 .data = "pop1"},
           {.group = "rain"},
           textLayer(1),
           textLayer(2),
           textLayer(3),
           {.gen = "rect",
           .name = "fadeScreen",
           .group = "fadeScreen",
           .x = cx,
           .y = cy,
           .w = w,
           .h = h,
           .fill = kDarkBlue,
           .gAlpha = 0},
       })
    canopy.push_back(record);
  stages["setup"] = std::move(canopy);

  // The forest floor of the 2048 canvas, stretched to the screen's width: the sky and the
  // trunks behind, the ground with its puddles and rims in front.
  StageList floor = {
      {.gen = "rect",
       .name = "bg2",
       .group = "bg2",
       .x = cx,
       .y = cy,
       .w = w,
       .h = h,
       .fill = kDarkBlue},
      {.gen = "imageRect",
       .name = "ground_l",
       .group = "ground",
       .x = 512,
       .y = 1120,
       .w = 1024,
       .h = 640,
       .imgFile = img("ground_l"),
       .gX = cx,
       .gW = w},
      image("ground_r", 1536, 1120, 1024, 640),
      {.gen = "rect",
       .name = "ground_b",
       .x = 1024,
       .y = 1351,
       .w = 2048,
       .h = 370,
       .fill = {0.388, 0.404, 0.439}},
      image("puddles_l", 520, 1300, 600, 110),
      image("puddles_r", 1500, 1330, 600, 110),
      image("foliage_r", 1780, 720, 540, 880),
      image("foliage_l", 280, 720, 540, 880),
      image("foliage_b", 1024, 1456, 2048, 160),
      image("sky", 1024, 240, 2048, 480),
      image("trunks", 1024, 560, 1300, 820),
      image("darkvin1", 420, 300, 260, 600),
      image("darkvin2", 1640, 300, 260, 600),
      image("rim1", 256, 1170, 512, 110),
      image("rim2", 768, 1180, 512, 110),
      image("rim3", 1280, 1180, 512, 110),
      image("rim4", 1792, 1170, 512, 110),
      {.group = "rays"},
      {.gen = "spine",
       .name = "chief",
       .group = "chiefGroup",
       .x = cx + 600,
       .y = cy + 300,
       .scale = 0.6,
       .dir = "7_chief",
       .gAlpha = 0,
       .data = "7_chief"},
      {.gen = "button",
       .name = "chiefBtn",
       .group = "btn",
       .dispatch = [this](const TapRecord& tap) { tapChief(tap); },
       .x = cx + 155,
       .y = cy,
       .w = 400,
       .h = 800},
      fullScreenButton(
          "chiefBtn2", [this](const TapRecord& tap) { tapLast(tap); }, "btn"),
      {.gen = "imageRect",
       .name = "tree_b",
       .group = "trunk",
       .x = 1840,
       .y = 1110,
       .w = 420,
       .h = 860,
       .imgFile = img("tree_b"),
       .gAnchor = {1, 0.5},
       .gX = w},
      image("tree_t", 1800, 400, 500, 800),
  };
  stages["part2"] = std::move(floor);
}

void Page7::build() {
  hearts_ = 0;
  toldPart2_ = false;
  walkedIn_ = false;
  cloudDrift_ = 0;
  declareStages();
  buildStage("setup");
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
  part.push_back([this] { part3(); });
}

void Page7::setup() {
  s.audiolist.create({.list = "p_7"});
  listen("showHeart", this, &Page7::showHeart);
  cloudDrift_ = cloudDrift({.rate = 0.003});
  s.particles1.rain({.group = layer("rain"),
                     .file = "images/pg6/rain.png",
                     .rotation = 90,
                     .count = 20,
                     .width = 400,
                     .height = 10,
                     .alpha = 0.2,
                     .scale = 2,
                     .speed = 0.03});
  enable(layer("heartBtns"), false);
  control.partPlay();
}

void Page7::part1() {
  s.audiolist.play({.name = "drips", .channel = 3, .loop = true});
  s.audiolist.play({.name = "music", .volume = 0.5, .loop = true});
  s.audiolist.play({.channel = 7, .loop = true, .random = kCanopyCalls});
  s.audiolist.play({.channel = 8, .loop = true, .random = kCanopyCalls});
  s.audiolist.fadeIn();
  textIn({.part = 1});
  narrate({.delay = 1000, .target = layer("heartBtns")});
  auto moveScreen = layer("moveScreen");
  for (const char* key : {"tree", "zekoBck", "branchLeft", "branchRight", "zekoFrnt", "hearts"})
    moveInto(layer(key), moveScreen);
  idleLoop({.birds = birdRun(8)});
}

// A heart button shows its heart after a burst at its place; the fourth leads on to part 2.
void Page7::showHeart(const platform::Event& event) {
  const auto& button = event.target;
  auto heart = button ? object(button->name + "_heart") : nullptr;
  auto pop = layer("pop");
  auto burst = object("pop1");
  if (!heart || !pop || !burst) return;
  enable(button, false);
  ++hearts_;
  s.audiolist.play({.name = "bubble" + std::to_string(hearts_)});
  platform::Point at = pop->contentToLocal(heart->parent()->localToContent({heart->x, heart->y}));
  burst->x = at.x;
  burst->y = at.y - 25;
  pop->alpha = 1;
  // A newer tap starts the burst again at its own heart, and its callbacks replace these:
  // only the heart whose burst completes shows.
  if (SkeletonObject* pop1 = spine("pop1"))
    pop1->animation({.seq = "pop1", .onComplete = guard([this, heart](const AnimationPayload&) {
                                      tween(
                                          {.obj = heart, .tag = "heart", .time = 0.25, .alpha = 1});
                                    })});
  if (hearts_ == 4) after("next", 1000, [this] { control.partPlay(); });
}

void Page7::part2() {
  layer("text2")->toFront();
  tween({.obj = layer("moveScreen"), .tag = "moveScreen", .time = 2, .y = -600, .ease = "inQuad"});
  tween({.obj = layer("fadeScreen"),
         .tag = "fadeScreen",
         .time = 1,
         .delay = 1,
         .alpha = 1,
         .onComplete = [this](const platform::ObjectPtr&) { changeScene(); }});
  textOut({.part = 1});
}

// Behind the opaque fade, the canopy goes and the forest floor is built.
void Page7::changeScene() {
  s.plist.spinetrigger().dispose(*registry);
  // The canopy leaves the screen with `moveScreen`, and its layers the group table.
  for (const char* key :
       {"moveScreen", "tree", "zekoBck", "branchLeft", "branchRight", "zekoFrnt", "hearts"})
    removeLayer(key);
  removeFrame(cloudDrift_);
  buildStage("part2");
  auto fade = layer("fadeScreen");
  fade->toFront();
  tween({.obj = fade, .tag = "fadeScreen", .time = 1, .alpha = 0});
  enable(object("chiefBtn"), false);
  enable(object("chiefBtn2"), false);
  layer("rain")->toFront();
  settle(layer("trunk"), 100);
  s.particles1.beams({.file = "images/pg7/ray.png",
                      .group = layer("rays"),
                      .width = screenWidth + 200,
                      .height = 200,
                      .x = screenRight,
                      .y = screenCenterY,
                      .count = 6});
  textIn({.part = 2});
  narrate({.delay = 1000, .also = [this] {
             toldPart2_ = true;
             openChief();
           }});
  settle(layer("ground"), 50);
  settle(layer("rays"), 100);
  after("bg", 2, [this] { walkIn(); });
}

// The layer drops by `drop` and settles back into its place.
void Page7::settle(const platform::GroupPtr& layer, double drop) {
  if (!layer) return;
  const double y = layer->y;
  layer->y = y + drop;
  tween({.obj = layer, .time = 2, .y = y, .ease = "outQuad"});
}

// "walk" loops, and "stop" takes over 3 s after it starts. The list's one event callback on
// track 0 serves both: at the first event the chief's loops begin, each moving on to another
// at its own event.
void Page7::walkIn() {
  s.audiolist.play({.name = "footsteps"});
  if (SkeletonObject* chief = spine("chief"))
    chief->animation({{.seq = "walk",
                       .loop = true,
                       .mixTime = 0.2,
                       .onEvent = guard([this](const AnimationPayload&) {
                         animationChain(
                             {.skeleton = "chief",
                              .next = {"loop1", "loop2", "loop3", "loop4", "loop5", "loop6"},
                              .atEvent = true});
                       })},
                      {.seq = "stop", .delay = 3}});
  tween({.obj = layer("chiefGroup"), .time = 0.5, .alpha = 1});
  if (auto holder = object("chief"))
    tween({.obj = holder,
           .tag = "chiefY",
           .time = 3.5,
           .x = holder->x - 450,
           .y = screenCenterY + 400,
           .scale = 1});
  walkedIn_ = true;
  openChief();
}

// The chief takes a tap once part 2 has been told and he has set off, whichever comes
// last: with narration off the narration completes before the walk-in starts, and a tap
// then would have its "present" replaced by the walk.
void Page7::openChief() {
  if (toldPart2_ && walkedIn_) enable(object("chiefBtn"), true);
}

void Page7::tapChief(const TapRecord& tap) {
  tapResponse(tap.target, {.sound = {}});
  s.audiolist.play({.name = "openlid"});
  s.audiolist.play({.name = "chiefIn"});
  s.audiolist.fadeOut({.time = 1000.0, .name = "music"});
  // "present" replaces the chief's animation and all his callbacks: his loops stop.
  if (SkeletonObject* chief = spine("chief"))
    chief->animation({.seq = "present", .onComplete = guard([this](const AnimationPayload&) {
                                          control.partPlay();
                                        })});
}

// The last text comes to the front at once, text on or off, so that it lies above the
// second one also when the reader turns text on later.
void Page7::part3() {
  layer("text3")->toFront();
  textSwap({.from = 2, .to = 3, .raise = true});
  narrate({.delay = 1000, .target = object("chiefBtn2")});
}

void Page7::tapLast(const TapRecord& tap) {
  tapResponse(tap.target, {.sound = {.name = "away"}});
  if (SkeletonObject* chief = spine("chief"))
    chief->animation({.seq = "play2", .onComplete = guard([this](const AnimationPayload&) {
                                        s.audiolist.play({.name = "land"});
                                        turnOnce();
                                      })});
}

}  // namespace book
