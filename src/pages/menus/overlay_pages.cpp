/*
 * Lays out 21 page thumbnails, pops them in one after another and turns to the page that is
 * tapped. create makes the cells small and invisible, lights the current page's cell and starts
 * tick, which schedules one pop per cell. A tap arrives as "goto" and choose reads the page from
 * the thumbnail's name, switches the grid off and changes the page after a short delay. cells_
 * holds the cells in page order, so page n is at index n - 1.
 */
#include "pages/menus/overlay_pages.hpp"

#include <cmath>

#include "framework/object_fields.hpp"
#include "framework/overlays.hpp"

namespace book {

namespace {

constexpr double kStaggerStep = 25;  // ms added to the next pop's delay after each pop
constexpr double kCurlW = 164, kCurlH = 158;
constexpr double kFrameMargin = 25, kFrameRadius = 4, kFrameStroke = 12;
constexpr double kNumberSize = 44;
constexpr double kStartScale = 0.4;
constexpr double kDimmed = 0.8;

// The page a thumbnail's name names; 0 for a name that is no page of the grid.
int pageNumber(const std::string& name) {
  PageId id = readPageId(name);
  const int* n = std::get_if<int>(&id);
  return n && *n >= 1 && *n <= PageGridLayout::kCells ? *n : 0;
}

}  // namespace

// Margins and gaps come off before the division. A width of 2048 with a panel of 268 leaves 2048 -
// 268 - 200 - 80 = 1500, so a thumbnail is 500 wide.
PageGridLayout::PageGridLayout(double screenWidth, double screenHeight, double navWidth)
    : thumbWidth((screenWidth - navWidth - 2 * kMargin - (kColumns - 1) * kGap) / kColumns),
      thumbHeight((screenHeight - 2 * kMargin - (kRows - 1) * kGap) / kRows) {}

platform::Point PageGridLayout::cellPoint(int n) const {
  // Adding kColumns - 1 rounds the division up. Cell 5 gives row 7 / 3 = 2 and column 5 - 3 = 2.
  int row = (n + kColumns - 1) / kColumns;
  int column = n - kColumns * (row - 1);
  return {kMargin + (column - 1) * (thumbWidth + kGap), kTop + (row - 1) * (thumbHeight + kGap)};
}

OverlayPages::OverlayPages(const EngineServices& services)
    : OverlayScene(services, overlayPath("pages")) {
  listen("goto", [this](const platform::Event& event) { choose(event); });
}

void OverlayPages::create(const OverlayParams& params) {
  const Device& device = services.device;
  build({{.group = "thumbs"}});
  PageGridLayout layout(device.screenWidth, device.screenHeight, params.navWidth.value_or(0));
  for (int n = 1; n <= PageGridLayout::kCells; ++n) makeCell(layout, n);
  // The cells must exist by now, because highlight indexes cells_. A current page that is not a
  // number lights none.
  if (const int* current = std::get_if<int>(&services.gal.pageCur)) highlight(*current, true);
  tick();
  services.audiolist.play({.name = "btn_pages", .volume = 0.8});
}

void OverlayPages::makeCell(const PageGridLayout& layout, int n) {
  auto& display = services.platform.display;
  const double tw = layout.thumbWidth, th = layout.thumbHeight;
  // The parts stand about the thumbnail's centre, the frame's outer edge at (0, 0).
  const double px = (tw + kFrameMargin) / 2, py = (th + kFrameMargin) / 2;
  auto cell = display.newGroup(group.at("thumbs"));
  cell->name = "thumbGP" + std::to_string(n);

  auto thumb =
      display.newImage(cell, "images/shared/thumbs/thumb_" + std::to_string(n) + "@2.png", tw, th);
  thumb->x = px;
  thumb->y = py;
  thumb->alpha = kDimmed;
  // choose reads this name back as the page number.
  thumb->name = std::to_string(n);
  fields(*thumb).dispatch = Dispatch(std::string("goto"));
  services.plist.enable(thumb, true);

  auto curl = display.newImage(cell, "images/shared/thumbs/curl.png", kCurlW, kCurlH);
  curl->x = px - tw / 2 + kCurlW / 2;
  curl->y = py - th / 2 + kCurlH / 2;

  auto number = display.newText(
      cell,
      {.text = std::to_string(n), .x = px - 0.37 * tw - 20, .y = py - 40, .fontSize = kNumberSize});
  number->fill = platform::Paint::solid({0, 0, 0});

  auto frame =
      display.newRoundRect(cell, px, py, tw + kFrameMargin, th + kFrameMargin, kFrameRadius);
  frame->fill = {};
  frame->stroke = platform::Paint::solid({1, 1, 1});
  frame->strokeWidth = kFrameStroke;
  frame->alpha = 0;

  // With both anchors at 0, the point from cellPoint places the cell's top-left corner.
  cell->anchorChildren = true;
  cell->anchorX = 0;
  cell->anchorY = 0;
  platform::Point point = layout.cellPoint(n);
  cell->x = point.x;
  cell->y = point.y;
  cell->xScale = cell->yScale = kStartScale;
  cell->alpha = 0;
  cells_.push_back(cell);
}

// The thumbnail is the cell's first child, the frame its last.
void OverlayPages::highlight(int n, bool on) {
  if (n < 1 || n > static_cast<int>(cells_.size())) return;
  const auto& parts = cells_[n - 1]->children();
  parts.front()->alpha = on ? 1 : kDimmed;
  parts.back()->alpha = on ? 1 : 0;
}

// Runs until 21 pops are scheduled. Each pop takes the delay in force at its tick, and stagger_
// grows when a pop runs, so ticks before the first pop share the delay of 25.
void OverlayPages::tick() {
  if (ticks_ == PageGridLayout::kCells) return;
  ++ticks_;
  schedule("thumb", stagger_, [this] { pop(); });
  schedule("show", 1, [this] { tick(); });
}

void OverlayPages::pop() {
  stagger_ += kStaggerStep;
  if (popped_ == static_cast<int>(cells_.size())) return;
  const auto& cell = cells_[popped_++];
  // popped_ has already moved on, so the first cell's tag is "scale1".
  tween({.obj = cell,
         .tag = "scale" + std::to_string(popped_),
         .time = 0.25,
         .scale = 1,
         .alpha = 1,
         .ease = "outBack"});
}

void OverlayPages::choose(const platform::Event& event) {
  if (!event.target) return;
  int n = pageNumber(event.target->name);
  if (n == 0) return;
  services.audiolist.play({.name = "btn_select", .volume = 0.5});
  services.platform.touches.setFocus(event.target);
  services.control.tran(TurnFlag::Curl);
  services.plist.enable(group.at("thumbs"), false);
  // The old page goes dark before the new one lights, so a tap on the current page leaves it lit.
  if (const int* current = std::get_if<int>(&services.gal.pageCur)) highlight(*current, false);
  highlight(n, true);
  services.audiolist.globlDispose();
  schedule("page", 100, [this, n] { services.control.changePage(PageId(n)); });
}

}  // namespace book
