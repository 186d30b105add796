#include "pages/story/page_21.hpp"

#include "framework/overlays.hpp"
#include "pages/story/forest_art.hpp"
#include "platform/render/sepia.hpp"

namespace book {

namespace {

// A portrait row: a slot (its name and point) and a picture (file, type, size, offset). The
// x of slots 7 to 12 is measured from the right edge.
struct Portrait {
  std::string name;
  double gX;
  bool fromRight = false;
  double gY;
  std::string imgFile;
  std::string type;
  double w, h;
  double offsetX, offsetY;
  bool flipX = false;  // mirrors the slot, whatever picture it shows
};

const std::array<Portrait, 12> kPortraits = {{
    {.name = "zeko1",
     .gX = 146,
     .gY = 578,
     .imgFile = "male1",
     .type = "male",
     .w = 254,
     .h = 337,
     .offsetX = 40,
     .offsetY = 80},
    {.name = "zeko2",
     .gX = 219,
     .gY = 924,
     .imgFile = "male2",
     .type = "male",
     .w = 231,
     .h = 339,
     .offsetX = 40,
     .offsetY = 80},
    {.name = "zeko3",
     .gX = 500,
     .gY = 482,
     .imgFile = "male3",
     .type = "male",
     .w = 313,
     .h = 304,
     .offsetX = 0,
     .offsetY = 40},
    {.name = "zeko4",
     .gX = 521,
     .gY = 870,
     .imgFile = "male4",
     .type = "male",
     .w = 416,
     .h = 211,
     .offsetX = 0,
     .offsetY = 10},
    {.name = "zeko5",
     .gX = 830,
     .gY = 482,
     .imgFile = "male5",
     .type = "male",
     .w = 419,
     .h = 202,
     .offsetX = 0,
     .offsetY = 15},
    {.name = "zeko6",
     .gX = 934,
     .gY = 115,
     .imgFile = "male6",
     .type = "male",
     .w = 382,
     .h = 231,
     .offsetX = 10,
     .offsetY = 5},
    {.name = "zeko7",
     .gX = 964,
     .fromRight = true,
     .gY = 658,
     .imgFile = "female1",
     .type = "female",
     .w = 275,
     .h = 337,
     .offsetX = 60,
     .offsetY = 80,
     .flipX = true},
    {.name = "zeko8",
     .gX = 802,
     .fromRight = true,
     .gY = 346,
     .imgFile = "female2",
     .type = "female",
     .w = 231,
     .h = 339,
     .offsetX = 40,
     .offsetY = 80},
    {.name = "zeko9",
     .gX = 650,
     .fromRight = true,
     .gY = 924,
     .imgFile = "female3",
     .type = "female",
     .w = 334,
     .h = 304,
     .offsetX = 0,
     .offsetY = 40,
     .flipX = true},
    {.name = "zeko10",
     .gX = 502,
     .fromRight = true,
     .gY = 732,
     .imgFile = "female4",
     .type = "female",
     .w = 440,
     .h = 211,
     .offsetX = 0,
     .offsetY = 10},
    {.name = "zeko11",
     .gX = 461,
     .fromRight = true,
     .gY = 164,
     .imgFile = "female5",
     .type = "female",
     .w = 439,
     .h = 202,
     .offsetX = 0,
     .offsetY = 15},
    {.name = "zeko12",
     .gX = 145,
     .fromRight = true,
     .gY = 635,
     .imgFile = "female6",
     .type = "female",
     .w = 382,
     .h = 231,
     .offsetX = 10,
     .offsetY = 5,
     .flipX = true},
}};

// The pictures come in one resolution, without the image-set suffix.
std::string pictureFile(const Portrait& row) {
  return "images/pg21/" + row.imgFile + ".png";
}

constexpr double kNarrationDelay = 1000;  // ms
constexpr double kIconSize = 300;
constexpr double kLabelDrop = 190;  // from an icon's centre down to its label's
const std::array<std::string, 3> kIcons = {"iOnline", "iDiscover", "iCover"};
const std::array<std::string, 3> kLabels = {"txt_cover", "txt_discover", "txt_online"};
const std::string kFont = "malonia";

}  // namespace

// "part1": page 1's forest with the two trees the portraits hang in, the frame of trees that
// closes the book, and the credits, legal line and end menu over it. What the story leaves
// open is chosen to fit: the two trees' pieces spread over the sides where the portraits
// hang (the right tree laid out about its own centre, which `arrangeLayers` sets 725 units
// from the right edge), the logo above the legal line, the icons' row 150 units above the
// centre with the labels under them.
void Page21::declareStages() {
  const double w = screenWidth, h = screenHeight, cx = screenCenterX, cy = screenCenterY;
  const ForestScreen screen{.w = w, .h = h, .cx = cx, .cy = cy};

  StageList list = forestSkyAndLeaves(screen);
  // The layer's anchor lies on `null`, the screen's centre, so that the forest shrinks about it.
  append(list, {{.group = "rays"},
                {.gen = "rect",
                 .name = "null",
                 .group = "trees",
                 .x = cx,
                 .y = cy,
                 .w = 1,
                 .h = 1,
                 .alpha = 0}});

  struct Piece {
    std::string name;
    double x, y, w, h;
  };
  auto tree = [&](const std::string& key, const std::vector<Piece>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const Piece& p = pieces[i];
      StageRecord record{.gen = "imageRect",
                         .name = p.name,
                         .x = p.x,
                         .y = p.y,
                         .w = p.w,
                         .h = p.h,
                         .imgFile = img(p.name)};
      if (i == 0) record.group = key;
      list.push_back(record);
    }
  };
  tree("tree_r", {{"branches_b", 500, 1100, 390, 500},
                  {"branches_rb", 300, 900, 330, 220},
                  {"branches_rm", 600, 600, 440, 220},
                  {"branches_rt2", 400, 300, 390, 190},
                  {"branches_rt", 700, 180, 330, 160},
                  {"vines_rb", 250, 1000, 110, 280},
                  {"vines_rm", 750, 750, 110, 280},
                  {"vines_rt", 500, 350, 110, 220},
                  {"bugs", 650, 1250, 70, 40},
                  {"growth6_r", 900, 1300, 140, 160},
                  {"growth5_r", 150, 700, 110, 130},
                  {"growth3_r", 850, 450, 120, 130},
                  {"growth2_r", 100, 350, 110, 120}});
  tree("tree_l", {{"branches_l3", 250, 1100, 280, 500},
                  {"branches_l2", 450, 850, 500, 220},
                  {"branches_l1", 550, 550, 550, 220},
                  {"branches_lt", 500, 180, 550, 200},
                  {"vines_l2", 300, 900, 110, 280},
                  {"vines_l1", 800, 500, 110, 280},
                  {"growth4_l", 150, 1300, 140, 160},
                  {"growth1_l", 950, 700, 120, 130}});
  append(list, {{.group = "zekos"}, textLayer(1, "pg21")});

