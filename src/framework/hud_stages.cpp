/*
 * Describes the bookmark HUD as data: it computes the panel's geometry from the device and returns
 * lists of records from which the groups, images, labels and buttons are built. hudGeometry comes
 * first, since the setup list and both menus take their positions from its result. The frame,
 * texture and ribbon lists are shared with the full-screen overlay, which passes its own naming
 * function and tap callback where the HUD passes a "_" prefix and an event name. In each list a
 * group record stands ahead of the objects that belong to it.
 */
#include "framework/hud_stages.hpp"

#include <algorithm>

namespace book {

namespace {

const Components kBookTint{0.42, 0.27, 0.16};

FillKey bookTint() {
  FillKey fill;
  fill.value = kBookTint;
  return fill;
}

// A label line of a text-table key, centred at (x, y).
StageRecord label(const std::string& name, const std::string& key, int line, double x, double y,
                  const HudGeometry& geometry) {
  // The same number for first and last line picks a single line out of the text key.
  return {.gen = "text",
          .name = name,
          .x = x,
          .y = y,
          .pageText = key,
          .textStart = line,
          .textEnd = line,
          .font = "newzald",
          .fontSize = geometry.fontSize};
}

// Takes the record by value, so the caller's record is untouched and only the returned copy starts
// transparent.
StageRecord hidden(StageRecord record) {
  record.alpha = 0;
  return record;
}

// Rows count from 1: row 1 sits at rowTop and row 3 two steps below it. The result is the centre
// of the row's icon.
double rowY(const HudGeometry& geometry, int row) {
  return geometry.rowTop + geometry.rowStep * (row - 1);
}

double labelY(const HudGeometry& geometry, int row) {
  return rowY(geometry, row) + geometry.labelOffset;
}

// Where the menu rows may stand: below the ribbon and the label that hangs under it, down to
// a small margin above the bottom edge.
constexpr double kRowsTopBig = 290, kRowsTopSmall = 380;
constexpr double kRowsBottomMargin = 20;
// Room between an icon and its label, and between a label and the next icon.
constexpr double kRowGap = 8;
// A label's line box, in font sizes (the fallback faces' ascent and descent).
constexpr double kLabelLineHeight = 1.2;
// How far a label keeps from each side of the panel's strip.
constexpr double kLabelSidePadding = 16;

}  // namespace

// Fixes the strip at the right edge and divides its height into five rows. Half of navWidth equals
// 93 * k + margin, the distance from the axis to the screen's right side, so a panel centred on
// the axis ends flush with the screen. On a big screen 2048 wide the axis is 2048 - 153 = 1895 and
// navWidth is 186 + 120 = 306; on a small one k = 1.4 and the margin of 70 give a navWidth of
// 400.4.
HudGeometry hudGeometry(const Device& device) {
  HudGeometry geometry;
  geometry.k = device.screenSmall ? 1.4 : 1;
  geometry.margin = device.screenSmall ? 70 : 60;
  geometry.ribbonWidth = 186 * geometry.k;
  geometry.axis = device.screenRight - (93 * geometry.k + geometry.margin);
  geometry.navWidth = geometry.ribbonWidth + 2 * geometry.margin;
  geometry.s = device.scale;
  geometry.fontSize = device.screenSmall ? 70 : 50;
  // Five rows share the height below the ribbon that hangs over the top of the panel; each
  // holds its icon and, below it, its label's line, with room between them, so that no label
  // runs into the next row's icon. Icons are 196 units where that leaves room, smaller where not.
  const double top = device.screenTop + (device.screenSmall ? kRowsTopSmall : kRowsTopBig);
  const double bottom = device.screenBottom - kRowsBottomMargin;
  const double lineHeight = geometry.fontSize * kLabelLineHeight;
  // On a big screen 1536 high with its top at 0, the rows run from 290 to 1516, so a step is 1226
  // / 5 = 245.2.
  geometry.rowStep = (bottom - top) / 5;
  // Three gaps are taken off: above the icon, between icon and label, and below the label. With a
  // step of 245.2 and a line of 60 this leaves 245.2 - 60 - 24 = 161.2, below the cap of 196.
  geometry.iconSize = std::min(196.0, geometry.rowStep - lineHeight - 3 * kRowGap);
  geometry.rowTop = top + kRowGap + geometry.iconSize / 2;
  // Measured from the icon's centre to the label's centre. With an icon of 161.2 it is 80.6 + 8 +
  // 30 = 118.6, so the first label ends at 378.6 + 118.6 + 30 = 527.2, 8 units before its row ends
  // at 535.2.
  geometry.labelOffset = geometry.iconSize / 2 + kRowGap + lineHeight / 2;
  geometry.labelWidth = geometry.navWidth - 2 * kLabelSidePadding;
  geometry.labelHeight = lineHeight;
  return geometry;
}

StageRecord fullScreenShade(const Device& device, const std::string& name, double alpha) {
  return {.gen = "rect",
          .name = name,
          .x = device.screenCenterX,
          .y = device.screenCenterY,
          .w = device.screenWidth,
          .h = device.screenHeight,
          .alpha = alpha,
          .fill = {0, 0, 0}};
}

// The edge strip is 26 wide and centred 13 units past the right side, so it begins exactly where
// the screen ends and lies outside it while the group is at rest.
StageList frameRecords(const Device& device, const std::string& group, const std::string& frame,
                       const std::string& edge) {
  return {
      {.group = group},
      {.gen = "imageRect",
       .name = frame,
       .x = device.screenCenterX,
       .y = device.screenCenterY,
       .w = device.screenWidth,
       .h = device.screenHeight,
       .imgFile = "ui/frame1"},
      {.gen = "imageRect",
       .name = edge,
       .x = device.screenRight + 13,
       .y = device.screenCenterY,
       .w = 26,
       .h = device.screenHeight,
       .imgFile = "ui/page_edge"},
  };
}

// One image of 1024 by 768 serves all four quarters: the lower right is drawn as it is and the
// others are mirrored across, down or both ways, so the same sides of the image meet along the
// middle lines. The centres at 512 and 1536 across, and 384 and 1152 below the top, make the
// quarters join without a gap over 2048 by 1536.
StageList textureRecords(const Device& device, const std::string& group, const NameOf& name) {
  auto quarter = [&](const std::string& corner, double x, double y, double xScale,
                     double yScale) -> StageRecord {
    return {.gen = "imageRect",
            .name = name("texture_" + corner),
            .x = x,
            .y = y,
            .w = 1024,
            .h = 768,
            .alpha = 0.5,
            .xScale = xScale,
            .yScale = yScale,
            .fill = {0, 0, 0},
            .imgFile = "shared/texture1"};
  };
  const double top = device.screenTop;
  return {
      {.group = group, .gX = device.screenCenterX, .gW = device.screenWidth},
      quarter("lr", 1536, top + 1152, 1, 1),
      quarter("ll", 512, top + 1152, -1, 1),
      quarter("tl", 512, top + 384, -1, -1),
      quarter("tr", 1536, top + 384, 1, -1),
  };
}

// The group record must stay first, because hudSetupList and BmOverlay::create place and scale the
// ribbon through front(). The four objects carry no position of their own, so they lie on one
// another and follow the group. The button argument is either an event name or a callback.
StageList ribbonRecords(const std::string& group, const NameOf& name, Dispatch button) {
  const double w = 186, h = kRibbonHeight;
  return {
      {.group = group},
      {.gen = "imageRect",
       .name = name("bmshad"),
       .w = w,
       .h = h,
       .alpha = 0.5,
       .imgFile = "ui/bmshad"},
      {.gen = "imageRect", .name = name("bmclr"), .w = w, .h = h, .imgFile = "ui/bmclr"},
      {.gen = "imageRect", .name = name("bmhem"), .w = w, .h = h, .imgFile = "ui/bmhem"},
      {.gen = "button", .name = name("bmBtn"), .dispatch = std::move(button), .w = w, .h = h},
  };
}

// Builds the fixed part of the HUD, without the two menus. The "_" in front of the names keeps
// them apart from the overlay's, which end in "_1", as both ribbons are made from the same
// records.
StageList hudSetupList(const Device& device, const HudGeometry& g) {
  auto hud = [](const std::string& base) { return "_" + base; };
  StageList list = frameRecords(device, "_frame", "_frame1", "_edge");
  StageList texture = textureRecords(device, "_texture", hud);
  list.insert(list.end(), texture.begin(), texture.end());
  StageList ribbon = ribbonRecords("_bm", hud, std::string("bmInit"));
  ribbon.front().gX = g.axis;
  ribbon.front().gY = device.screenTop;
  ribbon.front().gScale = g.k;
  list.insert(list.end(), ribbon.begin(), ribbon.end());

  // The ribbon is centred on the top edge, so only its lower half hangs into the screen; the
  // labels stand 50 units below that half, scaled by k.
  const double labelsY = device.screenTop + kRibbonHeight / 2 * g.k + 50;
  // Several objects share one spot on purpose, because they are states of one control: the three
  // ribbon labels start transparent, the two volume images start invisible, and each language has
  // an on and an off image under its button. The touch screen and the black screen also start at
  // alpha 0. In the panel, the edge shade is half as wide as the strip and centred a quarter of
  // the width left of the axis, so it covers exactly the left half.
  StageList rest{
      {.group = "bmLabels"},
      hidden(label("_more", "bmLabels", 1, g.axis, labelsY, g)),
      hidden(label("_back", "bmLabels", 2, g.axis, labelsY, g)),
      hidden(label("_cover", "bmLabels", 3, g.axis, labelsY, g)),

      {.group = "lang",
       .gX = g.axis,
       .gY = device.screenBottom - 120 * g.k,
       .gScale = g.k,
       .gAlpha = 0},
      {.gen = "imageRect", .name = "en_on", .x = -50, .w = 90, .h = 60, .imgFile = "ui/txt_en_on"},
      {.gen = "imageRect", .name = "mi_on", .x = 50, .w = 90, .h = 60, .imgFile = "ui/txt_mi_on"},
      {.gen = "imageRect",
       .name = "en_off",
       .x = -50,
       .w = 90,
       .h = 60,
       .imgFile = "ui/txt_en_off"},
      {.gen = "imageRect", .name = "mi_off", .x = 50, .w = 90, .h = 60, .imgFile = "ui/txt_mi_off"},
      {.gen = "button",
       .name = "btn_en",
       .tag = "en",
       .dispatch = std::string("lang_tap"),
       .x = -50,
       .w = 90,
       .h = 60},
      {.gen = "button",
       .name = "btn_mi",
       .tag = "mi",
       .dispatch = std::string("lang_tap"),
       .x = 50,
       .w = 90,
       .h = 60},

      {.group = "_touchScreen", .gX = device.screenCenterX - g.navWidth},
      {.gen = "imageRect",
       .name = "_touchScreen",
       .dispatch = std::string("navInit"),
       .x = device.screenCenterX,
       .y = device.screenCenterY,
       .w = device.screenWidth,
       .h = device.screenHeight,
       .alpha = 0,
       .mode = "multiply",
       .imgFile = "ui/blackramp"},
      fullScreenShade(device, "_blackScreen", 0),

      {.group = "_volNav"},
      {.gen = "button",
       .name = "_volBtn",
       .dispatch = std::string("volToggle"),
       .x = device.screenLeft + 100 * g.s,
       .y = device.screenTop + 100 * g.s,
       .w = 120 * g.s,
       .h = 120 * g.s},
      {.gen = "imageRect",
       .name = "_volOn",
       .x = device.screenLeft + 100 * g.s,
       .y = device.screenTop + 100 * g.s,
       .w = 120 * g.s,
       .h = 120 * g.s,
       .visible = false,
       .imgFile = "ui/vol_on"},
      {.gen = "imageRect",
       .name = "_volOff",
       .x = device.screenLeft + 100 * g.s,
       .y = device.screenTop + 100 * g.s,
       .w = 120 * g.s,
       .h = 120 * g.s,
       .visible = false,
       .imgFile = "ui/vol_off"},

      {.group = "_overLay"},

      {.group = "_nav"},
      {.gen = "imageRect",
       .name = "_navBck",
       .x = g.axis,
       .y = device.screenCenterY,
       .w = g.navWidth,
       .h = device.screenHeight,
       .imgFile = "ui/nav_bck"},
      {.gen = "imageRect",
       .name = "_navEdge",
       .x = g.axis - g.navWidth / 4,
       .y = device.screenCenterY,
       .w = g.navWidth / 2,
       .h = device.screenHeight,
       .alpha = 0.4,
       .imgFile = "ui/blackramp"},

      {.group = "_navOptions"},
  };
  list.insert(list.end(), rest.begin(), rest.end());
  return list;
}

// Builds the cover menu, which starts transparent. The three arrays run in parallel and the row
// number also selects the line of the "cover" text, so moving an item means moving its name,
// image, label and text line together.
StageList hudCoverList(const HudGeometry& g) {
  StageList list{{.group = "_navCover", .gAnchor = {1, 0.5}, .gAlpha = 0}};
  const char* items[] = {"discover", "vantle", "lang", "credits", "help"};
  const char* images[] = {"ui/discover", "ui/parents", "ui/lang", "ui/credits", "ui/help"};
  const char* labels[] = {"_discoverTxt", "_parentsTxt", "_langTxt", "_creditsTxt", "_helpTxt"};
  for (int row = 1; row <= 5; ++row) {
    const bool dimmed = row == 2;
    // Row 2 gets no shadow, so there is no object named "_shad2"; code that walks the shadows by
    // number has to allow for the gap.
    if (!dimmed)
      list.push_back({.gen = "imageRect",
                      .name = "_shad" + std::to_string(row),
                      .x = g.axis,
                      .y = rowY(g, row) + 8,
                      .w = g.iconSize,
                      .h = g.iconSize,
                      .alpha = 0.2,
                      .imgFile = "ui/btnshad"});
    StageRecord item{.gen = "imageRect",
                     .name = items[row - 1],
                     .dispatch = std::string("rtnCover"),
                     .x = g.axis,
                     .y = rowY(g, row),
                     .w = g.iconSize,
                     .h = g.iconSize,
                     .imgFile = images[row - 1]};
    StageRecord text = label(labels[row - 1], "cover", row, g.axis, labelY(g, row), g);
    // Dims icon and label alike. Only the look changes: the record keeps its "rtnCover" dispatch.
    if (dimmed) item.alpha = text.alpha = 0.3;
    list.push_back(item);
    list.push_back(text);
  }
  return list;
}

// Builds the book menu on the same rows as the cover menu, with tinted icons and no shadows. Row 1
// sends "pages" and the other four send "pageDispatch". Names here differ from the cover menu's,
// as in "_discover_txt" against "_discoverTxt", so both menus can exist side by side.
StageList hudBookList(const HudGeometry& g) {
  StageList list{{.group = "_navBook", .gAnchor = {1, 0.5}, .gAlpha = 0}};
  const char* items[] = {"_pages", "_text", "_read", "_frontCover", "_discover"};
  const char* images[] = {"ui/pages", nullptr, nullptr, "ui/cover", "ui/discover_1"};
  const char* labels[] = {"_pagesTxt", "_textTxt", "_readTxt", "_frontCoverTxt", "_discover_txt"};
  for (int row = 1; row <= 5; ++row) {
    // Rows 2 and 3 have no image and become plain rectangles with a default fill; the others are
    // images in the book's tint.
    StageRecord item{.gen = images[row - 1] ? "imageRect" : "rect",
                     .name = items[row - 1],
                     .dispatch = std::string(row == 1 ? "pages" : "pageDispatch"),
                     .x = g.axis,
                     .y = rowY(g, row),
                     .w = g.iconSize,
                     .h = g.iconSize,
                     .fill = images[row - 1] ? bookTint() : FillKey{}};
    // The test is needed because a string cannot be made from a null pointer.
    if (images[row - 1]) item.imgFile = images[row - 1];
    StageRecord text = label(labels[row - 1], "bookmark", row, g.axis, labelY(g, row), g);
    text.fill = bookTint();
    list.push_back(item);
    list.push_back(text);
  }
  return list;
}

// Names the labels of both menus, the cover's five first and then the book's five. They repeat the
// label arrays of the two list functions, so a renamed label must change here too. The vector is
// built on the first call and lives on, so the reference stays valid.
const std::vector<std::string>& menuLabelNames() {
  static const std::vector<std::string> names{
      "_discoverTxt", "_parentsTxt", "_langTxt", "_creditsTxt",    "_helpTxt",
      "_pagesTxt",    "_textTxt",    "_readTxt", "_frontCoverTxt", "_discover_txt"};
  return names;
}

// Hands out the same constant that the book menu's records use, so a repainted item matches those
// left as built.
const Components& bookMenuTint() {
  return kBookTint;
}

}  // namespace book
