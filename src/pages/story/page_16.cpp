// Page 16. Sections: the stage list; setup and the parts; the hand and the feather.
#include "pages/story/page_16.hpp"

#include "framework/object_fields.hpp"
#include "pages/story/shade_pair.hpp"

namespace book {

// ---- The stage list ------------------------------------------------------------------------

// A grey-blue sky over the shore; the crowds stand at the bottom corners, partly below the
// edge, the duke between them on the bottom centre, and the hand waits off the right edge.
void Page16::declareStages() {
  const double w = screenWidth, h = screenHeight, cx = screenCenterX, cy = screenCenterY;
  StageList setup;

  append(setup, {
                    screenRect("bg", {0.514, 0.541, 0.612}),
                    {.gen = "imageRect",
                     .name = "cloud_r",
                     .x = w,
                     .y = 260,
                     .w = 1100,
                     .h = 420,
                     .anchor = {1, 0.5},
                     .imgFile = img("cloud_r")},
                    {.gen = "imageRect",
                     .name = "cloud_l",
                     .x = 0,
                     .y = 200,
                     .w = 1000,
                     .h = 360,
                     .anchor = {0, 0.5},
                     .imgFile = img("cloud_l")},
                });
  append(setup, shadePair({.name = "stressL",
                           .group = "horizon",
                           .y = 1100,
                           .h = 200,
                           .fill = {0.545, 0.569, 0.643},
                           .gAnchor = {0, 0.5},
                           .gX = 0,
                           .gY = 1100,
                           .gW = w},
                          "stressR"));
  append(setup, {
                    {.gen = "spine",
                     .name = "crowdR",
                     .group = "crowd",
                     .x = w,
                     .y = h + 100,
                     .data = "16_crowdR"},
                    {.gen = "spine", .name = "crowdL", .x = 0, .y = h + 60, .data = "16_crowdL"},
                });
  // A warm haze over the crowd.
  append(setup, shadePair({.name = "dustL",
                           .group = "dust",
                           .y = 1458,
                           .h = 156,
                           .fill = {1, 0.882, 0.533},
                           .gAnchor = {0, 0},
                           .gX = 0,
                           .gY = 1380,
                           .gW = w,
                           .gAlpha = 0.1},
                          "dustR"));
  append(setup,
         {
             {.gen = "spine", .name = "duke", .group = "dukey", .x = cx, .y = h, .data = "16_duke"},
             {.gen = "button",
              .name = "dukeBtn",
              .dispatch = DispatchFn([this](const TapRecord& tap) {
                tapResponse(tap.target, {.sound = {.name = "btn_punch"},
                                         .ripple = true,
                                         .then = [this] { turnOnce(); },
                                         .delay = 600,
                                         .key = "nxt"});
              }),
              .x = cx,
              .y = cy,
              .w = 600,
              .h = 1200},
             {.gen = "spine",
              .name = "hand",
              .group = "handIn",
              .x = w + 100,
              .y = 580,
              .data = "16_hand"},
             // A fixed area about the place where the hand hovers.
             {.gen = "button",
              .name = "handBtn",
              .group = "btnHand",
              .dispatch = "plantF",
              .x = cx + 700,
              .y = 350,
              .w = 640,
              .h = 600},
             textLayer(1),
             textLayer(2),
         });
  stages["setup"] = std::move(setup);
}

void Page16::build() {
  arrived_ = told_ = toldAloud_ = lookedUp_ = lookedUpQuiet_ = tapped_ = false;
  declareStages();
  buildStage("setup");
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

// ---- Setup and the parts --------------------------------------------------------------------

void Page16::setup() {
  s.audiolist.create({.list = "p_16"});
  listen("plantF", this, &Page16::plantF);
  enable(object("dukeBtn"), false);
  enable(object("handBtn"), false);
  control.partPlay();
}

void Page16::part1() {
  textIn({.part = 1});
  narrate({.also = [this] {
    told_ = true;
    toldAloud_ = s.gal.isVoOn;
    openHand();
  }});
  spine("crowdL")->animation({.seq = "loop1", .track = 0, .loop = true});
  spine("crowdR")->animation({.seq = "loopR1", .track = 0, .loop = true});
  tween({.obj = object("hand"),
         .time = 2,
         .x = screenCenterX + 300,
         .ease = "outQuad",
         .onComplete = [this](const platform::ObjectPtr&) { arrive(); }});
  s.audiolist.play({.name = "bg", .channel = 3, .loop = true});
  s.audiolist.play({.name = "music", .loop = true});
}

// The music gives way to the crowd a second after the part has been told.
void Page16::part2() {
  textSwap({.from = 1, .to = 2});
  narrate({.also = [this] {
    after("fades", 1000, [this] {
      enable(object("dukeBtn"), true);
      s.audiolist.fadeOut({.time = 16000, .name = "music"});
      s.audiolist.play({.name = "crowd", .loop = true, .fadeIn = 16000.0});
    });
  }});
}

// ---- The hand and the feather ---------------------------------------------------------------

// The hand hovers where it came to, and the duke looks up at it.
void Page16::arrive() {
  arrived_ = true;
  auto hand = object("hand");
  tween({.obj = hand,
         .tag = "handBob",
         .time = 1,
         .y = hand->y + 15,
         .ease = "inOutQuad",
         .loop = true,
         .reflect = true});
  spine("duke")->animation(
      {.seq = "lookUp", .track = 0, .onComplete = guard([this](const AnimationPayload&) {
                                      lookedUp_ = true;
                                      lookedUpQuiet_ = !s.gal.isVoOn;
                                      openHand();
                                    })});
  openHand();
}

// Checked wherever one of its conditions may come true: the narration's end, the arrival and
// the look-up's end. A switch of narration in between never leaves the hand off, and a short
// narration never opens it before the glide is over.
void Page16::openHand() {
  if (!arrived_ || tapped_) return;
  if (toldAloud_ || (lookedUp_ && (lookedUpQuiet_ || told_))) enable(object("handBtn"), true);
}

void Page16::plantF(const platform::Event& event) {
  if (tapped_) return;
  tapped_ = true;
  tapResponse(event.target, {.sound = {.name = "btn_punch"}, .ripple = true, .then = [this] {
                               AnimationRequest place{.seq = "place", .track = 0};
                               onceAtEventOrEnd(place, [this] { plantFeather(); });
                               place.onComplete = [this, planted = place.onComplete](
                                                      const AnimationPayload& payload) {
                                 planted(payload);
                                 handAway();
                               };
                               spine("hand")->animation(place);
                             }});
}

// At the "place" event: the feather goes into the hat, the duke stands and fidgets, the crowds
// burst out, and part 2 begins.
void Page16::plantFeather() {
  s.audiolist.play({.name = "plonk", .channel = 5});
  s.audiolist.play({.name = "applause", .channel = 6, .fadeIn = 500.0});
  SkeletonObject* duke = spine("duke");
  duke->setAttachment(AttachPair{"16_hand/featherZeko", "16_hand/zekofeather"});
  duke->animation({.seq = "loop1", .track = 0, .loop = true});
  animationChain({.skeleton = "duke",
                  .first = "lookBack",
                  .next = {"antics1", "antics2", "antics3"},
                  .track = 1});
  spine("crowdR")->animation(std::vector<AnimationRequest>{
      {.seq = "anticInR"}, {.seq = "anticsR", .loop = true, .setAni = "add"}});
  spine("crowdL")->animation(std::vector<AnimationRequest>{
      {.seq = "intoAnticL"}, {.seq = "anticL", .loop = true, .setAni = "add"}});
  control.partPlay();
}

// The bob stops with its return leg, so the hand leaves at the height it had; then it is gone
// from the screen and the registry.
void Page16::handAway() {
  s.animpresets.stop({.tag = "handBob"});
  tween({.obj = object("hand"),
         .time = 2,
         .x = screenWidth,
         .ease = "inQuad",
         .onComplete = [this](const platform::ObjectPtr& hand) {
           s.plist.spinetrigger().dispose(hand);
           hand->removeSelf();
           s.plist.clearEntry("hand");
         }});
}

}  // namespace book
