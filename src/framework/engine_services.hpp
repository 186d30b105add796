#pragma once

#include "framework/anchorgroups.hpp"
#include "framework/audiolist.hpp"
#include "framework/bm_overlay.hpp"
#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "framework/page_control.hpp"
#include "framework/plist.hpp"
#include "framework/ui.hpp"
#include "platform/platform.hpp"
#include "presets/animpresets.hpp"
#include "presets/particles1.hpp"
#include "presets/sc_table.hpp"
#include "presets/tiles.hpp"

namespace book {

class Overlays;

// The engine's modules, owned by the running book: what the HUD, the overlays and the page
// modules build, animate and sound with. They keep this and nothing else of the book.
struct EngineServices {
  platform::Platform& platform;
  Gal& gal;
  PageControl& control;  // page turns, parts, narration and the live HUD
  const Device& device;
  Plist& plist;
  Animpresets& animpresets;
  Audiolist& audiolist;
  Anchorgroups& anchorgroups;
  Tiles& tiles;
  Particles1& particles1;
  ScTable& scTable;
  BmOverlay& bmOverlay;
  Ui& ui;
  Overlays& overlays;  // where the HUD, a page or an overlay shows an overlay
};

}  // namespace book
