#pragma once

#include "framework/anchorgroups.hpp"
#include "framework/audiolist.hpp"
#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "framework/overlays.hpp"
#include "framework/plist.hpp"
#include "platform/platform.hpp"
#include "presets/animpresets.hpp"
#include "presets/particles1.hpp"
#include "presets/sc_table.hpp"
#include "presets/tiles.hpp"

namespace book {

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
  Overlays& overlays;
};

}  // namespace book
