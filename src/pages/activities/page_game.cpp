#include "pages/activities/page_game.hpp"

#include <algorithm>
#include <any>

#include "framework/hud_stages.hpp"
#include "framework/overlays.hpp"
#include "pages/activities/game_modes.hpp"

// The memory game page, in order: the stage lists (the table "bg" and the scenery of each
// mode), the build, the menu, the start of play with the deal, the pair check and the game
// over.

namespace book {
namespace {

constexpr int kCards = 24;
constexpr int kShufflePasses = 100;
constexpr double kDealStepMs = 15;
constexpr double kSceneryMs = 1360;
constexpr double kTurnBackMs = 500;
constexpr int kClockSeconds = 99;
const std::vector<double> kRibbonColor{0.655, 0.408, 0.267};

}  // namespace

PageGame::PageGame(const EngineServices& services)
    : ActivityPage(services, 3), card_(services, *this), clock_(services, *this) {}

// ---- Stage lists ------------------------------------------------------------------------------

void PageGame::declareStages() {
  const Device& d = s.device;
  const double cx = d.screenCenterX, cy = d.screenCenterY, w = d.screenWidth;
  // A record that covers the whole screen.
  auto whole = [&d](StageRecord record) {
    record.x = d.screenCenterX;
    record.y = d.screenCenterY;
    record.w = d.screenWidth;
    record.h = d.screenHeight;
    return record;
  };

  // The wooden table: six tiles in three columns and two rows, turned a little.
  StageList table{{.group = "bg", .gX = cx, .gY = cy, .gRotate = -6}};
  for (int n = 1; n <= 6; ++n)
    table.push_back({.gen = "imageRect",
                     .name = "wood" + std::to_string(n),
                     .x = ((n - 1) % 3 - 1) * 850.0,
                     .y = (n <= 3 ? -425.0 : 425.0),
                     .w = 850,
                     .h = 850,
                     .imgFile = "shared/wood",
                     .extension = "jpg"});
  StageRecord vinette = fullScreenShade(d, "vinette", 0.5);
  vinette.gen = "imageRect";
  vinette.group = "vinette";
  vinette.imgFile = "shared/vinette";
  StageRecord black = fullScreenShade(d, "black", 0.25);
  black.group = "black";
  StageRecord blackOut = fullScreenShade(d, "blackOut", 0.25);
  blackOut.group = "fadeScreen";
  table.insert(
      table.end(),
      {vinette, black, {.group = "content"}, {.group = "hud"}, {.group = "overlay"}, blackOut});
  stages["bg"] = table;

  // "pm": page 2's forest floor under page 10's trunk and bushes.
  StageList pm{
      whole({.gen = "rect", .name = "sky", .group = "bg2", .fill = {0.745, 0.953, 0.506}})};
  struct Piece {
    const char* name;
    const char* file;
    double y, h;
  };
  for (const Piece& piece :
       {Piece{"forest2", "pg2/forest2", 520, 760}, Piece{"forest1", "pg2/forest1", 760, 620},
        Piece{"forest1_shad", "pg2/forest1_shad", 1000, 160}})
    pm.push_back({.gen = "imageRect",
                  .name = piece.name,
                  .x = cx,
                  .y = piece.y,
                  .w = w,
                  .h = piece.h,
                  .imgFile = piece.file});
  pm.push_back({.gen = "rect",
                .name = "ground1",
                .x = cx,
                .y = 1290,
                .w = w,
                .h = 492,
                .fill = {0.384, 0.392, 0.157}});
  // The shading strips along the top and the bottom; the right one of each pair mirrored.
  for (const double y : {150.0, 1386.0})
    for (const double side : {-1.0, 1.0})
      pm.push_back(
          {.gen = "imageRect",
           .name = std::string("stress_") + (y < cy ? "top" : "low") + (side < 0 ? "L" : "R"),
           .x = cx + side * w / 4,
           .y = y,
           .w = side * w / 2,
           .h = y < cy ? 300.0 : -300.0,
           .imgFile = "shared/grad1"});
  pm.push_back({.gen = "imageRect",
                .name = "growthDark",
                .x = cx,
                .y = 1060,
                .w = w,
                .h = 260,
                .alpha = 0.1,
                .imgFile = "pg2/growthdark"});
  StageRecord trunk{.gen = "imageRect",
                    .name = "treeSide",
                    .group = "tree",
                    .x = d.screenLeft - 120,
                    .y = cy,
                    .w = 1240,
                    .h = 1536,
                    .imgFile = "pg10/trunk"};
  pm.push_back(trunk);
  pm.push_back({.gen = "imageRect",
                .name = "bushback",
                .group = "bush",
                .x = 1640,
                .y = 1000,
                .w = 820,
                .h = 760,
                .imgFile = "pg10/bushback",
                .gAnchor = {1, 0.5},
                .gX = d.screenRight});
  pm.push_back({.gen = "imageRect",
                .name = "bushfore",
                .x = 1700,
                .y = 1150,
                .w = 700,
                .h = 600,
                .imgFile = "pg10/bushfore"});
  stages["pm"] = pm;

  // "fp": the same trunk at the left (`tree`) before page 3's forest (`bgfp`).
  stages["fp"] = {
      whole({.gen = "rect", .name = "skyFp", .group = "bgfp", .fill = {0.62, 0.80, 0.55}}),
      whole({.gen = "imageRect", .name = "forestFp", .imgFile = "pg3/bg"}),
      trunk,
  };

  // "bc": page 1's town under the open sky, from the back: the sky (`bg_bc`), the horizon
  // (`horizon_bc`), the far hills (`bg2`), the clouds (`cloud`), the hill (`pg1Hill`) and the
  // houses on it (`houses`).
  auto layerOf = [&](const char* group, const char* name, const char* file, double y, double h) {
    return StageRecord{.gen = "imageRect",
                       .name = name,
                       .group = group,
                       .x = cx,
                       .y = y,
                       .w = w,
                       .h = h,
                       .imgFile = file};
  };
  stages["bc"] = {
      whole({.gen = "rect", .name = "skyBc", .group = "bg_bc", .fill = {0.55, 0.78, 0.95}}),
      layerOf("horizon_bc", "horizonBc", "pg1/horizon", 900, 300),
      layerOf("bg2", "farHills", "pg1/hills", 1000, 500),
      layerOf("cloud", "cloud1", "pg1/cloud1", 300, 260),
      layerOf("pg1Hill", "hill", "pg1/hill", 1250, 600),
      layerOf("houses", "housesBc", "pg1/houses", 1050, 420),
  };
}

// ---- Build and the menu ---------------------------------------------------------------------

void PageGame::build() {
  firstPlay_ = true;
  over_ = false;
  result_.reset();
  cards_.clear();
  live_.clear();
  turned_.clear();
  mismatches_ = 0;
  declareStages();
  buildStage(stages.at("bg"));
  listen("onGameOver", this, &PageGame::onGameOver);
  listen("onFlippedCard", this, &PageGame::onFlippedCard);
  listen("setup", [this](const platform::Event&) { setup(); });
  listen("playGame", this, &PageGame::playGame);
  // RETURN to GAME lets the clock run on at the tap, while the menu still lifts away.
  listen("resumeClock", [this](const platform::Event&) { clock_.pause(false); });
}

void PageGame::setup() {
  s.audiolist.create({.list = "p_game"});
  std::string menu = "welcome";
  if (!firstPlay_) {
    menu = "options";
    clock_.pause(true);
    tween({.obj = object("blackOut"), .tag = "blackOut", .time = 0.5, .alpha = 0.4});
  }
  s.overlays.show(overlayPath("game"),
                  overlayRequest("game", {.imgMode = menu, .optionType = result_}));
}

void PageGame::leave() {
  clock_.destroy();
  card_.dispose();
  s.gal.gameState.reset();
  cards_.clear();
  live_.clear();
  turned_.clear();
}

// ---- Play -----------------------------------------------------------------------------------

void PageGame::playGame(const platform::Event&) {
  tween({.obj = object("blackOut"), .tag = "blackOut", .time = 0.5, .alpha = 0});
  if (firstPlay_) {
    firstPlay_ = false;
    startPlay();
  }
  adaptBM({.enable = true});
  s.audiolist.play({.name = "btn_pages", .volume = 0.8});
}

void PageGame::startPlay() {
  sendBookmark({.dispatch = "setup", .color = kRibbonColor, .tAlpha = 0});
  turned_.clear();
  live_.clear();
  dealBoard();
  clock_.create(layer("hud"), kClockSeconds);
  layer("content")->y += 50;
  if (gameMode(s.gal.gameState)) countTask(*s.gal.gameState);
  after("show", kSceneryMs, [this] { showScenery(); });
}

// The deck (1 to 12, twice) shuffled; the cards laid column by column, each column from the
// top; the deal then shows them row by row, one every 15 ms.
void PageGame::dealBoard() {
  const Device& d = s.device;
  const bool small = d.screenSmall;
  const int columns = small ? 8 : 6;
  rows_ = small ? 3 : 4;
  const double cardW = small ? 166 * 1.2 : 166, cardH = small ? 250 * 1.2 : 250;
  const double marginY = small ? 400 : 300;
  const double stepX = (d.screenWidth - 600) / (columns - 1);
  const double stepY = (d.screenHeight - 2 * marginY) / (rows_ - 1);

  std::vector<int> deck;
  for (int value = 1; value <= kCards / 2; ++value) deck.insert(deck.end(), {value, value});
  s.scTable.shuffle(deck, kShufflePasses);

  auto content = layer("content");
  for (int k = 1; k <= kCards; ++k) {
    const int column = (k - 1) / rows_ + 1, row = (k - 1) % rows_ + 1;
    auto card = card_.create(content, d.screenLeft + 300 + (column - 1) * stepX,
                             marginY + (row - 1) * stepY, cardW, cardH,
                             deck[static_cast<std::size_t>(k - 1)]);
    card->view->alpha = 0;
    cards_.push_back(card);
    live_.push_back(card);
  }

  auto cursor = std::make_shared<std::pair<int, int>>(1, 1);  // next card, its row's first
  for (int n = 1; n <= kCards; ++n) {
    const std::string key = "new" + std::to_string(n);
    after(key, n * kDealStepMs, [this, key, cursor] {
      auto& [next, rowStart] = *cursor;
      const auto& card = cards_.at(static_cast<std::size_t>(next - 1));
      next += rows_;
      if (next > kCards) next = ++rowStart;
      card->view->xScale = card->view->yScale = 1.2;
      tween({.obj = card->view, .tag = "cardFade" + key, .time = 0.1, .alpha = 1});
      tween({.obj = card->view,
             .tag = "cardScale" + key,
             .time = 1,
             .scale = 1,
             .ease = "outElastic"});
    });
  }
}

// The mode's scenery goes behind everything, each named group behind the one before, and the
// table fades away to show it.
void PageGame::showScenery() {
  static const std::map<std::string, std::vector<std::string>> kOrder{
      {"pm", {"bush", "tree", "bg2"}},
      {"fp", {"tree", "bgfp"}},
      {"bc", {"houses", "pg1Hill", "cloud", "bg2", "horizon_bc", "bg_bc"}},
  };
  const GameMode* mode = gameMode(s.gal.gameState);
  if (!mode) return;
  buildStage(stages.at(mode->name));
  for (const std::string& key : kOrder.at(mode->name))
    if (auto scenery = layer(key)) scenery->toBack();
  tween({.obj = layer("bg"), .tag = "bgOut", .time = 0.5, .alpha = 0});
}

// ---- Pairs and the end of a game ------------------------------------------------------------

void PageGame::onFlippedCard(const platform::Event& event) {
  const auto* card = std::any_cast<CardPtr>(&event.payload);
  if (over_ || !card || !*card) return;
  turned_.push_back(*card);
  if (turned_.size() < 2) return;
  const CardPtr first = turned_[0], second = turned_[1];
  turned_.clear();
  if (first->num != second->num) {
    turnBack(first, second);
    return;
  }
  s.audiolist.play({.name = "match_so"});
  std::erase_if(live_, [&](const CardPtr& c) { return c == first || c == second; });
  if (live_.empty()) s.platform.runtime.events.dispatch({.name = "onGameOver"});
}

// Each mismatch waits under a key of its own, so that the book's pause holds every pair
// waiting and the teardown cancels them all.
void PageGame::turnBack(const CardPtr& first, const CardPtr& second) {
  std::weak_ptr<MemoryCard> a = first, b = second;
  after("cd" + std::to_string(++mismatches_), kTurnBackMs, [a, b] {
    auto one = a.lock(), two = b.lock();
    if (!one || !two) return;
    one->flip(true);
    two->flip(true);
  });
}

void PageGame::onGameOver(const platform::Event&) {
  if (over_) return;
  over_ = true;
  clock_.destroy(true);
  result_ = live_.empty() ? "win" : "lose";
  s.audiolist.play({.name = *result_ == "win" ? "fx_win" : "btn_appear"});
  setup();
}

}  // namespace book
