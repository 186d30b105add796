// Page 18. Sections: the stage lists; setup and the parts; the room and its blinks.
#include "pages/story/page_18.hpp"

#include "framework/object_fields.hpp"
#include "pages/story/shade_pair.hpp"

namespace book {

namespace {

// The same three numbers as the fill of bg1 in closeUp, so the cover that hides the change to the
// room has the colour of the close-up's ground. Change the two together.
const Components kCream = {0.984, 0.957, 0.882};
const std::vector<std::string> kCalls = {"flute8", "female3", "chirp1", "chirp4",
                                         "cry1",   "cry4",    "cry5",   "cry8"};
// part1 starts the looping calls on this channel and leave stops them by it. It stays clear of 3
// and 4, which part1 gives to the cage's squeak and the ticking, so each sound can be ended
// without touching the others.
constexpr int kCallsChannel = 5;

}  // namespace

// ---- The stage lists -----------------------------------------------------------------------

// The close-up: the bird on page 19's perch, hung from the top edge, behind bars tiled across
// the screen on a cream ground.
StageList Page18::closeUp() {
  const double w = screenWidth, h = screenHeight, cx = screenCenterX, cy = screenCenterY;
  StageList list;
  append(list, {{.gen = "rect",
                 .name = "bg1",
                 .group = "bg1",
                 .x = cx,
                 .y = cy,
                 .w = w,
                 .h = h,
                 .fill = {0.984, 0.957, 0.882}}});
  // A shadow along the bottom edge.
  append(list, shadePair({.name = "stressL2",
                          .group = "shad1",
                          .y = 1386,
                          .h = 300,
                          .fill = {0.255, 0.149, 0.027},
                          .gAnchor = {0.5, 1},
                          .gX = cx,
                          .gY = h,
                          .gW = w,
                          .gH = 300,
                          .gAlpha = 0.1},
                         "stressR2"));
  // The perch hangs from the top edge on its chains; scaled by 1.4 about its top centre, it
  // carries the bird's feet at y 1070.
  StageRecord chainBack = imageRecord("chain_bk", "pg19/chain_bk", 1024, 380, 24, 760);
  // The group settings go on the first record alone: the perch and chain_fnt name no group and so
  // join this layer. Anchoring its top centre to y 0 makes the later scaling in build stretch the
  // perch downwards while the chains stay attached to the screen's top edge.
  chainBack.group = "perch";
  chainBack.gAnchor = {0.5, 0};
  chainBack.gX = cx;
  chainBack.gY = 0;
  append(list, {
                   {.group = "newFrame"},
                   chainBack,
                   imageRecord("perch", "pg19/perch", 1024, 774, 520, 40),
                   imageRecord("chain_fnt", "pg19/chain_fnt", 1024, 380, 24, 760),
                   {.gen = "spine",
                    .name = "zeko1",
                    .group = "zeko",
                    .x = cx + 40,
                    .y = 1070,
                    .scale = 0.9,
                    .data = "18_zeko",
                    .suffix = "@half",
                    .scheme = "page18",
                    .pose = "loop1"},
                   // Gives the bars' layer the size of the screen.
                   {.gen = "rect",
                    .name = "git",
                    .group = "bars",
                    .x = cx,
                    .y = cy,
                    .w = w,
                    .h = h,
                    .alpha = 0,
                    .fill = {0, 0, 0}},
               });
  // The text record is taken out of the list call so that its stroke can be set to white before it
  // is added.
  StageRecord text = textLayer(1);
  text.stroke = StrokeKey{1, 1, 1};
  list.push_back(text);
  // partPlay runs the parts in the order build queued them. setup's call has used up part1, so a
  // tap here goes on to part2.
  list.push_back(fullScreenButton(
      "zekoBtn",
      [this](const TapRecord& tap) {
        tapResponse(tap.target, {.sound = {.name = "btn_soft1", .volume = 0.4},
                                 .then = [this] { control.partPlay(); }});
      },
      "btn1"));
  list.push_back(coverLayer("cover", kCream));
  return list;
}

// The room: a papered wall with a window under wide frames, a carpet, the onlookers'
// silhouettes at both sides with an eyelid over each one's eyes, four figures in front, a
// beam of sunlight, and the cage round the place where the bird now sits small.
StageList Page18::room() {
  const double w = screenWidth, h = screenHeight, cx = screenCenterX, cy = screenCenterY;
  // An eyelid starts at alpha 0, which means an open eye; blink shows it for a moment. The names
  // lids1 to lids7 are rebuilt from the number in blink, so the numbers used below must run from 1
  // to kLids without a gap. A lid names no group and lands in the layer of the silhouettes listed
  // before it.
  auto lid = [](int n, double x, double y) -> StageRecord {
    return {.gen = "rect",
            .name = "lids" + std::to_string(n),
            .x = x,
            .y = y,
            .w = 90,
            .h = 30,
            .alpha = 0,
            .fill = {0.231, 0.157, 0.059}};
  };
  // The middle frame takes up the change in width and the two side frames share the rest. With w
  // 2048 and scale 1 it is 264 + 200 = 464 wide, which leaves (2048 - 464) / 2 = 792 for each
  // side, and 792 + 464 + 792 fills the screen.
  const double frameMid = (w - 1784) * scale + 200;
  StageList list;
  // The empty paper layer holds a place between the wall and the frames; buildRoom tiles the
  // wallpaper into it later, and the strips then lie under the window and the frames. frame_r has
  // a negative width because it is the image of frame_l mirrored.
  append(list, {
                   {.gen = "imageRect",
                    .name = "bg2",
                    .group = "wall",
                    .x = cx,
                    .y = cy,
                    .w = w,
                    .h = h,
                    .imgFile = img("bg")},
                   {.group = "paper"},
                   {.gen = "imageRect",
                    .name = "window",
                    .group = "frames",
                    .x = cx,
                    .y = 560,
                    .w = 760,
                    .h = 820,
                    .imgFile = img("window")},
                   {.gen = "imageRect",
                    .name = "frame_mid",
                    .x = cx,
                    .y = 60,
                    .w = frameMid,
                    .h = 120,
                    .imgFile = img("frame_mid")},
                   {.gen = "imageRect",
                    .name = "frame_r",
                    .x = w,
                    .y = 60,
                    .w = -(w - frameMid) / 2,
                    .h = 120,
                    .anchor = {1, 0.5},
                    .imgFile = img("frame")},
                   {.gen = "imageRect",
                    .name = "frame_l",
                    .x = 0,
                    .y = 60,
                    .w = (w - frameMid) / 2,
                    .h = 120,
                    .anchor = {0, 0.5},
                    .imgFile = img("frame")},
                   {.gen = "imageRect",
                    .name = "carpet",
                    .group = "ground",
                    .x = 1024,
                    .y = 1336,
                    .w = 2048,
                    .h = 400,
                    .imgFile = img("carpet"),
                    .gX = cx,
                    .gW = w},
               });
  append(list, shadePair({.name = "stressL",
                          .group = "shad2",
                          .y = 1180,
                          .h = 160,
                          .fill = {0.255, 0.149, 0.027},
                          .gX = cx,
                          .gW = w,
                          .gAlpha = 0.2},
                         "stressR"));
  // Each crowd layer is anchored by its outer side to the screen edge, so the crowds keep to the
  // edges on a screen of another width. The lids sit in the same layers to move along with the
  // faces, and come after the silhouettes to be drawn over them.
  append(list,
         {
             // The onlookers at the left edge, an eyelid over each one's eyes.
             {.gen = "imageRect",
              .name = "shadpeeps_l2",
              .group = "crowdL",
              .x = 420,
              .y = 820,
              .w = 560,
              .h = 1000,
              .imgFile = img("shadpeeps_l2"),
              .gAnchor = {0, 0.5},
              .gX = 0},
             image("shadpeeps_l1", 240, 900, 480, 1080),
             lid(4, 560, 430),
             lid(3, 380, 470),
             lid(2, 200, 520),
             lid(1, 90, 560),
             // The onlookers at the right edge.
             {.gen = "imageRect",
              .name = "shadpeeps_r3",
              .group = "crowdR",
              .x = 1560,
              .y = 800,
              .w = 480,
              .h = 980,
              .imgFile = img("shadpeeps_r3"),
              .gAnchor = {1, 0.5},
              .gX = w},
             image("shadpeeps_r2", 1720, 860, 480, 1040),
             image("shadpeeps_r1", 1880, 920, 420, 1100),
             lid(7, 1560, 420),
             lid(6, 1720, 480),
             lid(5, 1900, 540),
             // The four figures stand on the carpet.
             {.gen = "spine",
              .name = "R_man",
              .group = "foreCrowd",
              .x = w - 360,
              .y = 1500,
              .data = "18_rman"},
             {.gen = "spine", .name = "R_woman", .x = w - 620, .y = 1520, .data = "18_rwoman"},
             {.gen = "spine", .name = "L_man", .x = 360, .y = 1500, .data = "18_lman"},
             {.gen = "spine", .name = "L_woman", .x = 620, .y = 1520, .data = "18_lwoman"},
             {.gen = "imageRect",
              .name = "sunshine",
              .group = "sunshine",
              .x = cx + 160,
              .y = 700,
              .w = 1200,
              .h = 1400,
              .alpha = 0.2,
              .mode = "add",
              .imgFile = img("sunshine")},
             // The cage round the bird's small place at (screenCenterX, screenCenterY - 90).
             {.gen = "imageRect",
              .name = "perch2",
              .group = "cage",
              .x = 1024,
              .y = cy - 86,
              .w = 150,
              .h = 14,
              .imgFile = img("perch"),
              .gX = cx},
             {.gen = "imageRect",
              .name = "cageshad",
              .x = 1024,
              .y = cy + 220,
              .w = 420,
              .h = 90,
              .alpha = 0.8,
              .imgFile = img("cageshad")},
             image("cage", 1024, cy - 160, 340, 520),
             textLayer(2),
             fullScreenButton(
                 "nextPage",
                 [this](const TapRecord& tap) {
                   // turnOnce leaves the page directly; no third part is queued behind the room.
                   tapResponse(tap.target,
                               {.sound = {.name = "btn_soft1"}, .then = [this] { turnOnce(); }});
                 },
                 "btn2"),
         });
  return list;
}

// Both lists are declared at the start, but build makes just the close-up. The room waits under
// its name until buildRoom asks for it behind the cover.
void Page18::declareStages() {
  stages["part1"] = closeUp();
  stages["part2"] = room();
}

void Page18::build() {
  // Waits from an earlier build are dropped. The zeros are never used as waits, since buildRoom
  // draws a value for each lid before its first blink.
  lidWaits_.fill(0);
  declareStages();
  buildStage("part1");
  // The text goes up first and the cover after it, so the cover ends on top and can hide the text
  // as well during the swap.
  layer("text1")->toFront();
  layer("cover")->toFront();
  // This has to follow buildStage: the bars layer must exist, and it has its screen size from the
  // invisible rectangle git.
  s.tiles.wPaper({.group = layer("bars"),
                  .obj = "images/pg18/bars.png",
                  .w = 302,
                  .h = screenHeight,
                  .xGap = 282});
  auto perch = layer("perch");
  // The bird has a layer of its own and does not grow with the perch, so its y is matched to the
  // scaled perch by hand. The perch's centre moves from 774 to 774 * 1.4 = 1083.6 and its top from
  // 754 to 1055.6, which puts the feet at 1070 just inside the bar. A new factor or perch height
  // needs a new y for the bird.
  perch->xScale = perch->yScale = 1.4;

  // The order here is the order of play: setup's partPlay runs the first entry, and the tap on
  // zekoBtn the second.
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

// ---- Setup and the parts --------------------------------------------------------------------

void Page18::setup() {
  s.audiolist.create({.list = "p_18"});
  // The button is off before part1 begins and is handed to narrate there as its target, so a tap
  // cannot skip to the room at the very start.
  enable(object("zekoBtn"), false);
  control.partPlay();
}

void Page18::leave() {
  // The swap to the room stops nothing and buildRoom fades channel 3 alone, so the calls begun in
  // part1 still sound there. This is where they end.
  s.audiolist.stopList(kCallsChannel);
}

void Page18::part1() {
  idleLoop({.birds = {"zeko1"}});
  // build has already placed the text below the cover; raising it here would upset that order.
  textIn({.part = 1, .raise = false});
  narrate({.target = object("zekoBtn")});
  s.audiolist.play({.channel = kCallsChannel, .volume = 1, .loop = true, .random = kCalls});
  s.audiolist.play({.loop = true,
                    .sync = {{.name = "squeakcage", .channel = 3, .volume = 0.2},
                             {.name = "ticking", .channel = 4, .volume = 0.5}}});
}

// The bird stays through the swap; part 1 started no timer of its own, so nothing is stopped.
void Page18::part2() {
  // Keeping the zeko layer carries the same bird object into the room, where buildRoom looks it up
  // as zeko1 and resizes it. Without it in the list that lookup would have no bird to work on.
  stageSwap({.cover = "cover",
             .time = 0.5,
             .inTag = "cover",
             .outTag = "cover",
             .keep = {"zeko"},
             .stopEverything = false,
             .nextList = [this] { buildRoom(); }});
}

// ---- The room and its blinks ----------------------------------------------------------------

void Page18::buildRoom() {
  // The new layers come in above the kept bird. It is raised over the room first, and the cage,
  // the text and the cover follow in that order, so that the bird sits behind the cage's bars and
  // the cover still hides everything being arranged.
  buildStage("part2");
  layer("zeko")->toFront();
  auto bird = object("zeko1");
  // The bird shrinks from 0.9 to 0.2 and its feet go to 90 above the centre. perch2 is 14 high
  // with its middle 86 above the centre, so it spans 93 to 79 above it and the feet rest within
  // its upper part.
  bird->xScale = bird->yScale = 0.2;
  bird->x = screenCenterX;
  bird->y = screenCenterY - 90;
  for (const char* key : {"cage", "text2", "cover"}) layer(key)->toFront();

  s.tiles.wPaper(
      {.group = layer("paper"), .obj = "images/pg18/wpaper.png", .w = 68, .h = 2002, .xGap = 150});
  for (int lid = 1; lid <= kLids; ++lid) {
    // The wait must be stored before blink is called, because blink reads it at once. Lids count
    // from 1 and the array from 0. Separate random waits keep the onlookers from blinking in step.
    lidWaits_[lid - 1] = s.platform.runtime.random.between(2000, 5000);
    blink(lid);
  }
  for (const auto& [figure, loop] : {std::pair{"R_man", "rman_loop"},
                                     {"L_man", "lman_loop"},
                                     {"R_woman", "rwoman_loop"},
                                     {"L_woman", "lwoman_loop"}})
    spine(figure)->animation({.seq = loop, .track = 0, .loop = true});
  idleLoop({.birds = {"zeko1"}});

  // Channel 3 carries the squeak of the cage, which belongs to the close-up. The ticking on 4 is
  // left to run on into the room.
  s.platform.audio->fadeOut(3, 1000);
  s.audiolist.play(
      {.loop = true,
       .sync = {{.name = "squeakfloor", .volume = 0.2}, {.name = "lordsnladies", .volume = 0.5}}});
  textIn({.part = 2, .raise = false});
  // Switched off before narrate receives it as its target, so that the page cannot be turned the
  // moment the room appears.
  enable(object("nextPage"), false);
  narrate({.target = object("nextPage"), .waitOff = 2000, .key = "next"});
}

// Each onlooker closes its eyes for 300 ms after its wait, and draws the next wait.
void Page18::blink(int lid) {
  // The lid's number is part of both timer names, so seven pairs of timers can run side by side
  // without one replacing another.
  const std::string n = std::to_string(lid);
  after("lid" + n, lidWaits_[lid - 1], [this, lid, n] {
    object("lids" + n)->alpha = 1;
    // The next wait is drawn while the eye is shut and counts from its opening. With waits of 3200
    // and then 2400, the lid shows at 3200, goes at 3500 and shows again at 5900. Each blink call
    // returns once its timer is set, so the endless cycle does not nest.
    lidWaits_[lid - 1] = s.platform.runtime.random.between(2000, 5000);
    after("open" + n, 300, [this, lid, n] {
      object("lids" + n)->alpha = 0;
      blink(lid);
    });
  });
}

}  // namespace book
