#pragma once

#include <string>

#include "book/back_key.hpp"
#include "book/keep_awake.hpp"
#include "book/page_machine.hpp"
#include "framework/anchorgroups.hpp"
#include "framework/audiolist.hpp"
#include "framework/bm.hpp"
#include "framework/bm_overlay.hpp"
#include "framework/device.hpp"
#include "framework/engine_services.hpp"
#include "framework/gal.hpp"
#include "framework/overlays.hpp"
#include "framework/plist.hpp"
#include "framework/scenetran.hpp"
#include "framework/ui.hpp"
#include "pages/page_module.hpp"
#include "platform/platform.hpp"
#include "presets/animpresets.hpp"
#include "presets/particles1.hpp"
#include "presets/sc_table.hpp"
#include "presets/tiles.hpp"
#include "scripts/debug_console.hpp"

namespace book {

struct BookOptions {
  bool diagnostics = false;  // keep the diagnostic output on (development)
};

// One running book on a platform. Making it computes the device profile (which says what
// kind of screen it found), silences the diagnostic output and loads the engine modules;
// start() runs the rest of the start-up and shows the first page.
class Book {
 public:
  explicit Book(platform::Platform& platform, BookOptions options = {});
  ~Book();
  Book(const Book&) = delete;
  Book& operator=(const Book&) = delete;

  void start();

  // One line with the page position, the reader's switches and the scenes shown.
  std::string stateLine() const;

  platform::Platform& platform;
  Gal gal;
  Device device;
  DebugConsole debugConsole;
  Animpresets animpresets;
  ScTable scTable;
  // Made before the services, which hold it as the page control; it only refers to the
  // modules it drives.
  PageMachine pageMachine;
  // The engine's modules as the HUD, the overlays and the pages receive them; it only refers
  // to the modules, some of which are made after it.
  EngineServices services;
  Bm bm;
  Plist plist;
  Anchorgroups anchorgroups;
  Tiles tiles;
  Particles1 particles1;
  Scenetran scenetran;
  Audiolist audiolist;
  PageRegistry pages;
  KeepAwake keepAwake;
  BackKey backKey;
  BmOverlay bmOverlay;
  Ui ui;
  Overlays overlays;
};

}  // namespace book