  // Page 1's frame, each corner stretched 1 + scale across and 2 down, the ground clear.
  StageList frame = treeFrame(screen);
  for (StageRecord& record : frame) {
    if (!record.group) continue;
    if (*record.group == "treeBG") {
      record.gAlpha = 0;
      continue;
    }
    record.gScaleX = 1 + scale;
    record.gScaleY = 2;
  }
  append(list, frame);

  append(list, {
                   {.group = "foreTrees", .gAlpha = 0},
                   {.gen = "rect",
                    .name = "filter",
                    .group = "filter",
                    .x = cx,
                    .y = cy,
                    .w = w,
                    .h = h,
                    .alpha = 0.1,
                    .fill = {1, 1, 0}},
                   {.gen = "textImg",
                    .name = "theend",
                    .group = "credits",
                    .x = cx,
                    .y = cy - 100,
                    .gAlpha = 0},
                   // The whole block starts below the screen, its top centre on the bottom edge.
                   {.gen = "text",
                    .name = "credits",
                    .x = cx,
                    .y = screenBottom,
                    .w = w,
                    .anchor = {0.5, 0},
                    .textMulti = true,
                    .file = "credits",
                    .font = kFont,
                    .txtJustify = "center"},
                   {.group = "captures"},
                   fullScreenButton(
                       "next",
                       [this](const TapRecord& tap) {
                         tapResponse(tap.target, {.sound = {.name = "btn_select"},
                                                  .ripple = true,
                                                  .then = [this] { control.partPlay(); }});
                       },
                       "btns"),
                   {.gen = "text",
                    .name = "legal",
                    .group = "copyright",
                    .x = cx,
                    .y = screenBottom - 150,
                    .fill = {0},
                    .pageText = "pg21_2",
                    .font = kFont,
                    .fontSize = 50,
                    .gX = cx,
                    .gAlpha = 0},
                   {.gen = "imageRect",
                    .name = "copyright",
                    .x = cx,
                    .y = screenBottom - 150,
                    .w = 50,
                    .h = 50,
                    .fill = {0},
                    .imgFile = "lang/copyright"},
                   {.gen = "imageRect",
                    .name = "tavrel_logo",
                    .x = cx,
                    .y = screenBottom - 420,
                    .w = 683,
                    .h = 363,
                    .imgFile = "shared/tavrel_logo"},
               });
  // The icons and labels start clear one by one; their layers stand at 1.
  const double iconY = cy - 150;
  const std::array<double, 3> iconX = {cx, cx - 577, cx + 550};
  const std::array<std::string, 3> iconFile = {"shared/ivantle", "shared/idiscover",
                                               "shared/icover"};
  for (std::size_t i = 0; i < kIcons.size(); ++i) {
    StageRecord icon{.gen = "imageRect",
                     .name = kIcons[i],
                     .dispatch = Dispatch(std::string("navOut")),
                     .x = iconX[i],
                     .y = iconY,
                     .w = kIconSize,
                     .h = kIconSize,
                     .alpha = 0,
                     .imgFile = iconFile[i]};
    if (i == 0) icon.group = "nav";
    list.push_back(icon);
  }
  // Lines 4 to 6 of "bookmark": COVER, DISCOVER, ONLINE, under their icons.
  const std::array<double, 3> labelX = {cx + 550, cx - 577, cx};
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    StageRecord label{.gen = "text",
                      .name = kLabels[i],
                      .x = labelX[i],
                      .y = iconY + kLabelDrop,
                      .alpha = 0,
                      .fill = {0},
                      .pageText = "bookmark",
                      .textStart = static_cast<int>(i) + 4,
                      .textEnd = static_cast<int>(i) + 4,
                      .font = kFont};
    if (i == 0) label.group = "navTxt";
    list.push_back(label);
  }
  stages["part1"] = std::move(list);
}

