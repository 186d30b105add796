/*
 * Builds the menu from stage lists and drives it by two events. create() makes the shared backing
 * and GO plus either the mode rows or the options, gathers the layers in one menu group and drops
 * that in. A row goes through instructions(), which sets the game state and reveals GO; GO and the
 * options go through btnEvents(), which leads to closeAndPlay() or a page turn. picked_ and gone_
 * let each of these stages happen once. The delayed steps hang on named timers and tweens, so that
 * pressing GO can cancel those of the pick.
 */
#include "pages/activities/overlay_game.hpp"

#include "framework/hud_stages.hpp"
#include "framework/object_fields.hpp"
#include "framework/overlays.hpp"
#include "pages/activities/game_modes.hpp"

// The game menu, in order: its stage lists ("stage", "welcome", "options"), the build with
// the rays and the entry, the mode pick, the buttons, and the lift away.

namespace book {
namespace {

constexpr double kRowStep = 180;
constexpr double kOptionStep = 340;

FillKey paint(const Components& color) {
  FillKey fill;
  fill.value = color;
  return fill;
}

// A single line of "games": start and end are the same number. A caller that needs more raises
// textEnd, as the instructions do.
StageRecord line(const std::string& name, int number, const Components& color, double x, double y,
                 double size = 70) {
  return {.gen = "text",
          .name = name,
          .x = x,
          .y = y,
          .fill = paint(color),
          .pageText = "games",
          .textStart = number,
          .textEnd = number,
          .font = "malonia",
          .fontSize = size};
}

StageRecord picture(const std::string& name, const std::string& file, double x, double y, double w,
                    double h) {
  return {.gen = "imageRect", .name = name, .x = x, .y = y, .w = w, .h = h, .imgFile = file};
}

StageRecord tinted(StageRecord record, const Components& color) {
  record.fill = paint(color);
  return record;
}

StageRecord hidden(StageRecord record) {
  record.visible = false;
  return record;
}

StageRecord button(const std::string& name, const std::string& event, double x, double y, double w,
                   double h) {
  return {.gen = "button", .name = name, .dispatch = event, .x = x, .y = y, .w = w, .h = h};
}

// The backing and GO, laid out about the menu's centre; every menu lays its pieces inside
// the backing, so that the menu's centre stays the backing's.
StageList stageRecords(const Device& d) {
  // The button and the picture share one spot but are separate objects: the picture starts at
  // alpha 0 and create() disables the button, so GO stays out of play until a mode is picked.
  StageRecord goButton = button("_btnGo", "btnEvents", 0, 360, 222, 222);
  goButton.shape = "circle";
  StageRecord go = picture("_go", "game/go", 0, 360, 222, 222);
  go.alpha = 0;
  return {
      {.group = "_bg"},
      fullScreenShade(d, "_frame", 0),
      {.group = "sunRays", .gAlpha = 0},
      {.group = "_menu"},
      picture("_backing", "game/backing", 0, 0, 1200, 1012),
      go,
      goButton,
  };
}

// Ties a shared mode to the names of its pieces. A row is named after the mode and its heading
// after `heading`, so the two sets do not clash in the registry: "pm_txt" is the row, "pm2_txt"
// the heading.
struct ModeArt {
  const GameMode& mode;
  std::string icon;     // the row's icon and the heading's picture
  std::string heading;  // registry names of the mode's heading and its icon
  std::string instructions;
  int firstInstruction;
};

const ModeArt kModeArt[] = {
    {kPredatorMatch, "pm_icon", "pm2", "instruct_pm", 10},
    {kFindThePairs, "ftp_icon", "ftp", "instruct_ftp", 12},
    {kBeatTheClock, "btc_icon", "btc", "instruct_btc", 14},
};

// The rows stand at y -170, 10 and 190. A record without a group joins the group named last, so
// the order of the list decides which layer a piece lands in.
StageList welcomeRecords() {
  StageList list{{.group = "_screen1"}, picture("_title", "game/title", 0, -370, 700, 170)};
  double y = -170;
  for (const ModeArt& art : kModeArt) {
    const std::string& m = art.mode.name;
    list.push_back(line(m + "_txt", art.mode.line, art.mode.color, 60, y));
    list.push_back(
        tinted(picture(m + "_icon", "game/" + art.icon, -380, y, 150, 150), art.mode.color));
    // Named exactly as the mode, because instructions() finds the mode by the name of the pressed
    // button.
    list.push_back(button(m, "instructions", 0, y, 1000, 170));
    y += kRowStep;
  }
  for (const ModeArt& art : kModeArt) {
    // The three mode layers lie on the same spot at alpha 0. Their headings sit at y -370, where
    // the title is, and the picked one shows once "_screen1" has faded.
    list.push_back({.group = art.mode.name, .gAlpha = 0});
    list.push_back(line(art.heading + "_txt", art.mode.line, art.mode.color, 60, -370));
    list.push_back(tinted(picture(art.heading + "_icon", "game/" + art.icon, -380, -370, 150, 150),
                          art.mode.color));
    StageRecord text = line(art.instructions, art.firstInstruction, kPickedGrey, 0, -60);
    // Each mode has two lines of instructions: 10 and 11, 12 and 13, 14 and 15.
    text.textEnd = art.firstInstruction + 1;
    list.push_back(text);
  }
  list.push_back({.group = "art"});
  list.push_back(picture("title_l", "game/title_l", -760, 0, 300, 700));
  list.push_back(picture("title_r", "game/title_r", 760, 0, 300, 700));
  return list;
}

StageList optionsRecords() {
  // Both results are laid out hidden in the same place, and showResult() unveils one of them.
  StageList list{
      {.group = "options"},
      hidden(line("win_txt", 4, kFindThePairs.color, 0, -330)),
      hidden(tinted(picture("win_icon", "game/win_icon", 0, -170, 200, 200), kFindThePairs.color)),
      hidden(picture("dog", "game/dog", 0, -170, 240, 200)),
      hidden(line("lose_txt", 5, kBeatTheClock.color, 0, -330)),
  };
  struct Option {
    std::string name, icon;
    int line;
  };
  double x = -kOptionStep;
  for (const Option& option :
       {Option{"game", "game_icon", 7}, Option{"discover", "discover_icon", 8},
        Option{"cover", "story_icon", 9}}) {
    list.push_back(picture(option.name + "_icon", "game/" + option.icon, x, 90, 200, 200));
    list.push_back(line(option.name + "_txt", option.line, kPredatorMatch.color, x, 240, 50));
    // The option's name is the stem of all its pieces: greyOut() adds "_icon" and "_txt" to the
    // name of the pressed button, and pickOption() branches on it.
    list.push_back(button(option.name, "btnEvents", x, 150, 300, 300));
    x += kOptionStep;
  }
  // A layer of its own, so that showResult() can hide and disable RETURN without touching the
  // other options.
  list.push_back({.group = "rtn"});
  list.push_back(line("rtn_txt", 6, kBeatTheClock.color, 60, 400));
  list.push_back(
      tinted(picture("rtn_icon", "game/return_icon", -330, 400, 150, 150), kBeatTheClock.color));
  list.push_back(button("rtn", "btnEvents", 0, 400, 900, 170));

  // Page 1's birds gather round the backing after a win, as high above it as below, so that
  // the menu's centre stays the backing's.
  list.push_back({.group = "birdies", .gAlpha = 0});
  struct Bird {
    const char* name;
    double x, y, w;
  };
  // The 300 high pictures at y -600 and 600 reach -750 and 750, which keeps the height even about
  // the centre.
  for (const Bird& bird : {Bird{"tui1", -700, -340, 300}, Bird{"kereru", 700, -340, 300},
                           Bird{"fantail", -740, 20, 260}, Bird{"tui2", 740, 20, 260},
                           Bird{"stitch1", -680, 380, 260}, Bird{"stitch2", 680, 380, -260},
                           Bird{"kokako1", -420, -600, 280}, Bird{"kokako2", 420, 600, 280}})
    list.push_back(
        picture(bird.name, std::string("pg1/") + bird.name, bird.x, bird.y, bird.w, 300));
  return list;
}

}  // namespace

OverlayGame::OverlayGame(const EngineServices& services)
    : OverlayScene(services, overlayPath("game")) {
  listen("instructions", this, &OverlayGame::instructions);
  listen("btnEvents", this, &OverlayGame::btnEvents);
}

void OverlayGame::create(const OverlayParams& params) {
  const Device& d = services.device;
  imgMode_ = params.imgMode.value_or("welcome");
  build(stageRecords(d));
  build(imgMode_ == "options" ? optionsRecords() : welcomeRecords(), imgMode_);
  services.plist.enable(object("_btnGo"), false);

  auto rays = layer("sunRays");
  services.particles1.sunRays({.obj = "images/shared/ray4.png",
                               .objW = 900,
                               .objH = 100,
                               .number = 30,
                               .group = rays,
                               .alpha = 0.2,
                               .seed = 10,
                               .blink = false,
                               .animation = "rotation"});
  rays->x = d.screenCenterX;
  rays->y = d.screenCenterY;
  // The rays' turn is the menu's own: it ends with the menu, never with the page's cancel.
  rays_ = services.gal.transition("rot");
  if (rays_) services.gal.holdTransition(rays_, this);

  auto menu = layer("_menu");
  double restY = d.screenCenterY - 30;
  if (imgMode_ == "options") {
    auto options = layer("options");
    // RETURN goes inside the options, so that it moves and scales along with them.
    options->insert(layer("rtn"));
    menu->insert(options);
    menu->insert(layer("birdies"));
    menu->x = d.screenCenterX + 35;
    restY = d.screenCenterY - 40;
  } else {
    for (const char* key : {"_screen1", "pm", "fp", "bc", "art"}) menu->insert(layer(key));
    menu->x = d.screenCenterX;
  }
  // On a small screen the 1200 by 1012 backing becomes 1440 by 1214.4.
  if (d.screenSmall) menu->xScale = menu->yScale = 1.2;
  menu->y = d.screenCenterY - 400;
  tween({.obj = menu, .tag = "menuIn", .time = 0.5, .y = restY, .ease = "outBack"});
  showResult(params.optionType);
  after("away", 5, [this] { services.audiolist.play({.name = "btn_appear2"}); });
}

void OverlayGame::onDestroy() {
  // The hold taken in create() keeps the page's cancel off this tween, so the menu has to end it
  // itself.
  if (rays_) platform::Tweens::cancel(rays_);
}

void OverlayGame::showResult(const std::optional<std::string>& optionType) {
  if (!optionType) return;
  // Any result, even one that is neither "win" nor "lose", takes RETURN away.
  auto rtn = layer("rtn");
  if (rtn) {
    rtn->isVisible = false;
    services.plist.enable(rtn, false);
  }
  auto show = [this](const char* name) {
    if (auto piece = object(name)) piece->isVisible = true;
  };
  if (*optionType == "win") {
    show("win_txt");
    show("win_icon");
    if (auto birdies = layer("birdies")) birdies->alpha = 1;
    tween({.obj = layer("sunRays"), .tag = "raysIn", .time = 1, .alpha = 1});
  } else if (*optionType == "lose") {
    show("lose_txt");
    show("dog");
  }
}

void OverlayGame::greyOut(const std::string& name) {
  const auto grey = platform::Paint::solid(platform::colorFromComponents(kPickedGrey));
  if (auto icon = object(name + "_icon")) icon->fill = grey;
  auto label = std::dynamic_pointer_cast<platform::Group>(object(name + "_txt"));
  if (label && label->numChildren() > 0) label->children().front()->fill = grey;
}

// A mode row: the mode is set at once; the rows go off and GO comes on; 250 ms later the rows
// fade out, then the mode's instructions fade in and GO springs up.
void OverlayGame::instructions(const platform::Event& event) {
  // An event without a target, or from a button whose name is no mode, gives null here and is
  // ignored, as is a second pick.
  const GameMode* mode = event.target ? gameMode(event.target->name) : nullptr;
  if (!mode || picked_ || imgMode_ != "welcome") return;
  picked_ = true;
  services.gal.gameState = mode->name;
  greyOut(mode->name);
  services.plist.enable(layer("_screen1"), false);
  auto go = object("_go");
  go->fill = platform::Paint::solid(platform::colorFromComponents(mode->color));
  // GO is live from here, about 500 ms before it starts to show (250 wait, 250 fade), which is why
  // pressGo() has to stop the chain below.
  services.plist.enable(object("_btnGo"), true);
  services.audiolist.play({.name = "btn_select"});
  const std::string name = mode->name;
  after("ani", 250, [this, name, go] {
    tween(
        {.obj = layer("_screen1"),
         .tag = "screen1Out",
         .time = 0.25,
         .alpha = 0,
         .onComplete = [this, name, go](const platform::ObjectPtr&) {
           tween({.obj = layer(name), .tag = "modeIn", .time = 0.5, .alpha = 1});
           go->xScale = go->yScale = 1.1;
           tween(
               {.obj = go, .tag = "btn", .time = 1, .scale = 1, .alpha = 1, .ease = "outElastic"});
         }});
  });
}

void OverlayGame::btnEvents(const platform::Event& event) {
  if (!event.target || gone_) return;
  const std::string name = event.target->name;
  // GO before a pick is turned away ahead of setting gone_, so that it does not use up the menu's
  // single press.
  if (name == "_btnGo" && !picked_) return;
  gone_ = true;
  services.audiolist.play({.name = "btn_select"});
  if (name == "_btnGo")
    pressGo();
  else
    pickOption(name);
}

// GO ends the pick's chain where it stands, so that nothing of it moves under the lift.
void OverlayGame::pressGo() {
  auto go = object("_go");
  go->fill = platform::Paint::solid(platform::colorFromComponents(kPickedGrey));
  services.plist.enable(object("_btnGo"), false);
  services.gal.cancelTimer("ani");
  for (const char* tag : {"screen1Out", "modeIn", "btn"}) services.gal.cancelTransition(tag);
  go->xScale = go->yScale = 0.8;
  tween({.obj = go,
         .tag = "goPress",
         .time = 0.5,
         .scale = 1,
         .ease = "outElastic",
         .onComplete = [this](const platform::ObjectPtr&) { closeAndPlay(); }});
}

// The three turns are the page's timers: the menu is gone before they fire.
void OverlayGame::pickOption(const std::string& option) {
  greyOut(option);
  services.plist.enable(layer("options"), false);
  Gal& gal = services.gal;
  if (option == "rtn") {
    // Only the timed mode has a clock to set going again. The event goes out at the press, before
    // the 250 ms wait and the lift, and so ahead of "playGame".
    if (gal.gameState == kBeatTheClock.name)
      services.platform.runtime.events.dispatch({.name = "resumeClock"});
    after("hide1", 250, [this] { closeAndPlay(); });
    return;
  }
  // The cover flag is written before the turn is asked for. "discover" and "cover" pass the same
  // first argument to turnPage() and differ in the flag and in the last argument, which for
  // "cover" is gal.pageLast.
  if (option == "game") {
    gal.cover = true;
    turnPage("game", 600, std::string("game"));
  } else if (option == "discover") {
    gal.cover = false;
    turnPage("cover", 600, std::string("cover"));
  } else if (option == "cover") {
    gal.cover = true;
    turnPage("cover", 600, gal.pageLast);
  }
  // A name that matches none of the branches still closes the menu, without a turn.
  after("hide2", 250, [this] { hideOverlay(250); });
}

// From GO, "playGame" follows about 1010 ms after the press (500 spring, 500 lift, 10 wait); from
// RETURN about 760 ms (250, 500, 10).
void OverlayGame::closeAndPlay() {
  after("away", 100, [this] { services.audiolist.play({.name = "away"}); });
  auto menu = layer("_menu");
  tween({.obj = menu,
         .tag = "menuOut",
         .time = 0.5,
         .y = 200,
         .alpha = 0,
         .ease = "inBack",
         .onComplete = [this](const platform::ObjectPtr& lifted) {
           lifted->isVisible = false;
           // "playGame" goes out before the overlay is asked to close, and both wait until the
           // menu is out of sight.
           after("go", 10, [this] {
             services.platform.runtime.events.dispatch({.name = "playGame"});
             hideOverlay(1);
           });
         }});
}

}  // namespace book
