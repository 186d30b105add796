#include "pages/story/page_6.hpp"

#include "framework/object_fields.hpp"

// Page 6: lists ("setup", "part2"), the rain and the cloud drift, part 1 (the storm, the sway,
// the lightning), the branch tap, part 2 (the rat and the heavy rain), the rat tap.

namespace book {

namespace {

const std::vector<std::string> kCalls = {"chatter2", "chatter3", "chirp3", "chirp6", "flute1",
                                         "flute3",   "flute5",   "flute6", "flute7"};

struct BranchBird {
  const char* name;
  int tag;
  bool flipX, beaks;
  double tail;  // rotation of the bone "tail"; 0: as built
  double x, y;  // where this page seats it, on the boughs at the sides and below the branch
};

const BranchBird kBirds[] = {
    {"zeko1", 6, true, true, 0, 360, 640},      {"zeko2", 1, false, false, 0, 560, 900},
    {"zeko3", 3, true, true, 0, 300, 1160},     {"zeko4", 8, false, false, 0, 820, 470},
    {"zeko5", 7, false, true, 220, 1120, 560},  {"zeko6", 6, false, false, 0, 1480, 880},
    {"zeko7", 4, false, false, 215, 1700, 640}, {"zeko8", 6, false, true, 0, 1760, 1160},
    {"zeko9", 3, true, false, 0, 1000, 1240},
};

}  // namespace

// Open places of this page: the sky's storm grey, the tint over the foliage, the clouds along
// the top, the trees at both sides, and the branch along the top from the right-hand trunk.
void Page6::declareStages() {
  const double w = screenWidth, h = screenHeight, cx = screenCenterX, cy = screenCenterY;
  auto grouped = [](StageRecord record, const char* key) {
    record.group = key;
    return record;
  };

  StageList setup = {
      {.gen = "rect",
       .name = "sky",
       .group = "bg",
       .x = cx,
       .y = cy,
       .w = w,
       .h = h,
       .fill = {0.47, 0.53, 0.58}},
      grouped(image("clouds1", 420, 240, 888, 300), "clouds"),
      image("clouds2", 1200, 170, 1016, 340),
      image("clouds3", 1820, 320, 1190, 360),
  };
  StageRecord lightning = grouped(image("lightning_r", 1260, 460, 520, 920), "lightning");
  lightning.gAnchor = {0.5, 0};
  lightning.gX = cx;
  lightning.gAlpha = 0;
  setup.push_back(lightning);
  setup.push_back(image("lightning_l", 780, 420, 480, 840));

  StageRecord foliage = grouped(image("foliage_r1", 1536, 768, 1024, 1536), "foliage");
  foliage.gX = cx;
  foliage.gW = w;
  setup.push_back(foliage);
  setup.push_back(image("foliage_r2", 1600, 900, 900, 1200));
  setup.push_back(image("foliage_l1", 512, 768, 1024, 1536));
  setup.push_back(image("foliage_l2", 450, 900, 900, 1200));
  setup.push_back({.gen = "rect",
                   .name = "tint",
                   .x = 1024,
                   .y = 768,
                   .w = 2048,
                   .h = 1536,
                   .alpha = 0.35,
                   .fill = {0.42, 0.48, 0.62},
                   .mode = "multiply"});

  setup.push_back(grouped(image("leavesback_l", 350, 768, 700, 1536), "screenLeft"));
  setup.push_back(image("branches_l", 300, 760, 600, 1200));
  setup.push_back(image("leaves_l", 320, 600, 640, 1100));
  setup.push_back(image("leaveshl_l", 260, 520, 500, 800));
  StageRecord right = grouped(image("leavesback_r", 1698, 768, 700, 1536), "screenRight");
  right.gAnchor = {1, 0.5};
  right.gX = screenRight;
  setup.push_back(right);
  setup.push_back(image("branches_r", 1748, 760, 600, 1200));
  setup.push_back(image("leaves_r", 1728, 600, 640, 1100));
  setup.push_back(image("leaveshl_r", 1788, 520, 500, 800));

  for (const BranchBird& bird : kBirds) {
    StageRecord record{.gen = "spine",
                       .name = bird.name,
                       .tag = bird.tag,
                       .x = bird.x * scale,
                       .y = bird.y,
                       .scale = 0.25,
                       .data = "zeko_big",
                       .scheme = std::string(bird.name) == "zeko7" ? "albino" : "page5",
                       .pose = idleAnimation(bird.tag, 1),
                       .flipX = bird.flipX};
    if (bird.beaks) record.attach = kOpenBeak;
    if (bird.tail != 0) record.setRotation = BoneRotation{"tail", bird.tail};
    if (&bird == &kBirds[0]) record.group = "zekos";
    setup.push_back(record);
  }

  StageRecord branch = grouped(image("branch_top", 1196, 180, 1704, 300), "branch");
  branch.gAnchor = {1, 0.5};
  branch.gX = screenRight;
  setup.push_back(branch);
  setup.push_back(image("leaves1", 700, 240, 520, 300));
  setup.push_back(image("leaves2", 1120, 150, 420, 260));
  setup.push_back({.gen = "button",
                   .name = "branchBtn",
                   .dispatch = [this](const TapRecord& tap) { onBranch(tap); },
                   .x = 1196,
                   .y = 180,
                   .w = 1704,
                   .h = 300});
  setup.push_back({.group = "rain", .gAlpha = 0});
  setup.push_back(textLayer(1));
  setup.push_back({.gen = "spine",
                   .name = "rat",
                   .group = "ratSpine",
                   .x = screenRight + 500,
                   .y = 300,
                   .data = "rat_6"});
  stages["setup"] = std::move(setup);

  stages["part2"] = {
      {.gen = "button",
       .name = "ratBtn",
       .group = "ratty",
       .dispatch = [this](const TapRecord& tap) { onRat(tap); },
       .x = screenRight - 550,
       .y = 250,
       .w = 800,
       .h = 500},
      textLayer(2),
  };
}

void Page6::build() {
  flashCount_ = 1;
  flashWait_ = 10000;
  declareStages();
  buildStage("setup");
  s.particles1.rain({.group = layer("rain"),
                     .file = "images/pg6/rain.png",
                     .rotation = 120,
                     .count = 25,
                     .width = 966,
                     .height = 11,
                     .alpha = 0.2});

  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

void Page6::setup() {
  s.audiolist.create({.list = "p_6"});
  tween({.obj = layer("rain"), .time = 1, .alpha = 1});
  enable(object("branchBtn"), false);
  s.control.partPlay();
  cloudDrift();
}

void Page6::part1() {
  textIn({.part = 1});
  narrate({.target = object("branchBtn"), .also = [this] {
             tween({.obj = layer("branch"),
                    .tag = "branch",
                    .time = 2,
                    .rotation = -1,
                    .ease = "outElastic",
                    .loop = true,
                    .reflect = true});
           }});
  s.audiolist.play({.channel = 2, .loop = true, .random = kCalls});
  s.audiolist.play({.channel = 8, .loop = true, .random = kCalls});
  s.audiolist.play({.name = "rainLight", .loop = true});
  burst();
  s.audiolist.fadeIn();
  idleLoop({.birds = birdRun(9)});
}

// Three flashes at angles of their own, each step drawing the wait before the next burst.
void Page6::flashStep() {
  auto& random = s.platform.runtime.random;
  if (flashCount_ < 4) {
    ++flashCount_;
    auto lightning = layer("lightning");
    lightning->rotation = random.between(-22, 22);
    tween({.obj = lightning,
           .time = 0.2,
           .alpha = 1,
           .loop = 2,
           .reflect = true,
           .onComplete = [this](const platform::ObjectPtr&) { flashStep(); }});
  } else {
    flashCount_ = 1;
  }
  flashWait_ = random.between(10000, 20000);
}

// A burst's first step draws the wait before the next burst; its later steps leave it be.
void Page6::burst() {
  flashStep();
  after("flashes", flashWait_, [this] {
    s.audiolist.play({.name = "thunder"});
    burst();
  });
}

// The sway and its return leg stop where they are (a pause would be undone when the panel
// closes); the branch bends 3 degrees further and springs back to rest.
void Page6::onBranch(const TapRecord&) {
  tapResponse(pageGroup, {.sound = {.name = "plonk", .volume = 0.5}, .then = [this] {
                            s.animpresets.stop({.tag = "branch"});
                            auto branch = layer("branch");
                            branch->rotation -= 3;
                            tween({.obj = branch, .time = 2, .rotation = 0, .ease = "outElastic"});
                            s.control.partPlay();
                          }});
}

// The first text goes in 1 s, text on or off, and leaves the page before the rat comes.
void Page6::part2() {
  tween({.obj = layer("text1"),
         .tag = "txtOut",
         .time = 1,
         .alpha = 0,
         .onComplete = [this](const platform::ObjectPtr&) {
           removeLayer("text1");
           ratIn();
         }});
}

void Page6::ratIn() {
  buildStage("part2");
  textIn({.part = 2, .raise = false});
  enable(object("ratBtn"), false);
  narrate({.also = [this] {
    s.audiolist.play({.name = "squeak", .channel = 7, .loop = 1});
    after("ratIn", 2000, [this] { enable(object("ratBtn"), true); });
  }});
  if (SkeletonObject* walker = spine("rat"))
    walker->animation(std::vector<AnimationRequest>{{.seq = "walk", .loop = true, .mixTime = 0.2},
                                                    {.seq = "stop", .delay = 2, .mixTime = 0.2},
                                                    {.seq = "hold1", .loop = true}});
  if (auto rat = object("rat")) tween({.obj = rat, .time = 2, .x = rat->x - 940});
  s.audiolist.play({.name = "ratIn", .channel = 5});
  after("heavy", 2000, [this] {
    s.audiolist.play(
        {.name = "rainHeavy", .channel = 6, .volume = 0.7, .loop = true, .fadeIn = 1000.0});
  });
  // Five more drops a second for five seconds.
  every("rain", 1000, 5, [this](int) { s.particles1.rainAlter({.count = 5}); });
}

void Page6::onRat(const TapRecord& tap) {
  tapResponse(
      tap.target, {.then = [this] {
        s.audiolist.play({.name = "rat", .volume = 0.4});
        if (SkeletonObject* rat = spine("rat"))
          rat->animation({.seq = "play2",
                          .onComplete = guard([this](const AnimationPayload&) { turnOnce(); })});
      }});
}

}  // namespace book