void Page21::build() {
  isEnding_ = false;
  changeCount_ = 0;
  firstPictures_.clear();
  fadeInOrder_.clear();
  slotType_ = {};
  declareStages();
  buildStage("part1");
  arrangeLayers();
  part.push_back([this] { part1(); });
  part.push_back([this] { part2(); });
}

// The six rearrangements after the build. Bottom first the page then reads: bg, foliage,
// rays, trees, text1, treeBG, foreTrees, credits, captures, btns, copyright, nav, navTxt,
// filter.
void Page21::arrangeLayers() {
  auto foreTrees = layer("foreTrees");
  for (const char* corner : {"treeTR", "treeTL", "treeBR", "treeBL"})
    moveInto(layer(corner), foreTrees);

  pinTreesOnNull();
  auto trees = layer("trees");
  buildPortraits();
  moveInto(layer("zekos"), trees);
  moveInto(layer("tree_r"), trees);
  moveInto(layer("tree_l"), trees);
  layer("zekos")->toFront();

  auto foliage = layer("foliage");
  auto bg = layer("bg");
  foliage->x = bg->x = screenCenterX;
  foliage->xScale *= scale;
  bg->setWidth(screenWidth);
  auto treeR = layer("tree_r");
  treeR->x = trees->contentToLocal({screenWidth - 725, 0}).x;

  layer("filter")->toFront();

  auto legal = object("legal");
  auto sign = object("copyright");
  platform::Point at = sign->parent()->contentToLocal({legal->contentBounds().xMin - 60, 0});
  sign->x = at.x;
}

