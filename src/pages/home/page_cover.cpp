/*
 * Runs the book's front page, which has two faces on one stage: the cover with its start button
 * and the discover face with four task boxes. create() builds the shared layers and one face;
 * setup() then plays the intro on the first run or goes straight to the face that gal.cover names.
 * A change of face pops the old art down, clears it at the next timer tick and pops the new art
 * up; the end of that pop sets settled_ and switches touch on. The handlers that turn the page or
 * the face ignore events until settled_ is set, and clear it as they start.
 */
#include "pages/home/page_cover.hpp"

#include <algorithm>
#include <vector>

#include "framework/bm.hpp"
#include "framework/fit_box.hpp"
#include "framework/hud_stages.hpp"
#include "framework/overlays.hpp"
#include "platform/display/snapshot.hpp"
#include "platform/render/linear_wipe.hpp"
#include "platform/render/renderer.hpp"

namespace book {

// One row of a pop table: the stage object to tween, how long its pop takes and how long it waits
// first. A row ends at delay + time, and that sum decides which row may carry the completion of
// the whole table.
struct PageCover::PopTime {
  std::string name;
  double time, delay;
};

namespace {

using PopTime = PageCover::PopTime;

const Components kPaper{0.96, 0.93, 0.84};
// The fade colour of the turn to page 1, given as 0 to 255 channels and divided down to the 0 to 1
// range.
const FadeColor kStoryBrown{90.0 / 255, 54.0 / 255, 25.0 / 255};
constexpr int kBurstFrames = 9;
// One tick more than there are burst frames: tick n shows frame n and hides frame n - 1, so it
// takes tick 10 to hide frame 9.
constexpr int kIntroTicks = 10;

FillKey paint(const Components& color) {
  FillKey fill;
  fill.value = color;
  return fill;
}

// The cover art pops up in part 1 and down in part 2.
const std::vector<PopTime> kCoverArtUp = {{"tree1", 0.5, 0},
                                          {"tree2", 0.6, 0.1},
                                          {"tree3", 0.5, 0.2},
                                          {"characters", 0.7, 0.2},
                                          {"title", 1, 0.5}};
// Here the characters end at 0.3 + 1 = 1.3 and the title at 0.5 + 1 = 1.5. The title has to stay
// the last to end, because its completion clears the whole cover layer.
const std::vector<PopTime> kCoverArtDown = {{"tree1", 0.5, 0},
                                            {"tree2", 0.6, 0.1},
                                            {"tree3", 0.5, 0.2},
                                            {"characters", 1, 0.3},
                                            {"title", 1, 0.5}};
// The boxes' snapshots pop down in part 1 and up in part 2.
const std::vector<PopTime> kBoxes = {
    {"interact", 0.8, 0.1}, {"fguide", 0.8, 0.1}, {"game", 0.5, 0.2}, {"12ways", 0.6, 0.3}};

// A full-screen rectangle in the cover's paper colour.
StageRecord paperScreen(const Device& d, const std::string& name) {
  StageRecord screen = fullScreenShade(d, name, 1);
  screen.fill = paint(kPaper);
  return screen;
}

// The guard strip along the bottom edge, and how far the team's names keep above it.
constexpr double kGuardHeight = 120;
constexpr double kTeamGap = 10;
// A text line's box, in font sizes (the fallback faces' ascent and descent).
constexpr double kLineHeight = 1.2;

// The credits are laid out upwards from this line, so a change to the strip's height moves them
// with it.
double guardTop(const Device& d) {
  return d.screenBottom - kGuardHeight;
}

// How far the writer's and the illustrator's names stand either side of the centre.
double teamSide(const Device& d) {
  return 400 * d.scale;
}

// How wide a line of the team may be: no wider than keeps it clear of the other column and of
// the screen's side.
double teamLineWidth(const Device& d) {
  // A line is centred on its column, so it may reach only as far as the nearer of the screen's
  // centre and its side. With a scale of 1 and the centre 1024 from the left edge, the column
  // stands 400 from the centre and 624 from the side: 2 * 400 - 20 = 780.
  const double side = teamSide(d);
  return 2 * std::min(side, d.screenCenterX - d.screenLeft - side) - 2 * kTeamGap;
}

// The setup list in its three builds: the backdrop, the logo (its file has no image-set
// suffix) and the rest.
StageList backdropRecords(const Device& d) {
  const double cx = d.screenCenterX, cy = d.screenCenterY;
  return {
      {.group = "bg"},
      paperScreen(d, "bg"),
      {.group = "orb", .gAlpha = 0},
      {.gen = "imageRect",
       .name = "orb_r",
       .x = cx + 512,
       .y = cy,
       .w = 1024,
       .h = 1536,
       .imgFile = "cover/orb_r"},
      {.gen = "imageRect",
       .name = "orb_l",
       .x = cx - 512,
       .y = cy,
       .w = 1024,
       .h = 1536,
       .imgFile = "cover/orb_l"},
      {.gen = "imageRect",
       .name = "flare",
       .x = cx,
       .y = cy,
       .w = d.screenWidth,
       .h = d.screenHeight,
       .imgFile = "shared/flare"},
  };
}

constexpr double kLogoRise = 100;

// The reveal screen is built after the backdrop and so covers it, while the logo stands on the
// screen. The group starts at alpha 0 and is shown by setup() on the first run alone.
StageList logoRecords(const Device& d) {
  const double cx = d.screenCenterX, cy = d.screenCenterY;
  return {
      {.group = "vt", .gAlpha = 0},
      paperScreen(d, "revealScreen"),
      {.gen = "imageRect",
       .name = "logo",
       .x = cx,
       .y = cy - kLogoRise,
       .w = 600,
       .h = 600,
       .imgFile = "cover/vt_logo_zeko"},
  };
}

StageList restRecords(const Device& d) {
  const double cx = d.screenCenterX, cy = d.screenCenterY;
  StageList list{{.group = "pop"}};
  // Counting down puts the larger frames in first and the smaller ones over them: frame 9 is 400 +
  // 720 = 1120 wide, frame 1 is 480. All start at alpha 0, and introTick() shows them one at a
  // time.
  for (int n = kBurstFrames; n >= 1; --n) {
    const double size = 400 + 80 * n;
    list.push_back({.gen = "imageRect",
                    .name = "pop_" + std::to_string(n),
                    .x = cx,
                    .y = cy - kLogoRise,
                    .w = size,
                    .h = size,
                    .alpha = 0,
                    .imgFile = "cover/pop_" + std::to_string(n)});
  }
  // Paper grain under the HUD's names for its own quarters.
  StageList texture =
      textureRecords(d, "texture", [](const std::string& base) { return "_" + base; });
  append(list, std::move(texture));
  StageList rest{
      {.group = "book", .gAlpha = 0},
      {.gen = "imageRect",
       .name = "guard",
       .x = cx,
       .y = d.screenBottom - kGuardHeight / 2,
       .w = d.screenWidth,
       .h = kGuardHeight,
       .imgFile = "cover/guard"},
  };
  append(list, std::move(rest));

  const double labelSize = d.screenSmall ? 80 : 60;
  const double nameSize = d.screenSmall ? 90 : 80;
  const double side = teamSide(d);
  // The two lines of each credit stand one above the other, clear of the guard strip.
  const double nameY = guardTop(d) - kTeamGap - nameSize * kLineHeight / 2;
  // Two stacked lines have centres half of each one's height apart. With sizes 80 and 60 the
  // name's centre is 120 + 10 + 48 = 178 above the screen's bottom, and the label's another (80 +
  // 60) * 1.2 / 2 = 84 higher, at 262.
  const double labelY = nameY - (nameSize + labelSize) * kLineHeight / 2;
  // Start and end are the same number, so each record takes the single line n of the "cover" text.
  auto line = [&](const std::string& name, int n, double x, double y, const char* font,
                  double size) -> StageRecord {
    return {.gen = "text",
            .name = name,
            .x = x,
            .y = y,
            .pageText = "cover",
            .textStart = n,
            .textEnd = n,
            .font = font,
            .fontSize = size};
  };
  StageList team{
      {.group = "team", .gAlpha = 0},
      line("written_txt", 6, cx - side, labelY, "Newzald-Bold", labelSize),
      line("pirrel_txt", 7, cx - side, nameY, "malonia", nameSize),
      line("illy_txt", 8, cx + side, labelY, "Newzald-Bold", labelSize),
      line("brugo_txt", 9, cx + side, nameY, "malonia", nameSize),
      {.group = "ruvo", .gScale = d.scale, .gAlpha = 0},
      {.gen = "imageRect",
       .name = "rays",
       .x = d.screenLeft + 200,
       .y = d.screenBottom - 200,
       .w = 400,
       .h = 400,
       .imgFile = "cover/rays"},
      {.gen = "imageRect",
       .name = "ruvo",
       .dispatch = std::string("overlays"),
       .x = d.screenLeft + 200,
       .y = d.screenBottom - 200,
       .w = 240,
       .h = 240,
       .imgFile = "cover/mibbet"},
  };
  append(list, std::move(team));
  return list;
}

StageList coverRecords(const Device& d) {
  const double cx = d.screenCenterX, cy = d.screenCenterY;
  // The name doubles as the picture's file name, and it is also the key that the pop tables use,
  // so renaming a piece means changing all three. The pieces start at alpha 0 and wait for their
  // pop.
  auto art = [](const char* name, double x, double y, double w, double h) -> StageRecord {
    return {.gen = "imageRect",
            .name = name,
            .x = x,
            .y = y,
            .w = w,
            .h = h,
            .alpha = 0,
            .imgFile = std::string("cover/") + name};
  };
  return {
      {.group = "cover"},
      art("tree1", cx - 640, cy + 60, 640, 1000),
      art("tree2", cx + 640, cy + 20, 600, 1080),
      art("tree3", cx + 260, cy + 140, 440, 760),
      art("characters", cx - 80, cy + 180, 860, 560),
      art("title", cx, d.screenTop + 330, 1200, 420),
      {.gen = "imageRect",
       .name = "start",
       .dispatch = std::string("gotoPage1"),
       .x = cx,
       .y = cy + 400,
       .w = 360,
       .h = 160,
       .imgFile = "cover/btn_start"},
  };
}

// Box i of the discover face: its centre.
struct BoxPlace {
  double x, y;
};
constexpr double kBoxSize = 440;
constexpr double kSnapSize = 560;

// What the outer boxes keep clear of the screen's sides.
constexpr double kBoxSideMargin = 40;

// Boxes 1 and 2 stand outside, 3 and 4 inside, in a row about the centre; on a screen too
// narrow for the row the four come closer together, so that the outer ones stay whole.
BoxPlace boxPlace(const Device& d, int i) {
  // The outer boxes want to stand 520 * 1.7 = 884 from the centre. On a screen 2048 wide there is
  // room for 1024 - 40 - 220 = 764, so spread is about 0.86: the outer boxes move in to 764 and
  // the inner ones from 312 to about 270. From a width of 2288 upwards spread stays at 1.
  const double outer = 520 * 1.7;
  const double room = d.screenWidth / 2 - kBoxSideMargin - kBoxSize / 2;
  const double spread = std::min(1.0, room / outer);
  // Odd boxes go to the left of the centre and even ones to the right, so 1 and 2 are the outer
  // pair and 3 and 4 the inner pair.
  const double dx = (i % 2 == 1 ? -1 : 1) * 520 * (i <= 2 ? 1.7 : 0.6) * spread;
  return {d.screenCenterX + dx, d.screenCenterY + 80};
}

// Needs at least four tasks, as the first four are indexed without a check. A task's name becomes
// the name of its snapshot, the tag of its button and, in gotoPages(), the page to go to. The
// names must also match kBoxes, which pops the snapshots down by name.
StageList discoverRecords(const Device& d, const std::vector<TaskRecord>& tasks) {
  const double cx = d.screenCenterX, cy = d.screenCenterY;
  StageList list{
      {.group = "navDiscover", .gAlpha = 0},
      {.gen = "text",
       .name = "discover_txt",
       .x = cx,
       .y = d.screenTop + 160,
       .pageText = "discover",
       .textStart = 5,
       .textEnd = 5,
       .font = "malonia",
       .fontSize = 110},
      {.group = "discover"},
      {.gen = "imageRect",
       .name = "discover_art",
       .x = cx,
       .y = cy,
       .w = 2048,
       .h = 1536,
       .imgFile = "discover/bg_discover"},
      {.group = "zekos"},
  };
  for (int i = 1; i <= 4; ++i) {
    const BoxPlace at = boxPlace(d, i);
    const std::string n = std::to_string(i);
    auto image = [&](const std::string& name, const std::string& file) -> StageRecord {
      return {.gen = "imageRect",
              .name = name,
              .x = at.x,
              .y = at.y,
              .w = kBoxSize,
              .h = kBoxSize,
              .imgFile = "discover/" + file};
    };
    // The sticker lies over the box's other pictures and stays hidden until showTasks() finds the
    // task complete.
    StageRecord sticker = image("zeko_" + n, "zeko_" + n);
    sticker.visible = false;
    list.push_back({.group = "zeko" + n, .gAlpha = 0});
    list.push_back(image("outer" + n, "outer" + n));
    list.push_back(image("inner" + n + "_1", "inner" + n + "_1"));
    list.push_back(image("inner" + n + "_2", "inner" + n + "_2"));
    list.push_back(sticker);
  }
  list.push_back({.group = "boxes"});
  for (int i = 1; i <= 4; ++i) {
    const BoxPlace at = boxPlace(d, i);
    const std::string& id = tasks[static_cast<std::size_t>(i - 1)].name;
    // The snapshot is empty at first: buildDiscover() moves the box's layer into it so that the
    // box pops as one object. It is 560 wide against the box's 440, which leaves 60 on each side
    // of the art. The button comes after it, so it lies on top, and it covers the box only.
    list.push_back(
        {.gen = "snap", .name = id, .x = at.x, .y = at.y, .w = kSnapSize, .h = kSnapSize});
    list.push_back({.gen = "button",
                    .name = "btn_" + id,
                    .tag = id,
                    .dispatch = std::string("gotoPages"),
                    .x = at.x,
                    .y = at.y,
                    .w = kBoxSize,
                    .h = kBoxSize,
                    .shape = "rect"});
  }
  return list;
}

// A named page fails at the get_if, which gives null for it. The upper bound is exclusive: with a
// pageNum of 24, pages 1 to 23 pass.
bool isStoryPage(const PageId& id, int pageNum) {
  const auto* number = std::get_if<int>(&id);
  return number && *number >= 1 && *number < pageNum;
}

}  // namespace

// The visit is made from s_, so s_ must be declared before it in the class; its root is null until
// create() sets it. The wipe filter is registered here, ahead of showTasks() naming it as an
// effect, and is skipped when there is no renderer.
PageCover::PageCover(const EngineServices& services) : s_(services), visit_(s_, nullptr) {
  showBM = false;
  if (s_.platform.renderer)
    s_.platform.renderer->filters().add(platform::kLinearWipeEffect, platform::linearWipeFilter());
}

// Ends the earlier visit before the state is reset, so that nothing of it runs on against the new
// stage. titleMusic_ is set once here, which gives each visit the title music on its first cover
// face and a plain pop sound on later ones.
void PageCover::create(const CreateArgs& args) {
  visit_.endVisit();
  s_.gal.pageCur = std::string("cover");
  part = {[this] { coverFace(); }, [this] { discoverFace(); }};
  titleMusic_ = true;
  settled_ = false;
  pageGroup_ = args.pageGroup;
  visit_.group.clear();
  visit_.root = pageGroup_;

  visit_.buildStage(backdropRecords(s_.device));
  // This list goes to createObj directly in order to pass the empty suffix. It fills the same
  // group map under the same page group, so the layer "vt" and the object "logo" are found through
  // the visit like the others. Its place between the other two builds is also its place in the
  // drawing order.
  s_.plist.createObj({.list = logoRecords(s_.device),
                      .group = visit_.group,
                      .pageGroup = pageGroup_,
                      .suffix = ""});
  visit_.buildStage(restRecords(s_.device));
  for (const char* line : {"written_txt", "pirrel_txt", "illy_txt", "brugo_txt"})
    if (auto text = visit_.object(line)) fitBox(*text, teamLineWidth(s_.device));

  s_.platform.runtime.events.dispatch(
      {"bookMark", nullptr, BookmarkParams{.tAlpha = 0, .showBM = 0, .showVol = 0}});
  // Only the face about to be shown is built; the other one is built when togglePg() or
  // buildCover() first needs it.
  build(s_.gal.cover ? "cover" : "discover");

  visit_.listen("togglePg", this, &PageCover::togglePg);
  visit_.listen("gotoPage1", this, &PageCover::gotoPage1);
  visit_.listen("gotoPages", this, &PageCover::gotoPages);
  visit_.listen("overlays", this, &PageCover::overlays);
}

// Touch stays off until a face has settled. On the first run the logo layer is shown and intro()
// leads to the cover face by itself; otherwise the backdrop layers, built at alpha 0, are shown at
// once.
void PageCover::setup() {
  s_.audiolist.create({.list = "p_cover"});
  touch(false);
  if (s_.gal.firstRun) {
    visit_.layer("vt")->alpha = 1;
    s_.gal.firstRun = false;
    intro();
    return;
  }
  visit_.layer("orb")->alpha = 1;
  visit_.layer("book")->alpha = 1;
  if (s_.gal.cover) {
    coverFace();
  } else {
    hud({.enable = false, .alpha = 1, .fade = {"bm", "volNav"}});
    discoverFace();
  }
}

// Clearing settled_ makes the guarded handlers refuse an event that still arrives after the visit
// has ended.
void PageCover::dispose() {
  visit_.endVisit();
  settled_ = false;
}

// The logo stands on the reveal screen, bursts in nine frames and drops away; the backdrop
// rises into place under the lifting screen.
void PageCover::intro() {
  auto orb = visit_.layer("orb"), book = visit_.layer("book");
  // The resting heights are kept in members because introTick() needs them later, after both
  // layers have been lowered by 300.
  orbY_ = orb->y;
  bookY_ = book->y;
  orb->y += 300;
  book->y += 300;
  orb->alpha = 1;
  play("in");
  visit_.after("intro", 700, [this] {
    visit_.every("introTicks", 50, kIntroTicks, [this](int tick) { introTick(tick); });
  });
}

// Tick 1 swaps the logo for frame 1, ticks 2 to 9 each swap one frame for the next, and tick 10
// only hides frame 9. The screen starts to lift on tick 9, while the last frame is still up.
void PageCover::introTick(int n) {
  if (n == 1) {
    if (auto logo = visit_.object("logo")) logo->isVisible = false;
    play("bubpop");
  }
  if (n >= 2 && n - 1 <= kBurstFrames)
    if (auto frame = visit_.object("pop_" + std::to_string(n - 1))) frame->alpha = 0;
  if (n <= kBurstFrames)
    if (auto frame = visit_.object("pop_" + std::to_string(n))) frame->alpha = 1;
  if (n != kBurstFrames) return;
  visit_.tween({.obj = visit_.object("revealScreen"), .time = 1, .alpha = 0});
  visit_.tween({.obj = visit_.layer("orb"), .time = 1, .y = orbY_, .ease = "outQuad"});
  // The book fades and rises in two tweens under tags of their own, because the fade takes half as
  // long as the rise.
  visit_.tween({.obj = visit_.layer("book"), .tag = "bookFade", .time = 0.5, .alpha = 1});
  visit_.tween(
      {.obj = visit_.layer("book"), .tag = "bookRise", .time = 1, .y = bookY_, .ease = "outQuad"});
  visit_.after("away", 400, [this] { play("away"); });
  auto logo = visit_.object("logo");
  if (!logo) return;
  // The end of this tween starts the first cover face. The logo's entry is cleared before the
  // object removes itself, so that later lookups do not find a removed object.
  visit_.tween({.obj = logo,
                .time = 0.5,
                .y = s_.device.screenHeight + logo->height(),
                .alpha = 0,
                .ease = "inExpo",
                .onComplete = [this](const platform::ObjectPtr& done) {
                  s_.plist.clearEntry("logo");
                  done->removeSelf();
                  coverFace();
                }});
}

// Shows the cover in two steps. What can fade does so at once, the discover heading first and then
// the credits; the art waits in buildCover() until the boxes have popped down. With no discover
// layer there are no boxes to wait for, and buildCover() runs directly.
void PageCover::coverFace() {
  settled_ = false;
  s_.gal.cover = true;
  hud({.enable = false, .alpha = 1, .fade = {"bm", "volNav"}, .label = "more"});
  if (auto nav = visit_.layer("navDiscover")) {
    visit_.tween(
        {.obj = nav, .time = 1, .alpha = 0, .onComplete = [this](const platform::ObjectPtr&) {
           visit_.tween({.obj = visit_.layer("team"), .time = 1, .alpha = 1});
         }});
  } else {
    visit_.tween({.obj = visit_.layer("team"), .time = 1, .alpha = 1});
  }
  s_.gal.isTextOn = true;
  s_.gal.isVoOn = true;
  if (!visit_.layer("discover")) {
    buildCover();
    return;
  }
  popAway(kBoxes, "12ways", "buildCover", [this] { buildCover(); });
}

void PageCover::buildCover() {
  // The layers "navDiscover" and "zekos" are left standing here: the heading may still be fading
  // out. togglePg() removes them before it builds the next discover face.
  if (visit_.layer("discover")) {
    for (const auto& task : s_.gal.zekoTasks) s_.plist.clearEntry(task.name);
    // The snapshots hold the box layers; the box targets go with them.
    for (const char* key : {"boxes", "zeko1", "zeko2", "zeko3", "zeko4", "discover"})
      visit_.removeLayer(key);
  }
  // When togglePg() leads here it has already built the cover, and a second build would double the
  // art.
  if (!visit_.layer("cover")) build("cover");
  s_.plist.enable(visit_.object("start"), false);
  // The cover was built after these layers and would lie over them. Each call puts its layer on
  // top of the one before, so "ruvo" ends up in front.
  for (const char* key : {"book", "team", "ruvo"}) visit_.layer(key)->toFront();
  // The title ends last, at 0.5 + 1 = 1.5 against 0.9 at most for the rest, so its completion is
  // the point where all the art stands and touch can be switched on.
  popAll("popUp", kCoverArtUp, "title", [this] {
    hud({.enable = true});
    touch(true);
    settled_ = true;
  });
  if (titleMusic_) {
    titleMusic_ = false;
    s_.audiolist.play({.sync = {{.name = "harp", .channel = 3},
                                {.name = "tui", .channel = 4, .loop = true},
                                {.name = "popUp", .volume = 0.9}}});
    // The looping sound on channel 4 has no end of its own; the end of the title voice fades it
    // out.
    s_.audiolist.play({.name = "title1", .onComplete = [this] {
                         s_.audiolist.fadeOut({.time = 4000, .channel = 4});
                       }});
  } else {
    play("popUp", 0.5);
  }
}

// The counterpart of coverFace(). Its layers must already be built, since it reaches for "zekos"
// and "navDiscover" without a check. The box layers and the art are gathered under "zekos", so one
// shift of 50 moves them all.
void PageCover::discoverFace() {
  settled_ = false;
  s_.gal.cover = false;
  auto zekos = visit_.layer("zekos");
  for (const char* key : {"zeko1", "zeko2", "zeko3", "zeko4", "discover"})
    if (auto box = visit_.layer(key)) zekos->insert(box);
  zekos->y = 50;
  for (const char* key : {"navDiscover", "ruvo"}) visit_.layer(key)->toFront();

  const bool fromStory = std::holds_alternative<int>(s_.gal.pageLast);
  hud({.label = fromStory ? "back" : "cover"});
  hud({.enable = false, .dispatch = "togglePg"});
  visit_.tween({.obj = visit_.layer("team"),
                .time = 1,
                .alpha = 0,
                .onComplete = [this](const platform::ObjectPtr&) {
                  visit_.tween({.obj = visit_.layer("navDiscover"), .time = 1, .alpha = 1});
                }});
  if (!visit_.layer("cover")) {
    buildDiscover();
    return;
  }
  popAway(kCoverArtDown, "title", "buildDiscover", [this] { buildDiscover(); });
}

// Also runs when the visit opens on this face and there is no cover to remove. Filling the boxes
// comes first, since the stickers and wipes must be set before each box goes into its snapshot and
// is drawn there.
void PageCover::buildDiscover() {
  visit_.removeLayer("cover");
  showTasks();
  for (int i = 1; i <= 4; ++i) {
    const std::string& id = s_.gal.zekoTasks[static_cast<std::size_t>(i - 1)].name;
    auto box = visit_.layer("zeko" + std::to_string(i));
    auto snap = std::dynamic_pointer_cast<platform::Snapshot>(visit_.object(id));
    if (!box || !snap) continue;
    box->alpha = 1;
    snap->alpha = 0;
    // The pictures of a box stand at screen positions, while a snapshot counts from its own
    // centre. With the snapshot at x 1788, the layer moves to -1788 and a picture at 1788 lands on
    // 0, the middle.
    box->x -= snap->x;
    box->y -= snap->y;
    snap->insert(box);
    snap->invalidate();
    const PopTime& times = kBoxes[static_cast<std::size_t>(i - 1)];
    // Only the fourth box carries the completion. It ends at 0.3 + 0.6 = 0.9, no earlier than the
    // others, which end at 0.9, 0.9 and 0.7. The discover overlay then opens once, as its flag is
    // cleared before the call.
    pop("popUp", id, times.time, times.delay,
        i == 4 ? std::function<void()>([this] {
          hud({.enable = true});
          if (s_.gal.discover) {
            s_.gal.discover = false;
            s_.overlays.show(overlayPath("discover"), overlayRequest("discover"));
          }
          touch(true);
          settled_ = true;
        })
               : std::function<void()>());
  }
  // The art shrinks less than the device's scale does: a scale of 0.5 gives 1 - 0.4 * 0.5 = 0.8,
  // and a scale of 1 leaves it at full size.
  const double scale = 1 - 0.4 * (1 - s_.device.scale);
  if (auto discover = visit_.layer("discover")) discover->xScale = discover->yScale = scale;
  for (const char* key : {"book", "navDiscover", "ruvo"}) visit_.layer(key)->toFront();
  visit_.tween({.obj = visit_.layer("navDiscover"), .time = 1, .alpha = 1});
  play("popUp", 0.5);
}

// Each box shows how far its task has come; a task seen complete for the first time
// celebrates at its box half a second into the face.
void PageCover::showTasks() {
  for (std::size_t i = 0; i < s_.gal.zekoTasks.size() && i < 4; ++i) {
    TaskRecord& task = s_.gal.zekoTasks[i];
    const std::string n = std::to_string(i + 1);
    if (task.current == task.total) {
      if (!task.done) {
        // Marked as done before the timer runs, so another showing of the face does not celebrate
        // again; the sticker is shown every time. The timer keeps the name and looks the snapshot
        // up afresh, because the face may have been cleared in the meantime.
        task.done = true;
        const std::string id = task.name;
        visit_.after("celebrate_" + id, 500, [this, id] {
          s_.audiolist.play({.sync = {{.name = "chimes", .volume = 0.5}, {.name = "zeko"}}});
          auto snap = visit_.object(id);
          if (!snap) return;
          const platform::Point centre = snap->parent()
                                             ? snap->parent()->localToContent({snap->x, snap->y})
                                             : platform::Point{snap->x, snap->y};
          s_.particles1.sparkles({.x = centre.x, .y = centre.y, .image = "images/shared/star.png"});
        });
      }
      if (auto sticker = visit_.object("zeko_" + n)) sticker->isVisible = true;
    } else if (auto fill = visit_.object("inner" + n + "_2")) {
      fill->effect = platform::kLinearWipeEffect;
      // The cast keeps the fraction: 3 of 4 gives 0.75, where whole-number division would give 0.
      fill->effectParams = {{"directionX", 0},
                            {"directionY", -1},
                            {"smoothness", 0.001},
                            {"progress", static_cast<double>(task.current) / task.total}};
    }
  }
}

// Which way to go follows from gal.cover, still the face on show at this point. From the cover it
// leads to the discover face; from there it leads back to the story page the reader came from or,
// without one, to the cover.
void PageCover::togglePg(const platform::Event&) {
  if (!settled_) return;
  settled_ = false;
  hud({.enable = false});
  s_.control.tran(TurnFlag::Black);
  if (s_.gal.cover) {
    // What the last discover face of this visit left behind, faded out.
    for (const char* key : {"navDiscover", "zekos"}) visit_.removeLayer(key);
    // Built before the call, because discoverFace() uses the new layers straight away and only
    // then pops the cover's art down.
    build("discover");
    discoverFace();
    return;
  }
  hud({.nilDispatch = true});
  if (isStoryPage(s_.gal.pageLast, s_.gal.pageNum)) {
    leaveFor(s_.gal.pageLast);
    return;
  }
  build("cover");
  coverFace();
}

void PageCover::gotoPage1(const platform::Event&) {
  if (!settled_) return;
  settled_ = false;
  play("btn_box", 0.5);
  touch(false);
  s_.control.tran(TurnFlag::Black, {.fadeClr = kStoryBrown});
  pop("popTap", "title", 0.5, 0, [this] { leaveFor(1); });
}

// The tag set on the button in discoverRecords() names both the snapshot to pop and the page to
// open. An event without a target or a tag is dropped before settled_ is cleared, so the face
// stays usable.
void PageCover::gotoPages(const platform::Event& event) {
  if (!settled_ || !event.target) return;
  const auto& tag = fields(*event.target).tag;
  if (!tag) return;
  settled_ = false;
  const std::string id = tag->text();
  play("btn_box", 0.5);
  s_.control.tran(TurnFlag::Black);
  hud({.enable = false});
  touch(false);
  pop("popTap", id, 0.5, 0,
      [this, id] { visit_.after("gotoPages", 250, [this, id] { leaveFor(std::string(id)); }); });
}

// A turn the page machine refuses (a page without a module) leaves the face as it was before
// the tap: touch, ribbon and the next turn's effect.
void PageCover::leaveFor(const PageId& page) {
  if (s_.control.changePage(page)) return;
  s_.control.tran(TurnFlag::Dissolve);
  touch(true);
  hud({.enable = true});
  settled_ = true;
}

// "vantle" and "ruvo" lead through the parental gate; any other name is an overlay's own.
void PageCover::overlays(const platform::Event& event) {
  const std::string name = event.target ? event.target->name : "";
  const bool gated = name == "vantle" || name == "ruvo";
  OverlayParams params;
  if (gated) params.page = name;
  if (name == "ruvo") play("btn_select");
  touch(false);
  // A face still building switches touch on itself when it settles.
  visit_.after("overlaysTouch", 400, [this] {
    // The overlay opens at 200 ms and touch returns at 400 ms, so a second tap cannot reach the
    // page before the overlay is asked for.
    if (settled_) touch(true);
  });
  const std::string overlay = gated ? "pgate" : name;
  visit_.after("overlays", 200, [this, overlay, params] {
    s_.overlays.show(overlayPath(overlay), overlayRequest(overlay, params));
  });
}

// Any name but "cover" builds the discover face.
void PageCover::build(const std::string& list) {
  const StageList records =
      list == "cover" ? coverRecords(s_.device) : discoverRecords(s_.device, s_.gal.zekoTasks);
  visit_.buildStage(records, list);
}

void PageCover::hud(const HudRequest& request) {
  s_.control.adaptBM(request);
}

void PageCover::touch(bool on) {
  s_.plist.enable(pageGroup_, on);
}

void PageCover::play(const std::string& sound, double volume) {
  s_.audiolist.play({.name = sound, .volume = volume});
}

// Tweens one object with a named preset. An empty function leaves the request without a
// completion, which is how popAll() gives the callback to a single row.
void PageCover::pop(const std::string& preset, const std::string& name, double time, double delay,
                    std::function<void()> onComplete) {
  TweenRequest request{
      .obj = visit_.object(name), .presetName = preset, .time = time, .delay = delay};
  if (onComplete)
    request.onComplete = [onComplete = std::move(onComplete)](const platform::ObjectPtr&) {
      onComplete();
    };
  visit_.tween(std::move(request));
}

// The callback runs only if `last` is the name of a row in the table, and it runs at the end of
// that row, whatever the others are doing. So `last` has to be the row with the largest delay +
// time.
void PageCover::popAll(const std::string& preset, const std::vector<PopTime>& table,
                       const std::string& last, std::function<void()> then) {
  for (const auto& entry : table)
    pop(preset, entry.name, entry.time, entry.delay,
        entry.name == last ? then : std::function<void()>());
}

// The old face's art pops down; the end of the pop of `last` hides it for good and builds
// the next face at the next timer tick.
void PageCover::popAway(const std::vector<PopTime>& table, const std::string& last,
                        const std::string& key, std::function<void()> build) {
  popAll("popDown", table, last, [this, last, key, build] {
    if (auto object = visit_.object(last)) object->alpha = 0;
    nextTick(key, build);
  });
  play("popDown", 0.5);
}

// A delay of 0 lets the pop's completion return first. The next step removes the layer holding the
// very object whose tween is reporting its end.
void PageCover::nextTick(const std::string& key, std::function<void()> next) {
  visit_.after(key, 0, std::move(next));
}

}  // namespace book
