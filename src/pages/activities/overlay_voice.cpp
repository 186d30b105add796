/*
 * Builds a text overlay in two stages and tears it down on one event. `create` keeps the panel's
 * geometry in `panel_` and springs the background open; the tween's completion calls `opened`,
 * which reads that geometry to add the text, the cross and the scroll view. The exit button
 * dispatches "hideOverlay", which the constructor routes to `close`. `onDestroy` then gives back
 * the touch focus that `close` took.
 */
#include "pages/activities/overlay_voice.hpp"

#include "framework/overlays.hpp"

namespace book {

namespace {

constexpr double kRadius = 20;
constexpr double kBgStartAlpha = 0.1;
constexpr double kBgAlpha = 0.6;
constexpr double kCrossSize = 86;   // times scale
constexpr double kCrossInset = 60;  // from the panel's right edge, times scale
constexpr double kCrossY = 100;

}  // namespace

OverlayVoice::OverlayVoice(const EngineServices& services)
    : OverlayScene(services, overlayPath("voice")) {
  listen("hideOverlay", [this](const platform::Event&) { close(); });
}

void OverlayVoice::create(const OverlayParams& params) {
  // Kept in a member because `opened` needs it after the tween, when `params` is gone; a missing
  // value counts as 0.
  panel_ = {.w = params.w.value_or(0),
            .h = params.h.value_or(0),
            .x = params.x.value_or(0),
            .y = params.y.value_or(0)};
  build({
      {.group = "bg", .gAlpha = kBgStartAlpha},
      {.gen = "roundRect",
       .name = "frame",
       .x = panel_.x,
       .y = panel_.y,
       .w = panel_.w,
       .h = panel_.h,
       .anchor = {0.5, 0},
       .fill = {0.0},
       .cornerRadius = kRadius},
  });
  // The panel springs open from its centre.
  auto bg = group.at("bg");
  bg->xScale = bg->yScale = 0.1;
  // The alpha applies to the "bg" group alone, so text and cross, built later in their own groups,
  // aren't dimmed by it.
  tween({.obj = bg,
         .tag = "voiceIn",
         .time = 0.5,
         .scale = 1,
         .alpha = kBgAlpha,
         .ease = "outElastic",
         .onComplete = [this](const platform::ObjectPtr&) { opened(); }});
}

void OverlayVoice::opened() {
  const Device& d = services.device;
  const double scale = d.scale;
  // Measured from the screen's centre, so the panel must be centred there. With centre 1024, width
  // 1200 and scale 1 the cross sits at 1024 + 600 - 60 = 1564.
  const double crossX = d.screenCenterX + panel_.w / 2 - kCrossInset * scale;
  build(
      {
          {.group = "text"},
          {.gen = "text",
           .name = "voice",
           .x = 0,
           .y = 0,
           .w = panel_.w - 2 * kMargin,
           .anchor = {0, 0},
           .fill = {1.0},
           .textMulti = true,
           .file = "voice",
           .font = "malonia"},
          {.group = "cross", .gAlpha = 0},
          {.gen = "imageRect",
           .name = "exit",
           .x = crossX,
           .y = kCrossY,
           .w = kCrossSize * scale,
           .h = kCrossSize * scale,
           .imgFile = "ui/cross2"},
          {.gen = "button",
           .name = "exitBtn",
           .dispatch = std::string("hideOverlay"),
           .x = crossX,
           .y = kCrossY,
           .w = kCrossSize * scale,
           .h = kCrossSize * scale},
      },
      "text");
  tween({.obj = group.at("cross"), .tag = "crossIn", .time = 0.4, .alpha = 1});
  // On a 2048 wide screen a 1200 wide panel gives left 424 + 50 = 474 and width 1100.
  scrollView_ = platform::ScrollView::create(services.platform.runtime, services.platform.touches,
                                             {.left = (d.screenWidth - panel_.w) / 2 + kMargin,
                                              .top = panel_.y + kMargin,
                                              .width = panel_.w - 2 * kMargin,
                                              .height = panel_.h - 2 * kMargin,
                                              .horizontalScrollDisabled = true,
                                              .isBounceEnabled = false,
                                              .bottomPadding = kBottomPadding},
                                             view());
  scrollView_->content()->insert(group.at("text"));
  // The scroll view was created after the cross, so the cross has to be raised again to stay on
  // top.
  group.at("cross")->toFront();
}

void OverlayVoice::close() {
  auto button = object("exitBtn");
  // The button exists only once `opened` has run, so an event during the spring is ignored, as is
  // a repeat while closing.
  if (!button || closing()) return;
  services.audiolist.play({.name = "btn_select"});
  services.platform.touches.setFocus(button);
  services.plist.enable(button, false);
  services.gal.olVoice = false;
  hideOverlay();
}

void OverlayVoice::onDestroy() {
  auto& touches = services.platform.touches;
  // Focus is cleared only if the button still holds it, leaving another object's focus alone.
  if (auto button = object("exitBtn"); button && touches.focus() == button)
    touches.setFocus(nullptr);
}

}  // namespace book