// `trees` shrinks about `null`, at the screen's centre. The layer anchors on its content,
// which would shift as the trees come in; its children take their places about that point
// instead, and the layer stops anchoring, so the point stays where it is.
void Page21::pinTreesOnNull() {
  auto trees = layer("trees");
  platform::Matrix offset = platform::childrenOffset(*trees);
  for (const auto& child : trees->children()) {
    platform::Point at = offset.apply({child->x, child->y});
    child->x = at.x;
    child->y = at.y;
  }
  trees->anchorChildren = false;
}

// Twelve slots in `zekos`, each a group under its row's name holding one rect of that name;
// the first pictures are the twelve rows in a random order.
void Page21::buildPortraits() {
  auto zekos = layer("zekos");
  auto& random = s.platform.runtime.random;
  for (std::size_t slot = 0; slot < kSlots; ++slot) {
    int row = 0;
    do row = random.between(0, static_cast<int>(kSlots) - 1);
    while (!ScTable::addUnique(firstPictures_, row));

    const Portrait& own = kPortraits[slot];
    auto holder = s.platform.display.newGroup(zekos);
    holder->name = own.name;
    fields(*holder).id = static_cast<int>(slot) + 1;
    group[own.name] = holder;
    auto rect = s.platform.display.newRect(holder, 0, 0, 1, 1);
    rect->name = own.name;
    rect->alpha = 0;
    if (own.flipX) rect->xScale = -1;
    (*registry)[own.name] = rect;
    slotType_[slot] = kPortraits[static_cast<std::size_t>(row)].type;
    showPicture(slot, static_cast<std::size_t>(row));
  }
}

// The slot shows the row's picture at its size, and stands at its point plus the picture's
// offset.
void Page21::showPicture(std::size_t slot, std::size_t row) {
  const Portrait& own = kPortraits[slot];
  const Portrait& picture = kPortraits[row];
  auto rect = object(own.name);
  auto holder = layer(own.name);
  if (!rect || !holder) return;
  rect->fill = platform::Paint::image(pictureFile(picture));
  rect->setWidth(picture.w);
  rect->setHeight(picture.h);
  holder->x = (own.fromRight ? screenWidth - own.gX : own.gX) + picture.offsetX;
  holder->y = own.gY + picture.offsetY;
}

void Page21::setup() {
  s.audiolist.create({.list = "p_21"});
  enable(object("next"), false);
  control.partPlay();
  listen("navOut", [this](const platform::Event& event) { navOut(event); });
}

void Page21::part1() {
  textIn({.part = 1, .tag = "textOn"});
  narrate({.delay = kNarrationDelay, .target = object("next")});
  lightShafts();
  s.audiolist.play({.name = "forest", .channel = 5, .volume = 0.5, .loop = true});
  drumLoop();
  s.audiolist.fadeIn();
  fadeInPortraits();
}

void Page21::lightShafts() {
  s.particles1.starTwinkle(
      {.obj = std::vector<TwinkleImage>{{"images/shared/ray1.png", 1081, 1536},
                                        {"images/shared/ray2.png", 1224, 1536}},
       .count = 4,
       .group = layer("rays"),
       .Y1 = screenHeight / 2,
       .Y2 = screenHeight / 2,
       .fill = {1, 1, 0, 0.1},
       .time = 4,
       .scale = "off"});
}

