/*
 * Holds the table of overlay fades and builds an overlay's show request from its short name.
 * Lookup goes by module path, so a request first turns the name into a path and then compares it
 * with the path of each entry.
 */
#include "framework/overlay_request.hpp"

namespace book {

const std::vector<OverlayFade>& overlayFades() {
  static const std::vector<OverlayFade> fades{
      {.name = "pgate", .isModal = true, .fadeIn = 100, .hideFade = 250},
      {.name = "lang", .isModal = true, .fadeIn = 100, .hideFade = 250},
      {.name = "pages", .isModal = false, .fadeIn = 400, .hideFade = 250},
      {.name = "credits", .isModal = true, .fadeIn = 100, .hideFade = 100},
      {.name = "help", .isModal = true, .fadeIn = 100, .hideFade = 100},
      {.name = "discover", .isModal = true, .fadeIn = 400, .hideFade = 250},
      {.name = "slide2", .isModal = true, .fadeIn = 0, .hideFade = 100},
      {.name = "slide", .isModal = true, .fadeIn = 400, .hideFade = 250},
      {.name = "game", .isModal = true, .fadeIn = 400, .hideFade = 250},
      {.name = "voice", .isModal = false, .fadeIn = 400, .hideFade = 400},
  };
  return fades;
}

const OverlayFade* overlayFade(const std::string& path) {
  // Whole paths are compared, so "slide" never matches "slide2"; the returned pointer leads into
  // the static table and stays valid.
  for (const auto& fade : overlayFades())
    if (overlayPath(fade.name) == path) return &fade;
  return nullptr;
}

std::string overlayPath(const std::string& name) {
  return "pages.overlay_" + name;
}

OverlayRequest overlayRequest(const std::string& name, OverlayParams params) {
  OverlayRequest request{.params = std::move(params)};
  // A name outside the table keeps the defaults, not modal with a 0 ms fade-in, and still carries
  // its parameters.
  if (const OverlayFade* fade = overlayFade(overlayPath(name))) {
    request.isModal = fade->isModal;
    request.time = fade->fadeIn;
  }
  return request;
}

}  // namespace book
