#pragma once

#include <optional>
#include <string>
#include <vector>

namespace book {

// The parameters an overlay's create reads; the keys in use.
struct OverlayParams {
  std::optional<std::string> page;  // the parental gate's destination
  std::optional<double> navWidth;   // the page grid's panel width
};

// How a caller shows an overlay: modal or not, the fade-in and the overlay's parameters.
struct OverlayRequest {
  bool isModal = false;
  std::string effect = "fade";
  double time = 0;  // ms of the fade-in
  OverlayParams params;
};

// The overlays' requests and their hide fades, by overlay name.
struct OverlayFade {
  std::string name;
  bool isModal = false;
  double fadeIn = 0;    // ms
  double hideFade = 0;  // ms
};
const std::vector<OverlayFade>& overlayFades();
// The entry of the overlay of a module path; none for an overlay not in the table.
const OverlayFade* overlayFade(const std::string& path);
// The hide fade of an overlay not in the table.
inline constexpr double kDefaultHideFade = 250;

// "pages.overlay_" and the overlay's name.
std::string overlayPath(const std::string& name);
// The request of an overlay in the table, with its parameters.
OverlayRequest overlayRequest(const std::string& name, OverlayParams params = {});

}  // namespace book
