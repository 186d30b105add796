#include "pages/story/page_4.hpp"

#include "framework/object_fields.hpp"

// Page 4, in order: the stage lists ("part1" the bay, "part2" the hunters), setup with the
// canoe's bob, part 1, part 2 with the rise, and the taps that send the hunters down.

namespace book {

namespace {

// The colours this page chooses: an evening sky over the bay, its sea, the dark band along the
// bottom of the bushes, and the warm tint of page 3.
const Components kSky = {0.988, 0.808, 0.561};
const Components kSea = {0.310, 0.588, 0.643};
const Components kBar = {0.176, 0.243, 0.133};
const Components kWarm = {0.835, 0.537, 0};

// One of the eleven birds in the trees. The left ones stand at x times the screen scale, the
// right ones `x` in from the right edge.
struct TreeBird {
  const char* data;
  int tag;
  const char* pose;
  double scale;
  double x, y;
  bool right, flip;
  const char* beaks;  // the beak attachments' ending, or none
  const char* scheme;
  std::optional<double> tail;  // rotation of bone "tail"
};

const TreeBird kBirds[] = {
    {"zeko_big", 3, "pose3_loop1", 0.2, 150, 700, false, false, "m", "page3", {}},
    {"zeko_big", 5, "pose5_loop1", 0.2, 310, 430, false, false, nullptr, "page3", {}},
    {"zeko_big", 1, "pose1_loop1", 0.2, 120, 980, false, false, nullptr, "page3", {}},
    {"zeko_big", 4, "pose4_loop1", 0.2, 400, 860, false, false, "m", "page3", 200},
    {"4_zeko", 7, "pose7_loop1", 0.7, 250, 1180, false, false, "f2", "page3", {}},
    {"zeko_big", 3, "pose3_loop1", 0.2, 150, 650, true, true, nullptr, "page3", {}},
    {"zeko_big", 5, "pose5_loop1", 0.2, 330, 450, true, true, "m", "page3", {}},
    {"zeko_big", 6, "pose6_loop1", 0.2, 130, 940, true, false, nullptr, "page3", {}},
    {"zeko_big", 2, "pose2_loop1", 0.2, 410, 820, true, false, "m", "page3", {}},
    {"zeko_big", 5, "pose5_loop1", 0.2, 250, 300, true, true, nullptr, "albino", {}},
    {"4_zeko", 7, "pose7_loop2", 0.7, 300, 1160, true, true, "m2", "page3", {}},
};

// A hunter: its skeleton, its place beside the screen's centre, how far below it the rise
// starts and how long it takes, and its button over where the rise ends.
struct Hunter {
  const char* name;
  const char* data;
  bool flip;
  double dx;
  double drop, rise;
  const char* button;
  double buttonH;
  const char* features;
};

const Hunter kHunters[] = {
    {"warriorL", "warriorL", false, -260, 340, 3, "wL_btn", 400, "features1"},
    {"warriorM", "warriorMid", true, 0, 300, 5, "wM_btn", 650, "features2"},
    {"warriorR", "warriorR", true, 260, 340, 4, "wR_btn", 400, "features3"},
};
constexpr double kHunterY = 1360;  // where the hunters stand, their feet behind the bushes

}  // namespace

void Page4::declareStages() {
  const double w = screenWidth, h = screenHeight, cx = screenCenterX, cy = screenCenterY;
  auto in = [](StageRecord record, const std::string& key) {
    record.group = key;
    return record;
  };
  // Records after the first of a layer name it again with its layer keys.
  auto placed = [](StageRecord record, const StageRecord& keys) {
    record.gAnchor = keys.gAnchor;
    record.gX = keys.gX;
    record.gY = keys.gY;
    record.gW = keys.gW;
    record.gAlpha = keys.gAlpha;
    return record;
  };
  const StageRecord rightEdge{.gAnchor = {1, 0.5}, .gX = w};
  const StageRecord leftEdge{.gAnchor = {0, 0.5}, .gX = 0};
  const StageRecord middle{.gX = cx};

  StageList list = {
      {.gen = "rect",
       .name = "sky",
       .group = "bg",
       .x = cx,
       .y = 350,
       .w = w,
       .h = 700,
       .fill = {kSky[0], kSky[1], kSky[2]}},
      {.gen = "rect",
       .name = "sea",
       .x = cx,
       .y = 1118,
       .w = w,
       .h = 836,
       .fill = {kSea[0], kSea[1], kSea[2]}},
      {.group = "sparkles"},
  };
  // The glow band on the horizon: two white strips each side, the lower pair upside down.
  struct Glow {
    const char* name;
    double x, y, w, h;
  };
  bool firstGlow = true;
  for (const Glow& glow :
       {Glow{"stressL1", w / 4, 0, w / 2, 160}, Glow{"stressR1", w * 3 / 4, 0, -w / 2, 160},
        Glow{"stressL2", w / 4, 160, w / 2, -160},
        Glow{"stressR2", w * 3 / 4, 160, -w / 2, -160}}) {
    StageRecord record{.gen = "imageRect",
                       .name = glow.name,
                       .x = glow.x,
                       .y = glow.y,
                       .w = glow.w,
                       .h = glow.h,
                       .fill = {1, 1, 1},
                       .mode = "add",
                       .imgFile = "shared/grad1",
                       .gY = 580,
                       .gAlpha = 0.05};
    if (firstGlow) record.group = "horizon";
    firstGlow = false;
    list.push_back(record);
  }
  const StageRecord cloudKeys{.gW = w};
  for (const StageRecord& cloud :
       {in(placed(image("cloud_r", 1520, 240, 820, 260), cloudKeys), "clouds"),
        placed(image("cloudhl_r", 1520, 220, 820, 240), cloudKeys),
        placed(image("cloud_l", 520, 190, 760, 240), cloudKeys),
        placed(image("cloudhl_l", 520, 170, 760, 220), cloudKeys)})
    list.push_back(cloud);
  // The beach across the bay on the right, the canoe on the water left of the middle.
  StageList bay = {
      in(placed(image("beach_top", 1700, 760, 700, 160), rightEdge), "beach"),
      placed(image("beach_low", 1720, 840, 660, 120), rightEdge),
      placed(image("land_low", 1820, 690, 460, 200), rightEdge),
      placed(image("land_top", 1840, 570, 420, 200), rightEdge),
      placed(image("rocks", 1480, 830, 280, 110), rightEdge),
      placed(image("shore", 1660, 890, 780, 60), rightEdge),
      {.gen = "imageRect",
       .name = "waka",
       .group = "waka",
       .dispatch = DispatchFn([this](const TapRecord& tap) {
         tapResponse(tap.target,
                     {.sound = {.name = "btn_select"}, .then = [this] { control.partPlay(); }});
       }),
       .x = 760 * scale,
       .y = 830,
       .w = 732,
       .h = 420,
       .imgFile = img("waka"),
       .gAnchor = {0, 0.5}},
      {.gen = "imageRect",
       .name = "wakawake",
       .x = 760 * scale,
       .y = 1010,
       .w = 880,
       .h = 110,
       .imgFile = img("wakawake"),
       .gAnchor = {0, 0.5}},
      {.group = "warriors", .gAlpha = 0},
      // The bushes in the middle, which the hunters rise from behind.
      in(placed(image("clump_mid", 1024, 1330, 900, 420), middle), "screenMid"),
      placed(image("clump_mid_r", 1420, 1360, 380, 360), middle),
      placed(image("clump_mid_l", 628, 1360, 380, 360), middle),
      {.gen = "rect",
       .name = "bar",
       .x = 1024,
       .y = 1500,
       .w = 2048,
       .h = 72,
       .fill = {kBar[0], kBar[1], kBar[2]},
       .gX = cx},
      placed(image("nikau2", 1400, 1000, 220, 560), middle),
      // The trees on either side, where the birds sit.
      in(placed(image("clump_r", 1850, 1330, 400, 420), rightEdge), "screenRight"),
      placed(image("branchr_2", 1760, 470, 560, 90), rightEdge),
      placed(image("branchr1", 1780, 980, 520, 90), rightEdge),
      placed(image("trees_low_r", 1930, 1000, 240, 900), rightEdge),
      placed(image("trees_top_r", 1900, 300, 300, 600), rightEdge),
      placed(image("fol_r2", 1700, 160, 500, 300), rightEdge),
      placed(image("fol_r1", 1960, 620, 180, 360), rightEdge),
      in(placed(image("clump_l", 200, 1330, 400, 420), leftEdge), "screenLeft"),
      placed(image("branchl1", 270, 750, 540, 90), leftEdge),
      placed(image("fol_l2", 350, 160, 500, 300), leftEdge),
      placed(image("fol_l1", 90, 560, 180, 360), leftEdge),
      placed(image("trees_low_l", 110, 1020, 220, 900), leftEdge),
      placed(image("branch_l2", 300, 1040, 560, 90), leftEdge),
      placed(image("trees_top_l", 140, 300, 280, 600), leftEdge),
      placed(image("fol_l3", 420, 480, 260, 200), leftEdge),
  };
  list.insert(list.end(), bay.begin(), bay.end());

  for (std::size_t i = 0; i < std::size(kBirds); ++i) {
    const TreeBird& bird = kBirds[i];
    StageRecord record{.gen = "spine",
                       .name = "zeko" + std::to_string(i + 1),
                       .tag = bird.tag,
                       .x = bird.right ? w - bird.x : bird.x * scale,
                       .y = bird.y,
                       .scale = bird.scale,
                       .data = std::string(bird.data),
                       .scheme = std::string(bird.scheme),
                       .pose = std::string(bird.pose),
                       .flipX = bird.flip};
    if (i == 0) record.group = "zeko";
    if (std::string(bird.data) == "4_zeko") record.suffix = "@half";
    if (bird.beaks) {
      const std::string end = std::string("_") + bird.beaks;
      record.attach = {{"zeko_big/beak_low", "zeko_big/beak_low" + end},
                       {"zeko_big/beak_top", "zeko_big/beak_top" + end}};
    }
    if (bird.tail) record.setRotation = BoneRotation{"tail", *bird.tail};
    list.push_back(record);
    // The hole of the tree the fifth bird looks out of stands in front of it.
    if (i == 4)
      list.push_back(imageRecord("foreBark", img("tree_hole"), 250 * scale, 1250, 320, 220));
  }
  list.push_back(textLayer(1));
  list.push_back({.gen = "rect",
                  .name = "filter",
                  .group = "filter",
                  .x = cx,
                  .y = cy,
                  .w = w,
                  .h = h,
                  .alpha = 0.1,
                  .fill = {kWarm[0], kWarm[1], kWarm[2]}});
  stages["part1"] = std::move(list);

  StageList hunters;
  for (const Hunter& hunter : kHunters)
    hunters.push_back({.gen = "spine",
                       .name = std::string(hunter.name),
                       .group = "warriors2",
                       .x = cx + hunter.dx,
                       .y = kHunterY,
                       .data = std::string(hunter.data),
                       .flipX = hunter.flip});
  for (const Hunter& hunter : kHunters)
    hunters.push_back({.gen = "button",
                       .name = std::string(hunter.button),
                       .group = "warriorBtns",
                       .tag = std::string(hunter.name),
                       .dispatch = "play2",
                       .x = cx + hunter.dx,
                       .y = kHunterY - hunter.buttonH / 2,
                       .w = 250,
                       .h = hunter.buttonH});
  hunters.push_back(textLayer(2));
  stages["part2"] = std::move(hunters);
}

void Page4::build() {
  taps_ = 0;
  gone_ = 0;
  declareStages();
  buildStage("part1");
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

void Page4::setup() {
  s.audiolist.create({.list = "p_4"});
  s.audiolist.globlDispose(std::string("music_out"));
  bob();
  s.particles1.starTwinkle({.obj = "images/shared/star.png",
                            .w = 30,
                            .h = 30,
                            .count = 70,
                            .group = layer("sparkles"),
                            .X1 = 30,
                            .X2 = screenWidth - 60,
                            .Y1 = 600,
                            .Y2 = 1000});
  listen("play2", this, &Page4::play2);
  enable(object("waka"), false);
  control.partPlay();
}

// The canoe goes into a clipping container of its own size at its place, behind its wake,
// and bobs there: what sinks below the container's edge is cut off, so the hull dips.
void Page4::bob() {
  auto canoe = object("waka");
  auto waka = layer("waka");
  if (!canoe || !waka) return;
  auto box = s.platform.display.newContainer(waka, canoe->width(), canoe->height());
  box->x = canoe->x;
  box->y = canoe->y;
  box->insert(canoe);
  canoe->x = 0;
  canoe->y = 0;
  box->toBack();
  tween({.obj = canoe,
         .tag = "waka",
         .time = 2,
         .y = canoe->y + 15,
         .ease = "inOutQuad",
         .loop = true,
         .reflect = true});
}

void Page4::leave() {
  s.platform.audio->stop(2);
}

void Page4::part1() {
  textIn({.part = 1});
  narrate({.target = object("waka")});
  s.audiolist.play({.name = "beach", .channel = 3, .volume = 0.6, .loop = true});
  s.audiolist.play({.channel = 2, .loop = true, .random = kChirpCalls});
  s.audiolist.fadeIn();
  idleLoop({.birds = birdRun(11)});
}

void Page4::part2() {
  buildStage("part2");
  moveInto(layer("warriors2"), layer("warriors"));
  for (const Hunter& hunter : kHunters) {
    SkeletonObject* figure = spine(hunter.name);
    if (!figure) continue;
    // Track 0 first: each call clears the callbacks of the tracks it leaves out.
    figure->animation({.seq = "bodyStart", .track = 0, .loop = true});
    animationChain({.skeleton = hunter.name,
                    .first = std::string(hunter.features),
                    .next = {"features1", "features2", "features3"},
                    .track = 1});
  }
  tween({.obj = layer("warriors"), .time = 0.25, .alpha = 1});
  for (const Hunter& hunter : kHunters) {
    auto figure = object(hunter.name);
    if (!figure) continue;
    const double standY = figure->y;
    figure->y += hunter.drop;
    tween({.obj = figure, .tag = hunter.name, .time = hunter.rise, .y = standY, .ease = "outBack"});
  }
  s.audiolist.play({.name = "appear"});
  s.audiolist.play({.name = "warriors"});
  textSwap({.from = 1, .to = 2});
  auto buttons = layer("warriorBtns");
  enable(buttons, false);
  narrate({.target = buttons});
}

// A tapped hunter stops rising where it is and sinks out of sight; when the third has gone the
// page turns. Its rise is stopped, not paused: closing the panel resumes paused tweens.
void Page4::play2(const platform::Event& event) {
  if (!event.target) return;
  auto button = object(event.target->name);
  if (!button || !button->hasTouchListener()) return;
  enable(button, false);
  const auto& tag = fields(*button).tag;
  auto figure = tag ? object(tag->text()) : nullptr;
  if (!figure) return;
  s.animpresets.stop({.tag = figure->name});
  ++taps_;
  s.audiolist.play({.name = "guy" + std::to_string(taps_), .channel = 7});
  tween({.obj = figure,
         .tag = figure->name,
         .time = 1,
         .y = figure->y + 400,
         .ease = "inBack",
         .onComplete = [this](const platform::ObjectPtr& sunk) {
           s.audiolist.play({.name = "away"});
           ++gone_;
           sunk->alpha = 0;
           if (gone_ == 3) control.partPlay();
         }});
}

}  // namespace book
