/*
 * Shows an instruction panel whose activity box plays a repeating demonstration. A timer counts
 * tenths, and each count is written into the wipe effect on the box's filled picture; at ten the
 * sticker appears, and after a hold the cycle starts again. One round takes 10 × 300 + 2000 = 5000
 * ms. The effect must be set up before the first cycle, since the cycle writes its progress into
 * the effect's parameters.
 */
#include "pages/menus/overlay_discover.hpp"

#include "framework/hud_stages.hpp"
#include "framework/overlays.hpp"
#include "platform/render/linear_wipe.hpp"
#include "platform/render/renderer.hpp"

namespace book {
namespace {

constexpr int kTicks = 10;
constexpr double kTickMs = 300;
constexpr double kHoldMs = 2000;
// Centre of the box above the panel's middle: 360 high, it covers y -370 to -10 and leaves the
// lower half to the text.
constexpr double kBoxY = -190;

FillKey paint(const Components& color) {
  FillKey fill;
  fill.value = color;
  return fill;
}

// The panel is laid out about its own centre in design units; its group is placed on the
// screen's centre and scaled after the build.
StageList stageRecords(const Device& d) {
  const double cx = d.screenCenterX, cy = d.screenCenterY;
  auto box = [](const std::string& name, const std::string& file) -> StageRecord {
    return {.gen = "imageRect",
            .name = name,
            .x = 0,
            .y = kBoxY,
            .w = 360,
            .h = 360,
            .imgFile = "discover/" + file};
  };
  StageRecord inner = box("inner1", "inner1_1");
  inner.fill = paint({0.95, 0.92, 0.84});
  StageRecord sticker = box("_zeko", "zeko_1");
  sticker.alpha = 0;
  return {
      {.group = "bg_ol"},
      fullScreenShade(d, "bg_ol", 0.4),
      {.group = "frame", .gX = cx, .gY = cy},
      {.gen = "imageRect", .name = "bg_paper", .w = 1300, .h = 1100, .imgFile = "ui/bg_paper"},
      {.gen = "imageRect", .name = "frame2", .w = 1300, .h = 1100, .imgFile = "ui/frame_lang"},
      {.gen = "imageRect",
       .name = "btn_rtn",
       .x = 600,
       .y = -500,
       .w = 140,
       .h = 140,
       .imgFile = "ui/btn_rtn"},
      {.gen = "text",
       .name = "instruct_ol",
       .y = 260,
       .fill = paint({0, 0, 0}),
       .pageText = "discover",
       .textStart = 1,
       .textEnd = 4,
       .font = "newzald",
       .fontSize = 80,
       .space = 80},
      {.group = "zeko"},
      box("_outer", "outer1"),
      inner,
      box("_inner2", "inner1_2"),
      sticker,
      {.group = "btn_rtn"},
      {.gen = "button",
       .name = "btn_back",
       .dispatch = std::string("hideOverlay"),
       .x = cx,
       .y = cy,
       .w = d.screenWidth,
       .h = d.screenHeight},
  };
}

}  // namespace

OverlayDiscover::OverlayDiscover(const EngineServices& services)
    : OverlayScene(services, overlayPath("discover")) {
  listen("hideOverlay", [this](const platform::Event&) { hideOverlay(); });
  // There may be no renderer, and then no filter is registered. With one, the effect is known by
  // name before create() assigns it to the picture.
  if (services.platform.renderer)
    services.platform.renderer->filters().add(platform::kLinearWipeEffect,
                                              platform::linearWipeFilter());
}

void OverlayDiscover::create(const OverlayParams&) {
  build(stageRecords(services.device));
  auto frame = group.at("frame");
  // The box pictures are placed about the origin, so they land on the panel only once their group
  // is inside the frame; from then on they scale, enter and leave with it.
  frame->insert(group.at("zeko"));
  scalePanel(frame);

  if (auto fill = object("_inner2")) {
    fill->effect = platform::kLinearWipeEffect;
    // Replaces the whole parameter set, so it has to come before startCycle(), whose first step
    // adds "progress" to it.
    fill->effectParams = {{"directionX", 0}, {"directionY", -1}, {"smoothness", 0.001}};
  }
  startCycle();
  panelEntry(frame);
  after("inMenu", 300, [this] { services.audiolist.play({.name = "btn_appear"}); });
}

void OverlayDiscover::exit(std::function<void()> done) {
  after("away", 250, [this] { services.audiolist.play({.name = "away"}); });
  panelExit(group.at("frame"), 0, std::move(done));
}

// The fill rises a tenth every 300 ms; full, it shows the sticker for 2 s, then empties.
void OverlayDiscover::startCycle() {
  tenths_ = 0;
  showProgress();
  if (auto sticker = object("_zeko")) sticker->alpha = 0;
  // Limited to ten ticks, so the timer runs out by itself when the box is full, before the hold
  // begins.
  every("discoverTicks", kTickMs, kTicks, [this](int) { tick(); });
}

void OverlayDiscover::tick() {
  ++tenths_;
  showProgress();
  // Only the tenth tick passes this point, so the sticker and the hold happen once a round.
  if (tenths_ < kTicks) return;
  if (auto sticker = object("_zeko")) sticker->alpha = 1;
  after("discoverHold", kHoldMs, [this] { startCycle(); });
}

// Turns the count into the effect's fraction: 3 tenths give 0.3, and 10 give 1.
void OverlayDiscover::showProgress() {
  if (auto fill = object("_inner2")) fill->effectParams["progress"] = tenths_ / 10.0;
}

}  // namespace book