// A beat at a time, each started by the end of the one before, until the ending begins: then
// the cymbal and the theme, once.
void Page21::drumLoop() {
  if (!isEnding_) {
    s.audiolist.play({.name = "drum", .volume = 0.5, .onComplete = guard([this] { drumLoop(); })});
    return;
  }
  s.audiolist.play({.name = "cymbal", .volume = 0.5});
  s.audiolist.play({.name = "theme", .volume = 0.8, .fadeIn = 500.0});
}

void Page21::fadeInPortraits() {
  auto& random = s.platform.runtime.random;
  for (int k = 1; k <= static_cast<int>(kSlots); ++k) {
    int slot = 0;
    do slot = random.between(0, static_cast<int>(kSlots) - 1);
    while (!ScTable::addUnique(fadeInOrder_, slot));
    auto index = static_cast<std::size_t>(slot);
    tween({.obj = object(kPortraits[index].name),
           .time = 2,
           .delay = 0.5 * k,
           .alpha = 0.5,
           .onComplete = [this, index](const platform::ObjectPtr&) { portraitCycle(index); }});
  }
}

// Out, a new picture of the slot's type from another row, in, a pause, and again. Each step
// starts at the end of the one before, so no two fades of one slot overlap.
void Page21::portraitCycle(std::size_t slot) {
  tween({.obj = object(kPortraits[slot].name),
         .time = 1,
         .alpha = 0,
         .onComplete = [this, slot](const platform::ObjectPtr&) { changePortrait(slot); }});
}

void Page21::changePortrait(std::size_t slot) {
  auto& random = s.platform.runtime.random;
  std::size_t row = 0;
  do row = static_cast<std::size_t>(random.between(0, static_cast<int>(kSlots) - 1));
  while (kPortraits[row].type != slotType_[slot] || row == slot);
  showPicture(slot, row);
  tween({.obj = object(kPortraits[slot].name),
         .time = 1,
         .alpha = 0.5,
         .onComplete = [this, slot](const platform::ObjectPtr&) {
           ++changeCount_;
           after("change" + std::to_string(changeCount_),
                 s.platform.runtime.random.between(500, 2000),
                 [this, slot] { portraitCycle(slot); });
         }});
}

void Page21::part2() {
  if (auto text = layer("text1"); text && s.gal.isTextOn) {
    // A fade-in still running would bring the text back.
    s.animpresets.cancel({.tag = "textOn"});
    tween({.obj = text, .tag = "txtOut", .time = 0.5, .alpha = 0});
  }
  tween({.obj = layer("zekos"), .time = 1, .alpha = 0});
  adaptBM({.alpha = 0, .time = 0.5, .fade = {"bm", "volNav"}});

  tween({.obj = layer("trees"), .time = 2, .scale = 0.8});
  tween({.obj = layer("foliage"), .time = 2, .xScale = 0.9 * scale, .yScale = 0.9});

  auto credits = layer("credits");
  credits->toFront();
  tween({.obj = credits, .time = 0.5, .delay = 2.5, .alpha = 1});

  layer("foreTrees")->alpha = 1;
  tween({.obj = layer("treeBG"), .time = 2, .alpha = 1});
  slideFrameIn();

  s.audiolist.play({.name = "brush", .volume = 0.4});
  isEnding_ = true;
}

// The corners wait off screen, right and left by (1 + scale) times their width, the top two
// also above it, and slide in to page 1's frame.
void Page21::slideFrameIn() {
  struct Corner {
    const char* key;
    bool right, top;
  };
  for (const Corner& c : {Corner{"treeTR", true, true}, Corner{"treeTL", false, true},
                          Corner{"treeBR", true, false}, Corner{"treeBL", false, false}}) {
    auto tree = layer(c.key);
    if (!tree) continue;
    const double away = (1 + scale) * tree->width();
    const double firstY = tree->y;
    tree->x = c.right ? screenWidth + away : -away;
    if (c.top) tree->y = -100;
    TweenRequest slide{.obj = tree,
                       .time = 4,
                       .x = c.right ? screenWidth : 0,
                       .y = firstY,
                       .xScale = scale,
                       .yScale = 1,
                       .alpha = 1,
                       .ease = "outCubic"};
    if (std::string(c.key) == "treeTR")
      slide.onComplete = [this](const platform::ObjectPtr&) { captureFrame(); };
    tween(slide);
  }
}

