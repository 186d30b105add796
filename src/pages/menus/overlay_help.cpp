/*
 * Computes a still help sheet from the device's screen edges and scale, and builds it once. The
 * sea picture and a faint texture form the background; labels for the ribbon, the volume button
 * and the app title are set near the screen's edges, and the navigation icons form a column at the
 * right. That column is worked out last, its row spacing shrinking on short screens so that five
 * rows fit between the ribbon and the bottom edge.
 */
#include "pages/menus/overlay_help.hpp"

#include <algorithm>
#include <string>

#include "framework/hud_stages.hpp"
#include "framework/overlays.hpp"

namespace book {

namespace {

constexpr double kTextSize = 50;
constexpr double kIconSize = 160;
constexpr double kNavRowGap = 250;
// What the icon column keeps below the sheet's ribbon and above the bottom edge.
constexpr double kNavGap = 20;
// Measured from the lowest icon's bottom edge, not its centre.
constexpr double kNavBottomMargin = 40;
constexpr double kTextureAlpha = 0.3;

StageRecord line(const std::string& name, int first, int last, double x, double y,
                 const std::string& justify = "right") {
  return {.gen = "text",
          .name = name,
          .x = x,
          .y = y,
          .fill = {1},
          .pageText = "help",
          .textStart = first,
          .textEnd = last,
          .fontSize = kTextSize,
          .txtJustify = justify};
}

StageRecord image(const std::string& name, const std::string& file, double x, double y, double w,
                  double h) {
  return {.gen = "imageRect", .name = name, .x = x, .y = y, .w = w, .h = h, .imgFile = file};
}

StageRecord white(StageRecord record) {
  record.fill = {1};
  return record;
}

StageList helpStage(const Device& device) {
  const double cx = device.screenCenterX, cy = device.screenCenterY;
  const double w = device.screenWidth, h = device.screenHeight;
  const double right = device.screenRight, top = device.screenTop;
  // Where the HUD opens its panel, and where the sheet's own ribbon hangs (scaled by the
  // screen's scale) and reaches down to.
  const HudGeometry hud = hudGeometry(device);
  // Centres the icons on the HUD panel's width, so they stand where the real buttons appear.
  const double navX = right - hud.navWidth / 2;
  // Works out as right - margin - 93 × (2 × scale - 1): at scale 1 the ribbon's centre is 93 plus
  // the margin from the edge, at scale 1.2 it is 130.2 plus the margin.
  const double ribbonX = right - (93 * device.scale + hud.margin) - 93 * (device.scale - 1);
  const double ribbonBottom = top + kRibbonHeight / 2 * device.scale;
  // The icon column starts below the ribbon and its five rows keep above the bottom edge.
  const double navTop = ribbonBottom + kNavGap + kIconSize / 2;
  // navTop and navBottom are centres of the first and last icons, hence the half icon size in
  // both.
  const double navBottom = device.screenBottom - kNavBottomMargin - kIconSize / 2;
  // Five rows have four gaps. With navTop 300 and navBottom 1100 the step is 200; with more than
  // 1000 between them it stays at 250 and the column ends higher up.
  const double navStep = std::min(kNavRowGap, (navBottom - navTop) / 4);
  StageRecord backdrop{.gen = "rect", .name = "bg_help", .x = cx, .y = cy, .w = w, .h = h};
  backdrop.fill = {0.35, 0.6, 0.75};
  // Fills exactly the lower half of the screen, its top edge at the centre where "sea_edge" lies.
  // Listed after the sun, it covers the lowest 150 units of it, leaving the sun half sunk.
  StageRecord sea{.gen = "rect", .name = "sea_help", .x = cx, .y = cy + h / 4, .w = w, .h = h / 2};
  sea.fill = {0.1, 0.35, 0.5};
  StageList list{
      {.group = "bg"},
      backdrop,
      image("grad", "help/grad", cx, cy, w, h),
      image("sun", "pg3/sun", cx, cy - 100, 500, 500),
      sea,
      image("sea_edge", "pg3/sea_edge", cx, cy, w, 60),
      image("sun_reflect", "pg3/sun_reflect", cx, cy + 250, 400, 400),
      image("frame3", "ui/frame3", cx, cy, w, h),
  };
  StageList texture =
      textureRecords(device, "texture", [](const std::string& base) { return base + "_vt"; });
  // Group headers have no generator and are left alone; only the drawn pieces are made faint.
  for (auto& record : texture)
    if (record.gen) record.alpha = kTextureAlpha;
  append(list, std::move(texture));
  append(
      list,
      {
          {.group = "bm"},
          line("help_bm", 2, 3, ribbonX - 420, top + 140),
          white(image("divide_bm", "vantle/divide", ribbonX - 140, top + 140, 4, 120)),
          {.group = "vol"},
          white(image("vol_help", "ui/vol_on", device.screenLeft + 100, top + 100, 120, 120)),
          white(image("divide_vol", "vantle/divide", device.screenLeft + 200, top + 100, 4, 120)),
          line("help_vol", 1, 1, device.screenLeft + 450, top + 100, "left"),
          {.group = "app",
           .gAnchor = {0, 1},
           .gX = device.screenLeft,
           .gY = device.screenBottom,
           .gScale = device.scale},
          image("title_help", "vantle/title", 300, 1300, 500, 300),
          white(image("divide_app", "vantle/divide", 600, 1300, 4, 240)),
          line("help_app", 4, 6, 1000, 1300, "left"),
          {.group = "nav"},
      });
  // first is the row's opening text line; each row shows that line and the next, so successive
  // rows step by two.
  struct NavRow {
    std::string name, file;
    int first;
  };
  const NavRow rows[] = {{"icon_text", "ui/text_on", 7},
                         {"icon_read", "ui/read_on", 9},
                         {"icon_pages", "ui/pages", 11},
                         {"icon_parents", "ui/parents", 13},
                         {"icon_lang", "ui/lang", 15}};
  // Starts at the first icon's centre and grows by navStep, which puts the fifth row at navTop + 4
  // × navStep, never below navBottom.
  double y = navTop;
  for (const auto& row : rows) {
    list.push_back(white(image(row.name, row.file, navX, y, kIconSize, kIconSize)));
    // The divider stands 50 left of the icon's edge, since the icon reaches 80 from navX. Names
    // derived from the row's name keep the three records of a row distinct.
    list.push_back(white(image(row.name + "_divide", "vantle/divide", navX - 130, y, 4, 120)));
    list.push_back(line(row.name + "_txt", row.first, row.first + 1, navX - 380, y));
    y += navStep;
  }
  return list;
}

}  // namespace

OverlayHelp::OverlayHelp(const EngineServices& services)
    : OverlayScene(services, overlayPath("help")) {
  listen("hideOverlay", [this](const platform::Event&) { hideOverlay(); });
}

void OverlayHelp::create(const OverlayParams&) {
  build(helpStage(services.device));
  services.bmOverlay.create({.pageGroup = view(), .texture = false});
}

}  // namespace book
