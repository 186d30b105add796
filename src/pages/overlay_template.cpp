/*
 * Dims the screen with one black rectangle at 0.4, placed at the screen's centre with its full
 * width and height, and adds no listener of its own.
 */
#include "pages/overlay_template.hpp"

#include "framework/overlays.hpp"

namespace book {

OverlayTemplate::OverlayTemplate(const OverlayServices& services)
    : OverlayScene(services, overlayPath("template")) {}

void OverlayTemplate::create(const OverlayParams&) {
  const Device& device = services.device;
  build({
      {.group = "bg"},
      {.gen = "rect",
       .name = "frame",
       .x = device.screenCenterX,
       .y = device.screenCenterY,
       .w = device.screenWidth,
       .h = device.screenHeight,
       .alpha = 0.4,
       .fill = {0, 0, 0}},
  });
}

}  // namespace book