// The framed ground, without the title and the HUD, becomes a sepia picture; under it every
// timer and tween of the page stops.
void Page21::captureFrame() {
  auto credits = layer("credits");
  credits->isVisible = false;
  auto picture = captureScene(layer("captures"));
  credits->isVisible = true;
  picture->alpha = 0;
  picture->name = "capture";
  (*registry)["capture"] = picture;
  picture->effect = platform::kSepiaEffect;
  picture->effectParams["intensity"] = 1;
  tween({.obj = picture,
         .tag = "sepia",
         .time = 2,
         .alpha = 1,
         .onComplete = [this](const platform::ObjectPtr&) {
           cancelAll();
           rollCredits();
         }});
}

// The credits scroll up until their bottom edge meets the top of the screen; then the legal
// line and the end menu.
void Page21::rollCredits() {
  auto credits = layer("credits");
  s.anchorgroups.create(credits, 0.5, 1);
  tween({.obj = credits, .time = 25, .y = 0, .onComplete = [this](const platform::ObjectPtr&) {
           auto legal = layer("copyright");
           legal->toFront();
           tween({.obj = legal, .time = 1, .alpha = 1});
           after("nav", 1000, [this] { popEndMenu(); });
         }});
}

void Page21::popEndMenu() {
  for (std::size_t i = 0; i < kIcons.size(); ++i) {
    auto icon = object(kIcons[i]);
    if (!icon) continue;
    icon->xScale = icon->yScale = 1.3;
    tween({.obj = icon,
           .tag = icon->name,
           .time = 2,
           .delay = 0.1 * static_cast<double>(i),
           .scale = 1,
           .alpha = 1,
           .ease = "outElastic"});
    std::string n = std::to_string(i + 1);
    after("popSnd" + n, 100.0 * static_cast<double>(i),
          [this, n] { s.audiolist.play({.name = "pop" + n, .volume = 0.5}); });
  }
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    auto label = object(kLabels[i]);
    if (!label) continue;
    label->xScale = label->yScale = 1.3;
    tween({.obj = label,
           .time = 0.25,
           .delay = 0.2 + 0.1 * static_cast<double>(i),
           .scale = 1,
           .alpha = 1,
           .ease = "outQuad"});
  }
}

// A tap on an icon: every target off, the press, and the road it names.
void Page21::navOut(const platform::Event& event) {
  auto icon = event.target;
  if (!icon) return;
  enable(pageGroup, false);
  s.audiolist.play({.name = "btn_select", .volume = 0.5});
  s.gal.pageCur = std::string("cover");
  s.gal.pageLast = std::string("cover");
  // A tap during the pop ends the pop, so the press starts from a shown icon.
  s.animpresets.cancel({.tag = icon->name});
  icon->alpha = 1;
  icon->xScale = icon->yScale = 0.8;
  tween({.obj = icon,
         .tag = icon->name,
         .time = 0.25,
         .scale = 1,
         .ease = "outElastic",
         .onComplete = [this, name = icon->name](const platform::ObjectPtr&) { leaveBy(name); }});
}

void Page21::leaveBy(const std::string& icon) {
  if (icon == "iDiscover" || icon == "iCover") {
    s.gal.cover = icon == "iCover";
    control.changePage(PageId(std::string("cover")));
    return;
  }
  // The maker's information only through the parental gate; the menu answers again later.
  after("pages", 200, [this] {
    s.overlays.show(overlayPath("pgate"),
                    {.isModal = true, .effect = "fade", .time = 100, .params = {.page = "vantle"}});
  });
  after("goNxt", 1000, [this] { enable(layer("nav"), true); });
}

}  // namespace book
