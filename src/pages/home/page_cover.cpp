#include "pages/home/page_cover.hpp"

#include <vector>

#include "framework/bm.hpp"
#include "framework/hud_stages.hpp"
#include "framework/overlays.hpp"
#include "platform/display/snapshot.hpp"
#include "platform/render/linear_wipe.hpp"
#include "platform/render/renderer.hpp"

namespace book {

struct PageCover::PopTime {
  std::string name;
  double time, delay;
};

namespace {

using PopTime = PageCover::PopTime;

const Components kPaper{0.96, 0.93, 0.84};
const FadeColor kStoryBrown{90.0 / 255, 54.0 / 255, 25.0 / 255};
constexpr int kBurstFrames = 9;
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
  list.insert(list.end(), texture.begin(), texture.end());
  StageList rest{
      {.group = "book", .gAlpha = 0},
      {.gen = "imageRect",
       .name = "guard",
       .x = cx,
       .y = d.screenBottom - 60,
       .w = d.screenWidth,
       .h = 120,
       .imgFile = "cover/guard"},
  };
  list.insert(list.end(), rest.begin(), rest.end());

  const double labelSize = d.screenSmall ? 80 : 60;
  const double nameSize = d.screenSmall ? 90 : 80;
  const double side = 400 * d.scale;
  const double labelY = d.screenBottom - 220, nameY = labelY + labelSize + 20;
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
  list.insert(list.end(), team.begin(), team.end());
  return list;
}

StageList coverRecords(const Device& d) {
  const double cx = d.screenCenterX, cy = d.screenCenterY;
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

BoxPlace boxPlace(const Device& d, int i) {
  const double dx = (i % 2 == 1 ? -1 : 1) * 520 * (i <= 2 ? 1.7 : 0.6);
  return {d.screenCenterX + dx, d.screenCenterY + 80};
}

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

bool isStoryPage(const PageId& id, int pageNum) {
  const auto* number = std::get_if<int>(&id);
  return number && *number >= 1 && *number < pageNum;
}

}  // namespace

PageCover::PageCover(const EngineServices& services) : s_(services) {
  showBM = false;
  if (s_.platform.renderer)
    s_.platform.renderer->filters().add(platform::kLinearWipeEffect, platform::linearWipeFilter());
}

PageCover::~PageCover() {
  s_.platform.runtime.events.removeOwner(this);
}

void PageCover::create(const CreateArgs& args) {
  visit_.end();
  s_.gal.pageCur = std::string("cover");
  part = {[this] { coverFace(); }, [this] { discoverFace(); }};
  titleMusic_ = true;
  settled_ = false;
  pageGroup_ = args.pageGroup;
  group_.clear();

  s_.plist.createObj(
      {.list = backdropRecords(s_.device), .group = group_, .pageGroup = pageGroup_});
  s_.plist.createObj(
      {.list = logoRecords(s_.device), .group = group_, .pageGroup = pageGroup_, .suffix = ""});
  s_.plist.createObj({.list = restRecords(s_.device), .group = group_, .pageGroup = pageGroup_});

  s_.platform.runtime.events.dispatch(
      {"bookMark", nullptr, BookmarkParams{.tAlpha = 0, .showBM = 0, .showVol = 0}});
  build(s_.gal.cover ? "cover" : "discover");

  auto& events = s_.platform.runtime.events;
  events.removeOwner(this);
  auto listen = [&](const char* name, void (PageCover::*handler)(const platform::Event&)) {
    events.addListener(
        name, visit_.guard([this, handler](const platform::Event& e) { (this->*handler)(e); }),
        this);
  };
  listen("togglePg", &PageCover::togglePg);
  listen("gotoPage1", &PageCover::gotoPage1);
  listen("gotoPages", &PageCover::gotoPages);
  listen("overlays", &PageCover::overlays);
}

void PageCover::setup() {
  s_.audiolist.create({.list = "p_cover"});
  touch(false);
  if (s_.gal.firstRun) {
    layer("vt")->alpha = 1;
    s_.gal.firstRun = false;
    intro();
    return;
  }
  layer("orb")->alpha = 1;
  layer("book")->alpha = 1;
  if (s_.gal.cover) {
    coverFace();
  } else {
    hud({.enable = false, .alpha = 1, .fade = {"bm", "volNav"}});
    discoverFace();
  }
}

void PageCover::dispose() {
  visit_.end();
  settled_ = false;
  s_.platform.runtime.events.removeOwner(this);
}

// The logo stands on the reveal screen, bursts in nine frames and drops away; the backdrop
// rises into place under the lifting screen.
void PageCover::intro() {
  auto orb = layer("orb"), book = layer("book");
  orbY_ = orb->y;
  bookY_ = book->y;
  orb->y += 300;
  book->y += 300;
  orb->alpha = 1;
  play("in");
  timer("intro", 700, [this] {
    s_.gal.stashTimer(
        "introTicks",
        s_.platform.runtime.timers.schedule(
            50, visit_.guard([this](platform::TimerEvent& tick) { introTick(tick.count); }),
            kIntroTicks));
  });
}

void PageCover::introTick(int n) {
  if (n == 1) {
    if (auto logo = object("logo")) logo->isVisible = false;
    play("bubpop");
  }
  if (n >= 2 && n - 1 <= kBurstFrames)
    if (auto frame = object("pop_" + std::to_string(n - 1))) frame->alpha = 0;
  if (n <= kBurstFrames)
    if (auto frame = object("pop_" + std::to_string(n))) frame->alpha = 1;
  if (n != kBurstFrames) return;
  tween({.obj = object("revealScreen"), .time = 1, .alpha = 0});
  tween({.obj = layer("orb"), .time = 1, .y = orbY_, .ease = "outQuad"});
  tween({.obj = layer("book"), .tag = "bookFade", .time = 0.5, .alpha = 1});
  tween({.obj = layer("book"), .tag = "bookRise", .time = 1, .y = bookY_, .ease = "outQuad"});
  timer("away", 400, [this] { play("away"); });
  auto logo = object("logo");
  if (!logo) return;
  tween({.obj = logo,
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

void PageCover::coverFace() {
  settled_ = false;
  s_.gal.cover = true;
  hud({.enable = false, .alpha = 1, .fade = {"bm", "volNav"}, .label = "more"});
  if (auto nav = layer("navDiscover")) {
    tween({.obj = nav, .time = 1, .alpha = 0, .onComplete = [this](const platform::ObjectPtr&) {
             tween({.obj = layer("team"), .time = 1, .alpha = 1});
           }});
  } else {
    tween({.obj = layer("team"), .time = 1, .alpha = 1});
  }
  s_.gal.isTextOn = true;
  s_.gal.isVoOn = true;
  if (!layer("discover")) {
    buildCover();
    return;
  }
  popAway(kBoxes, "12ways", "buildCover", [this] { buildCover(); });
}

void PageCover::buildCover() {
  if (layer("discover")) {
    for (const auto& task : s_.gal.zekoTasks) s_.plist.clearEntry(task.name);
    // The snapshots hold the box layers; the box targets go with them.
    for (const char* key : {"boxes", "zeko1", "zeko2", "zeko3", "zeko4", "discover"})
      dropLayer(key);
  }
  if (!layer("cover")) build("cover");
  s_.plist.enable(object("start"), false);
  for (const char* key : {"book", "team", "ruvo"}) layer(key)->toFront();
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
    s_.audiolist.play({.name = "title1", .onComplete = [this] {
                         s_.audiolist.fadeOut({.time = 4000, .channel = 4});
                       }});
  } else {
    play("popUp", 0.5);
  }
}

void PageCover::discoverFace() {
  settled_ = false;
  s_.gal.cover = false;
  auto zekos = layer("zekos");
  for (const char* key : {"zeko1", "zeko2", "zeko3", "zeko4", "discover"})
    if (auto box = layer(key)) zekos->insert(box);
  zekos->y = 50;
  for (const char* key : {"navDiscover", "ruvo"}) layer(key)->toFront();

  const bool fromStory = std::holds_alternative<int>(s_.gal.pageLast);
  hud({.label = fromStory ? "back" : "cover"});
  hud({.enable = false, .dispatch = "togglePg"});
  tween({.obj = layer("team"),
         .time = 1,
         .alpha = 0,
         .onComplete = [this](const platform::ObjectPtr&) {
           tween({.obj = layer("navDiscover"), .time = 1, .alpha = 1});
         }});
  if (!layer("cover")) {
    buildDiscover();
    return;
  }
  popAway(kCoverArtDown, "title", "buildDiscover", [this] { buildDiscover(); });
}

void PageCover::buildDiscover() {
  dropLayer("cover");
  showTasks();
  for (int i = 1; i <= 4; ++i) {
    const std::string& id = s_.gal.zekoTasks[static_cast<std::size_t>(i - 1)].name;
    auto box = layer("zeko" + std::to_string(i));
    auto snap = std::dynamic_pointer_cast<platform::Snapshot>(object(id));
    if (!box || !snap) continue;
    box->alpha = 1;
    snap->alpha = 0;
    box->x -= snap->x;
    box->y -= snap->y;
    snap->insert(box);
    snap->invalidate();
    const PopTime& times = kBoxes[static_cast<std::size_t>(i - 1)];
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
  const double scale = 1 - 0.4 * (1 - s_.device.scale);
  if (auto discover = layer("discover")) discover->xScale = discover->yScale = scale;
  for (const char* key : {"book", "navDiscover", "ruvo"}) layer(key)->toFront();
  tween({.obj = layer("navDiscover"), .time = 1, .alpha = 1});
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
        task.done = true;
        const std::string id = task.name;
        timer("celebrate_" + id, 500, [this, id] {
          s_.audiolist.play({.sync = {{.name = "chimes", .volume = 0.5}, {.name = "zeko"}}});
          auto snap = object(id);
          if (!snap) return;
          const platform::Point centre = snap->parent()
                                             ? snap->parent()->localToContent({snap->x, snap->y})
                                             : platform::Point{snap->x, snap->y};
          s_.particles1.sparkles({.x = centre.x, .y = centre.y, .image = "images/shared/star.png"});
        });
      }
      if (auto sticker = object("zeko_" + n)) sticker->isVisible = true;
    } else if (auto fill = object("inner" + n + "_2")) {
      fill->effect = platform::kLinearWipeEffect;
      fill->effectParams = {{"directionX", 0},
                            {"directionY", -1},
                            {"smoothness", 0.001},
                            {"progress", static_cast<double>(task.current) / task.total}};
    }
  }
}

void PageCover::togglePg(const platform::Event&) {
  if (!settled_) return;
  settled_ = false;
  hud({.enable = false});
  s_.control.tran(TurnFlag::Black);
  if (s_.gal.cover) {
    // What the last discover face of this visit left behind, faded out.
    for (const char* key : {"navDiscover", "zekos"}) dropLayer(key);
    build("discover");
    discoverFace();
    return;
  }
  hud({.nilDispatch = true});
  if (isStoryPage(s_.gal.pageLast, s_.gal.pageNum)) {
    s_.control.changePage(s_.gal.pageLast);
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
  pop("popTap", "title", 0.5, 0, [this] { s_.control.changePage(1); });
}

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
  pop("popTap", id, 0.5, 0, [this, id] {
    timer("gotoPages", 250, [this, id] { s_.control.changePage(std::string(id)); });
  });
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
  timer("overlaysTouch", 400, [this] {
    if (settled_) touch(true);
  });
  const std::string overlay = gated ? "pgate" : name;
  timer("overlays", 200, [this, overlay, params] {
    s_.overlays.show(overlayPath(overlay), overlayRequest(overlay, params));
  });
}

void PageCover::build(const std::string& list) {
  const StageList records =
      list == "cover" ? coverRecords(s_.device) : discoverRecords(s_.device, s_.gal.zekoTasks);
  s_.plist.createObj({.list = records, .group = group_, .pageGroup = pageGroup_, .imgMode = list});
}

void PageCover::dropLayer(const std::string& key) {
  if (auto it = group_.find(key); it != group_.end()) {
    if (it->second) it->second->removeSelf();
    group_.erase(it);
  }
}

platform::GroupPtr PageCover::layer(const std::string& key) const {
  auto it = group_.find(key);
  return it == group_.end() ? nullptr : it->second;
}

platform::ObjectPtr PageCover::object(const std::string& name) const {
  auto& registry = s_.plist.registry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : it->second;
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

void PageCover::timer(const std::string& key, double ms, std::function<void()> callback) {
  s_.gal.stashTimer(key, s_.platform.runtime.timers.schedule(
                             ms, visit_.guard([callback = std::move(callback)](
                                                  platform::TimerEvent&) { callback(); })));
}

void PageCover::tween(TweenRequest request) {
  if (!request.obj) return;
  if (auto done = std::move(request.onComplete))
    request.onComplete = visit_.guard([done](const platform::ObjectPtr& obj) { done(obj); });
  s_.animpresets.create(request);
}

void PageCover::pop(const std::string& preset, const std::string& name, double time, double delay,
                    std::function<void()> onComplete) {
  TweenRequest request{.obj = object(name), .presetName = preset, .time = time, .delay = delay};
  if (onComplete)
    request.onComplete = [onComplete = std::move(onComplete)](const platform::ObjectPtr&) {
      onComplete();
    };
  tween(std::move(request));
}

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
    if (auto object = this->object(last)) object->alpha = 0;
    nextTick(key, build);
  });
  play("popDown", 0.5);
}

void PageCover::nextTick(const std::string& key, std::function<void()> next) {
  timer(key, 0, std::move(next));
}

}  // namespace book
