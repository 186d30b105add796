#include "pages/menus/overlay_credits.hpp"

#include <algorithm>
#include <string>

#include "framework/anchorgroups.hpp"
#include "framework/hud_stages.hpp"
#include "framework/overlays.hpp"

namespace book {

namespace {

const Components kWhite{1};
const Components kGold{0.85, 0.7, 0.3};
// Must match the names group1 to group7 in creditsStage(), since stackBlocks() makes each name
// from its number.
constexpr int kBlockGroups = 7;
constexpr double kSideInset = 400;  // the side blocks of group4, in from the edges, times scale
// Runs from the line's left edge to the icon's centre, so the 30-wide icon leaves 10 free.
constexpr double kCopyrightGap = 25;
constexpr double kGrainAlpha = 0.7;

// How wide the crew columns' rectangle is, and what the blocks keep clear of the sides.
constexpr double kCrewWidth = 1800;
// Kept on both sides of a whole block; the outer blocks of the row of three keep half of it, 60.
constexpr double kSideMargin = 120;
// The crew columns also start 40 either side of the centre, written as plain numbers in
// creditsStage(); change them together with this.
constexpr double kColumnGap = 40;

// Where the credit blocks wrap their lines: a whole block within the sheet's margins; a crew
// column within its half of the crew rectangle; a block of the row of three within its third.
struct CreditColumns {
  double whole, crew, third;
};

// With a 2048-wide screen starting at 0 and scale 1, whole is min(1800, 1808) = 1800 and crew is
// 860. A crew column starting 40 from the centre then ends exactly at whole / 2.
CreditColumns creditColumns(const Device& d) {
  const double whole = std::min(kCrewWidth, d.screenWidth - 2 * kSideMargin);
  const double inset = kSideInset * d.scale;
  // Distance between the centres of neighbouring blocks in the row of three. On that 2048 screen
  // it is 1024 - 400 = 624, so third is min(584, 680) = 584: the first term keeps neighbours 40
  // apart, the second keeps the outer blocks off the screen edge.
  const double spacing = d.screenCenterX - (d.screenLeft + inset);
  return {.whole = whole,
          .crew = whole / 2 - kColumnGap,
          .third = std::min(spacing - kColumnGap, 2 * (inset - kSideMargin / 2))};
}

StageRecord creditText(const std::string& name, int part, double size, double x, double y,
                       double width) {
  return {.gen = "text",
          .name = name,
          .x = x,
          .y = y,
          .w = width,
          .textMulti = true,
          .file = "credits_menu",
          .font = "newzald",
          .fontSize = size,
          .part = part};
}

StageRecord styled(StageRecord record, const Components& fill, const std::string& justify,
                   std::optional<double> lineSpace = 3, AnchorKey anchor = {}) {
  record.fill.value = fill;
  record.txtJustify = justify;
  record.lineSpace = lineSpace;
  record.anchor = anchor;
  return record;
}

StageRecord image(const std::string& name, const std::string& file, double x, double y, double w,
                  double h) {
  return {.gen = "imageRect", .name = name, .x = x, .y = y, .w = w, .h = h, .imgFile = file};
}

StageList creditsStage(const Device& device) {
  const double cx = device.screenCenterX, cy = device.screenCenterY;
  const double w = device.screenWidth;
  const CreditColumns columns = creditColumns(device);
  StageRecord band = fullScreenShade(device, "clrBlock_c", 1);
  band.h = 500;
  // Invisible, and as wide as both crew columns may reach together, so that group2 has an extent
  // symmetric about the centre even when one column is narrower.
  StageRecord crewWidth{
      .gen = "rect", .name = "crewWidth_c", .x = cx, .w = columns.whole, .h = 1, .alpha = 0};
  // Invisible spacer covering y 0 to 100, directly above the logo, which covers 100 to 400. It
  // adds that space to the height of group5.
  StageRecord buffer{
      .gen = "rect", .name = "buffer", .x = cx, .y = 50, .w = 1, .h = 100, .alpha = 0};
  StageRecord warmBrown = fullScreenShade(device, "bg_c", 1);
  warmBrown.fill = {0.45, 0.3, 0.2};
  StageList list{
      {.group = "clr"},
      warmBrown,
      {.group = "paper"},
      {.group = "shadow", .gX = cx, .gY = cy, .gAlpha = 0.4, .gRotate = -30},
      image("stress_lowL_c", "shared/grad1", cx, cy - 450, w * 1.5, 400),
      image("stress_lowR_c", "shared/grad1", cx, cy + 450, w * 1.5, 400),
      band,
  };
  // The paper grain: the texture quarters under names of their own, darker.
  StageList grain = textureRecords(device, "texture_1", [](const std::string& base) {
    // Swaps whatever stands before the first underscore: "texture_1" would become "grain_1_c". A
    // base name without an underscore would make substr throw.
    return "grain" + base.substr(base.find('_')) + "_c";
  });
  // Records without a generator, such as group headers, draw nothing themselves and keep their
  // alpha.
  for (auto& record : grain)
    if (record.gen) record.alpha = kGrainAlpha;
  append(list, std::move(grain));
  append(
      list,
      {
          {.group = "blackLevel"},
          fullScreenShade(device, "back_c", 0.3),
          {.group = "group1", .gAnchor = {0.5, 1}, .gX = cx, .gY = cy},
          creditText("players_c", 1, 50, cx, 0, columns.whole),
          {.group = "group2"},
          styled(creditText("crew2_c", 3, 50, cx + 40, 0, columns.crew), kWhite, "left", 3, {0, 0}),
          styled(creditText("crew1_c", 2, 50, cx - 40, 0, columns.crew), kWhite, "right", 3,
                 {1, 0}),
          crewWidth,
          {.group = "group3"},
          creditText("thanks_c", 4, 50, cx, 0, columns.whole),
          {.group = "group4"},
          styled(creditText("kesta_c", 7, 45, cx, 0, columns.third), kWhite, "center", 3, {0.5, 0}),
          styled(creditText("lomvar_c", 6, 45, device.screenRight - kSideInset * device.scale, 0,
                            columns.third),
                 kWhite, "center", 3, {0.5, 0}),
          styled(creditText("crew3_c", 5, 45, device.screenLeft + kSideInset * device.scale, 0,
                            columns.third),
                 kWhite, "center", 3, {0.5, 0}),
          {.group = "group5"},
          buffer,
          image("logo_c", "shared/tavrel_logo", cx, 250, 600, 300),
          {.group = "group6"},
          styled(creditText("plovik_c", 8, 45, cx, 0, columns.whole), kGold, "center"),
          {.group = "group7"},
          styled(creditText("copyright_c", 9, 30, cx, 0, columns.whole), kGold, "center",
                 std::nullopt),
          image("copyicon_c", "lang/copyright", cx, 0, 30, 30),
          {.group = "levels"},
      });
  return list;
}

}  // namespace

OverlayCredits::OverlayCredits(const EngineServices& services)
    : OverlayScene(services, overlayPath("credits")) {
  listen("hideOverlay", [this](const platform::Event&) { hideOverlay(); });
}

void OverlayCredits::create(const OverlayParams&) {
  const Device& device = services.device;
  build(creditsStage(device));
  services.tiles.wPaper({.group = group.at("paper"),
                         .obj = "images/pg19/segment.png",
                         .w = 200,
                         .h = 500,
                         .xGap = 150});
  // Comes before stacking, so group7 already has its final contents when its height is read.
  placeCopyrightIcon();
  stackBlocks();
  scrollView_ = platform::ScrollView::create(services.platform.runtime, services.platform.touches,
                                             {.width = device.screenWidth,
                                              .height = device.screenHeight,
                                              .horizontalScrollDisabled = true,
                                              .isBounceEnabled = false,
                                              .bottomPadding = kBottomPadding},
                                             view());
  // Moves the finished column as a whole; the blocks keep the positions stackBlocks() gave them
  // inside "levels".
  scrollView_->content()->insert(group.at("levels"));
  services.bmOverlay.create({.pageGroup = view(), .texture = false});
}

// The icon can't be placed in the stage list, because its x depends on the built line's width: a
// 600-wide line puts the icon's centre 325 left of the line's centre.
void OverlayCredits::placeCopyrightIcon() {
  Registry& registry = services.plist.registry();
  auto line = registry.at("copyright_c");
  auto icon = registry.at("copyicon_c");
  icon->y = line->y;
  icon->x = line->x - line->width() / 2 - kCopyrightGap;
}

// Each group is anchored at its bottom middle, so its y is its lower edge. group1 already has that
// anchor from the stage list and stays with its lower edge at the screen's centre; the others hang
// below it in number order.
void OverlayCredits::stackBlocks() {
  auto levels = group.at("levels");
  auto previous = group.at("group1");
  levels->insert(previous);
  for (int i = 2; i <= kBlockGroups; ++i) {
    auto block = group.at("group" + std::to_string(i));
    services.anchorgroups.create(block, 0.5, 1);
    block->x = services.device.screenCenterX;
    // With the previous lower edge at 500 and a block 300 high, y becomes 820 and the block's top
    // lies at 520, one gap below its neighbour.
    block->y = previous->y + block->height() + kBlockGap;
    levels->insert(block);
    previous = block;
  }
}

// done is called from the tween's completion, so the caller goes on only after the quarter-second
// fade has ended.
void OverlayCredits::exit(std::function<void()> done) {
  tween({.obj = group.at("paper"),
         .tag = "paper",
         .time = 0.25,
         .alpha = 0,
         .onComplete = [done = std::move(done)](const platform::ObjectPtr&) { done(); }});
}

}  // namespace book
