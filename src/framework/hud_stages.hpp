#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/device.hpp"
#include "framework/stage_record.hpp"

namespace book {

// Where the bookmark HUD stands on this screen, in content units.
struct HudGeometry {
  double k = 1;  // HUD factor: 1.4 on small screens
  double margin = 60;
  double ribbonWidth = 186;
  double axis = 0;      // x of the ribbon's centre line
  double navWidth = 0;  // width of the open panel
  double s = 1;         // screen factor: screen width / 2048
  double fontSize = 50;
  double rowTop = 0;  // y of the first menu row
  double rowStep = 0;
  double iconSize = 196;     // side of a menu icon
  double labelOffset = 120;  // from a menu icon's centre down to its label's centre
  // The box a menu label is fitted into: inside the panel's strip, between its icon and the
  // next row's.
  double labelWidth = 0, labelHeight = 0;
};

HudGeometry hudGeometry(const Device& device);

// The drawn ribbon's height in its own units; at rest its centre lies on the top edge.
inline constexpr double kRibbonHeight = 400;

// How a shared builder names its objects: the HUD's "_bmclr", an overlay's "bmclr_1".
using NameOf = std::function<std::string(const std::string& base)>;

// A black rectangle over the whole screen: the HUD's black screen, an overlay's dimmer.
StageRecord fullScreenShade(const Device& device, const std::string& name, double alpha);
// The full-screen frame and the page-edge strip just beyond the right edge.
StageList frameRecords(const Device& device, const std::string& group, const std::string& frame,
                       const std::string& edge);
// Four mirrored quarters of the paper texture, tinted black at half strength; the layer is
// stretched to the screen's width.
StageList textureRecords(const Device& device, const std::string& group, const NameOf& name);
// The ribbon's shadow, body and hem with an invisible button over the body.
StageList ribbonRecords(const std::string& group, const NameOf& name, Dispatch button);

// The HUD's stage lists: "setup" (frame to the menu holder), then "cover" (home page) or
// "book" (every other page).
StageList hudSetupList(const Device& device, const HudGeometry& geometry);
StageList hudCoverList(const HudGeometry& geometry);
StageList hudBookList(const HudGeometry& geometry);
// The names of the menu labels of the cover menu and of the book menu.
const std::vector<std::string>& menuLabelNames();
// The one tint of the book menu's items and labels.
const Components& bookMenuTint();

}  // namespace book
