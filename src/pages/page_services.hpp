#pragma once

#include <functional>
#include <map>
#include <string>

#include "framework/anchorgroups.hpp"
#include "framework/audiolist.hpp"
#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "framework/plist.hpp"
#include "platform/platform.hpp"
#include "presets/animpresets.hpp"
#include "presets/particles1.hpp"
#include "presets/sc_table.hpp"
#include "presets/tiles.hpp"

namespace book {

// An overlay scene to show above the page: its module path ("pages.overlay_pgate"), how it
// comes in, and the parameters its create and show steps receive.
struct OverlayCall {
  std::string path;
  bool isModal = false;
  std::string effect;
  double time = 0;  // ms
  std::map<std::string, std::string> params;
};

// What a page module builds, animates and sounds with: the engine's modules, owned by the
// running book. A page keeps this and nothing else of the book.
struct PageServices {
  platform::Platform& platform;
  Gal& gal;
  const Device& device;
  Plist& plist;
  Animpresets& animpresets;
  Audiolist& audiolist;
  Particles1& particles1;
  Anchorgroups& anchorgroups;
  Tiles& tiles;
  ScTable& scTable;
  // Shows an overlay scene by its module path; set by the book once overlays can be shown.
  std::function<void(const OverlayCall&)> showOverlay;
};

}  // namespace book
