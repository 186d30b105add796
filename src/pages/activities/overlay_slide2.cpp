/*
 * Shows one guide text on a framed panel that leaves room at its left for a title of a given
 * width. create() takes the panel's measures from geometry(), builds the back button, title block
 * and frame, and fades the panel in; when that ends, showText() builds the body and puts it in a
 * scroll view. The index, 1 by default, picks both the title line and the text file. The scroll
 * view exists only from that second step on, and onDestroy() lets go of it.
 */
#include "pages/activities/overlay_slide2.hpp"

namespace book {

namespace {

constexpr double kTitleHeight = 150;
constexpr double kInset = 25;
const Components kGreen{0, 0.6, 0.2};

}  // namespace

// Margins and title width left out count as 0. On a 2000 by 1500 screen with margLeft 100, margTop
// 80 and titleW 300, x0 is 450 and w 1500, ending 50 short of the right edge; h is 1380, ending 40
// short of the bottom. The text starts at 475, 255 and measures 1450 by 1180, 25 clear of the
// frame at the sides and bottom.
OverlaySlide2::Geometry OverlaySlide2::geometry(const Device& device, const OverlayParams& params) {
  const double margLeft = params.margLeft.value_or(0);
  const double margTop = params.margTop.value_or(0);
  Geometry at;
  at.x0 = 1.5 * margLeft + params.titleW.value_or(0);
  at.top = margTop;
  at.w = device.screenWidth - at.x0 - margLeft / 2;
  at.h = device.screenHeight - 1.5 * margTop;
  at.textX = at.x0 + kInset;
  at.textY = margTop + kInset + kTitleHeight;
  at.textW = at.w - 2 * kInset;
  at.textH = at.h - 2 * kInset - kTitleHeight;
  return at;
}

OverlaySlide2::OverlaySlide2(const EngineServices& services)
    : OverlayScene(services, overlayPath("slide2")) {}

void OverlaySlide2::create(const OverlayParams& params) {
  const Device& device = services.device;
  const Geometry at = geometry(device, params);
  const int index = params.index.value_or(1);

  StageRecord block{.gen = "rect",
                    .name = "titleBlock",
                    .group = "text",
                    .x = at.x0,
                    .y = at.top,
                    .w = at.w,
                    .h = kTitleHeight,
                    .anchor = {0, 0},
                    .gAlpha = 0};
  block.fill.value = kGreen;
  StageRecord frame{.gen = "rect",
                    .name = "txtFrame",
                    .x = at.x0,
                    .y = at.top,
                    .w = at.w,
                    .h = at.h,
                    .anchor = {0, 0},
                    .fill = {1, 1, 1, 0.01},
                    .stroke = 4,
                    .strokeClr = kGreen};
  // The back button has a group of its own, so it does not wait for the fade of "text", which also
  // holds the frame and the title.
  build({
      {.gen = "button",
       .name = "navBack",
       .group = "navBack",
       .dispatch = std::string("rtnOrig"),
       .x = device.screenWidth - 180,
       .y = 80,
       .w = 300,
       .h = 180},
      block,
      frame,
      {.gen = "text",
       .name = "blockTxt",
       .x = at.x0 + at.w / 2,
       .y = 300,
       .fill = {1, 1, 1},
       .pageText = "fguide",
       .textStart = index,
       .textEnd = index,
       .font = "newzald",
       .fontSize = device.screenSmall ? 100.0 : 90.0},
  });
  // The callback takes copies of index and at, since both locals are gone when the fade ends.
  tween({.obj = group.at("text"),
         .time = 0.1,
         .alpha = 1,
         .onComplete = [this, index, at](const platform::ObjectPtr&) { showText(index, at); }});
}

// The text, as wide as its view, scrolls up and down inside the frame below the title.
void OverlaySlide2::showText(int index, const Geometry& at) {
  StageRecord text{.gen = "text",
                   .name = "textScroll",
                   .group = "textScroll",
                   .x = 0,
                   .y = 0,
                   .w = at.textW,
                   .anchor = {0, 0},
                   .textMulti = true,
                   .file = "fguide" + std::to_string(index),
                   .font = "newzald",
                   .fontSize = services.device.screenSmall ? 55.0 : 40.0,
                   .gAlpha = 0};
  text.fill.value = Components{0.627, 0.627, 0.627};
  Registry& built = build({text});
  textView_ = platform::ScrollView::create(services.platform.runtime, services.platform.touches,
                                           {.left = at.textX,
                                            .top = at.textY,
                                            .width = at.textW,
                                            .height = at.textH,
                                            .horizontalScrollDisabled = true,
                                            .isBounceEnabled = false},
                                           view());
  textView_->name = "textView";
  auto shown = built.at("textScroll");
  shown->alpha = 0;
  // The text has to leave its group before removeLayer() below, or it would be removed along with
  // it.
  textView_->content()->insert(shown);
  shown->x = shown->y = 0;
  removeLayer("textScroll");
  tween({.obj = shown, .time = 1, .alpha = 1});
}

void OverlaySlide2::onDestroy() {
  // This may run before showText() has; resetting an empty pointer does nothing.
  textView_.reset();
}

}  // namespace book
