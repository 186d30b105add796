/*
 * Lays one shade at 0.4 over the screen and adds no listener, so the request to close must come
 * from elsewhere.
 */
#include "pages/menus/overlay_template.hpp"

#include "framework/hud_stages.hpp"
#include "framework/overlay_request.hpp"

namespace book {

OverlayTemplate::OverlayTemplate(const EngineServices& services)
    : OverlayScene(services, overlayPath("template")) {}

void OverlayTemplate::create(const OverlayParams&) {
  build({{.group = "bg"}, fullScreenShade(services.device, "frame", 0.4)});
}

}  // namespace book
