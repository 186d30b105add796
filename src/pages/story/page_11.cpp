// Page 11: the mustelids.
//   lists     declareStages: the sky, the tree and its five birds, the three animals and
//             their buttons, the two texts
//   parts     part1: the birds and their calls; part2: the entrances and the alarm
//   handlers  the tap on the sky; play2, a tap on an animal; the fades that end the page
#include "pages/story/page_11.hpp"

#include <array>

#include "framework/object_fields.hpp"

namespace book {

namespace {

// The calm calls of part 1, each list played twice at once on channels 8 and 9.
const std::vector<std::string> kCalmCalls = {"chatter4", "chirp3", "chirp5", "chirp6",
                                             "female4",  "flute1", "flute5", "flute6"};

// One entrance of the chain: the animal, its way in, and its sound with the channel.
struct Entrance {
  const char* animal;
  const char* in;
  const char* sound;
  int channel;
};

constexpr std::array<Entrance, 3> kEntrances = {{{"weasel", "weaselIn", "must01", 4},
                                                 {"stoat", "stoatIn", "must02", 5},
                                                 {"ferret", "ferretIn", "must03", 6}}};

constexpr int kAnimals = 3;

}  // namespace

// Heights, sizes and places the table leaves open are chosen for the scene: the sky's rects
// and strips fill the canvas, the hill lies along the bottom, and the birds stand on the
// branches of the tree at the right edge.
void Page11::declareStages() {
  const double W = screenWidth, H = screenHeight;
  auto button = [](const std::string& animal, double x, double y, double w, double h,
                   AnchorKey anchor) -> StageRecord {
    return {.gen = "button",
            .name = animal + "Btn",
            .tag = animal,
            .dispatch = "play2",
            .x = x,
            .y = y,
            .w = w,
            .h = h,
            .anchor = anchor};
  };

  StageRecord sky = {.gen = "rect",
                     .name = "bg",
                     .group = "bg",
                     .x = 1024,
                     .y = 768,
                     .w = 2048,
                     .h = 1536,
                     .fill = {0.58, 0.74, 0.47},
                     .gX = screenCenterX,
                     .gW = W};
  StageRecord zeko1 = idleBird("zeko1", 3, W - 1393, 1010, 0.3, "page11");
  zeko1.group = "zekos";
  zeko1.flipX = true;
  zeko1.attach = kOpenBeak;
  StageRecord zeko2 = idleBird("zeko2", 6, W - 1438, 720, 0.3, "page11");
  zeko2.group = "zekosBack";
  zeko2.flipX = true;
  StageRecord zeko4 = idleBird("zeko4", 8, W - 788, 880, 0.3, "page11");
  zeko4.setRotation = BoneRotation{"tail", 100};
  StageRecord zeko5 = idleBird("zeko5", 4, W - 448, 600, 0.3, "page11");
  zeko5.flipX = true;
  zeko5.attach = kOpenBeak;
  StageRecord trunk = image("branches2", 1380, 560, 1340, 760);
  trunk.group = "tree";
  trunk.gAnchor = {1, 0.5};
  trunk.gX = screenRight;
  StageRecord stoat = skeletonRecord("stoat", "11_stoat", W - 424, screenBottom + 55, 0.8);
  stoat.group = "mustelids";
  stoat.gAlpha = 0;
  StageRecord stoatBtn = button("stoat", W - 400, H, 700, 600, {0.5, 1});
  stoatBtn.group = "mustBtns";

  stages["setup"] = {
      sky,
      {.gen = "rect",
       .name = "sky_top",
       .x = 1024,
       .y = 260,
       .w = 2048,
       .h = 520,
       .fill = {0.66, 0.81, 0.55}},
      {.gen = "rect",
       .name = "sky_low",
       .x = 1024,
       .y = 820,
       .w = 2048,
       .h = 600,
       .fill = {0.74, 0.86, 0.60}},
      // The upper strips are mirrored vertically: they darken the sky towards its top.
      imageRecord("grad1_1", "shared/grad1", 512, 200, 1024, -400),
      imageRecord("grad1_2", "shared/grad1", 1536, 200, 1024, -400),
      imageRecord("grad1_3", "shared/grad1", 512, 1300, 1024, 472),
      imageRecord("grad1_4", "shared/grad1", 1536, 1300, 1024, 472),
      image("hill", 1024, 1250, 2048, 572),
      image("cloud_4", 1560, 420, 760, 260),
      image("cloud_l2", 560, 560, 900, 300),
      image("cloud_l1", 320, 760, 700, 260),
      image("cloud_top", 1024, 110, 2048, 220),
      fullScreenButton(
          "cloudBtn",
          [this](const TapRecord& tap) {
            tapResponse(tap.target,
                        {.sound = {.name = "btn_soft1"}, .then = [this] { s.control.partPlay(); }});
          },
          "cloud"),
      zeko2,
      trunk,
      image("branches1", 1300, 900, 1440, 560),
      image("trunk_top", 1760, 420, 320, 840),
      image("trunk_low", 1838, 1180, 420, 712),
      imageRecord("vines_rb", "pg1/vines_rb", 1898, 1150, 300, 700),
      imageRecord("vines_rm", "pg1/vines_rm", 1948, 700, 200, 600),
      imageRecord("vines_rt", "pg1/vines_rt", 1898, 260, 300, 520),
      imageRecord("vines_l2", "pg1/vines_l2", 900, 420, 200, 500),
      imageRecord("vines_l1", "pg1/vines_l1", 700, 360, 160, 420),
      zeko1,
      idleBird("zeko3", 1, W - 926, 690, 0.3, "page11"),
      zeko4,
      zeko5,
      stoat,
      skeletonRecord("weasel", "11_weasel", 0, screenCenterY, 0.8),
      skeletonRecord("ferret", "11_ferret", W - 524, screenTop, 0.8),
      stoatBtn,
      button("weasel", 0, screenCenterY, 800, 300, {0, 0.5}),
      button("ferret", W - 300, 0, 600, 300, {1, 0}),
      textLayer(1),
      textLayer(2),
  };
}

void Page11::build() {
  tapCount_ = 0;
  hidden_ = 0;
  told_ = false;
  ferretLooping_ = false;
  entered_ = 0;
  tapped_.clear();
  declareStages();
  buildStage("setup");
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

void Page11::setup() {
  s.audiolist.create({.list = "p_11"});
  listen("play2", [this](const platform::Event& event) { play2(event); });
  enable(layer("mustBtns"), false);
  enable(object("cloudBtn"), false);
  s.control.partPlay();
}

void Page11::part1() {
  textIn({});
  narrate({.target = object("cloudBtn")});
  idleLoop({.birds = birdRun(5)});
  s.audiolist.play({.name = "music", .channel = 2, .volume = 0.7, .loop = true});
  for (int channel : {8, 9})
    s.audiolist.play({.channel = channel, .loop = true, .random = kCalmCalls});
  s.audiolist.play({.name = "forest", .channel = 3, .volume = 0.5, .loop = true, .fadeIn = 500.0});
}

void Page11::part2() {
  // The new text comes in a second after the old one has gone, on a timer of its own rather
  // than at the fade-out's end.
  if (s.gal.isTextOn) {
    textOut({});
    after("textIn", 2000, [this] { textIn({.part = 2}); });
  }
  narrate({.also = [this] { narrationTold(); }});
  layer("mustelids")->alpha = 1;
  enter(0);
  s.platform.audio->stop(2);
  s.audiolist.stopList(8);
  s.audiolist.stopList(9);
  s.audiolist.play({.channel = 7, .loop = true, .random = kAlarmCalls});
}

// An animal comes in and loops; the next one comes once this one's loop has begun. A
// skeleton lacking its loop, or its file, never starts one: the end of its way in (or of
// its stand-in) moves the chain on instead.
void Page11::enter(std::size_t entrance) {
  const Entrance& e = kEntrances[entrance];
  s.audiolist.play({.name = e.sound, .channel = e.channel});
  SkeletonObject* animal = spine(e.animal);
  if (!animal) return arrived(entrance);
  // Callbacks are per track, so the start handler also sees the way in begin.
  auto looping = [this, entrance, animal](const AnimationPayload& payload) {
    const platform::TrackEntry* current =
        animal->state ? animal->state->current(payload.track) : nullptr;
    if (payload.track == 0 && current && current->name() == "loop1") arrived(entrance);
  };
  auto ended = [this, entrance](const AnimationPayload& payload) {
    if (payload.track == 0) arrived(entrance);
  };
  animal->animation(
      std::vector<AnimationRequest>{{.seq = e.in, .onStart = looping, .onComplete = ended},
                                    {.seq = "loop1", .loop = true, .setAni = "add"}});
}

void Page11::arrived(std::size_t entrance) {
  if (static_cast<int>(entrance) != entered_) return;
  ++entered_;
  if (entrance + 1 < kEntrances.size()) return enter(entrance + 1);
  ferretLooping_ = true;
  if (!s.gal.isVoOn || told_) mustelidButtonsOn();
}

// The buttons come on at the later of the two moments: the narration told, with narration
// on, or the last animal in, with narration off. Each moment remembers that it has come, so
// that a narration switch between them cannot leave the buttons off.
void Page11::narrationTold() {
  told_ = true;
  if (s.gal.isVoOn || ferretLooping_) mustelidButtonsOn();
}

// Only the animals not yet tapped away take taps again.
void Page11::mustelidButtonsOn() {
  for (const Entrance& e : kEntrances)
    if (!tapped_.contains(e.animal)) enable(object(std::string(e.animal) + "Btn"), true);
}

void Page11::play2(const platform::Event& event) {
  if (!event.target) return;
  auto button = object(event.target->name);
  const auto& tag = button ? fields(*button).tag : std::nullopt;
  if (!tag) return;
  std::string animal = tag->text();
  if (!tapped_.insert(animal).second) return;
  enable(button, false);

  int count = ++tapCount_;
  s.audiolist.play({.name = "btn_punch", .volume = 0.9});
  // Each tap's timer has a key of its own and plays the count that tap made.
  after("must" + std::to_string(count), 250,
        [this, count] { s.audiolist.play({.name = "poke" + std::to_string(count)}); });
  tween({.obj = object(animal),
         .tag = animal,
         .time = 0.25,
         .alpha = 0,
         .onComplete = [this](const platform::ObjectPtr&) { faded(); }});
}

void Page11::faded() {
  if (++hidden_ == kAnimals) turnOnce();
}

}  // namespace book
