#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/stage_record.hpp"

namespace book {

// The parameters an overlay's create reads; the keys in use.
struct OverlayParams {
  std::optional<std::string> page;  // the parental gate's destination
  std::optional<double> navWidth;   // the page grid's panel width

  // The field guide's entry panel: the entry number, the margins around the full-size
  // picture and its width.
  std::optional<int> index;
  std::optional<double> margLeft, margTop, titleW;

  // The game menu: its mode ("welcome", "options") and the last result ("win", "lose").
  std::optional<std::string> imgMode, optionType;

  // The bird's text panel: its size and its top centre.
  std::optional<double> w, h, x, y;

  // The slideshow: the slides' stage list, whether it formats them (true when absent), the
  // number of the first slide shown (1 when absent) and what it calls with the name of every
  // slide it shows.
  std::optional<StageList> objList;
  std::optional<bool> autoFormat;
  std::optional<int> groupID;
  std::function<void(const std::string&)> function1;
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
