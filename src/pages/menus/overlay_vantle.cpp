/*
 * Shows a card with a text and a close image over a shade, then fades the black screen out. The
 * close image dispatches "hideOverlay", which the constructor's listener turns into the close.
 */
#include "pages/menus/overlay_vantle.hpp"

#include "framework/hud_stages.hpp"
#include "framework/overlays.hpp"

namespace book {

OverlayVantle::OverlayVantle(const EngineServices& services)
    : OverlayScene(services, overlayPath("vantle")) {
  listen("hideOverlay", [this](const platform::Event&) { hideOverlay(); });
}

void OverlayVantle::create(const OverlayParams&) {
  const Device& device = services.device;
  build({
      {.group = "bg"},
      fullScreenShade(device, "vantle_dimmer", 0.6),
      {.group = "card", .gX = device.screenCenterX, .gScale = device.scale},
      {.gen = "rect",
       .name = "vantle_card",
       .x = 1024,
       .y = 768,
       .w = 1400,
       .h = 1200,
       .fill = {0.95, 0.92, 0.85}},
      {.gen = "text",
       .name = "vantle_text",
       .x = 1024,
       .y = 768,
       .fill = {0},
       .pageText = "vantle",
       .fontSize = 40},
      {.gen = "imageRect",
       .name = "vantle_close",
       .dispatch = "hideOverlay",
       .x = 1660,
       .y = 230,
       .w = 120,
       .h = 120,
       .imgFile = "ui/exit"},
  });
  // The card is built before the black lifts, so the fade uncovers a finished overlay. The flag
  // set by the gate's pass is cleared along with it.
  services.gal.fadeBlack = false;
  services.control.blackFade({.time = 0.25, .alpha = 0});
}

}  // namespace book
