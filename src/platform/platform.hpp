#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/display.hpp"
#include "platform/display/screen.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/touch.hpp"
#include "platform/runtime/content_root.hpp"
#include "platform/runtime/log.hpp"
#include "platform/runtime/runtime.hpp"

namespace platform {

class SceneManager;
class Audio;
class System;
class Renderer;

struct PlatformOptions {
  bool headless = true;   // virtual clock, simulated mixer, scripted system services
  bool render = true;     // false: no renderer at all (tests that look at no pixels)
  int pixelWidth = 1024;  // the screen in landscape, in pixels
  int pixelHeight = 768;
  std::string model = "Desktop";
  std::string platformName = "linux";
  std::string storeAppId;  // the store identifier of the maker's other app; none by default
  int density = 0;         // dots per inch; 0 when not reported
  std::filesystem::path assets = "assets";
  std::optional<std::uint64_t> seed;  // none: a fresh random seed (0 on the virtual clock)
  std::filesystem::path documents;    // the app's documents folder; empty: the user's data folder
  bool captureLog = false;            // keep every diagnostic line from the start (tests)
  ScreenConfig screen;                // the content area and the image sets
};

// Everything the platform offers the program, made and owned in one place. The content area
// and the image set follow from the screen and the screen configuration, once: the stage
// takes the content area, the display's image loader the image set, and the program reads
// both in `screen`. The screen size may be given either way round, the book runs in
// landscape.
class Platform {
 public:
  explicit Platform(const PlatformOptions& options);
  // Ends in one order: what the program left in the frame loop (releaseProgram), then the
  // scenes, the system services, the mixer and the renderer, then the display tree, the
  // display and the runtime.
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Drops everything of the program's that the platform would still call or hold: the frame
  // loop's callbacks (timers, tweens, listeners and what they capture) and the objects on
  // the stage. A program calls it before its own modules go, so
  // that nothing destroyed on the way reaches a module that is gone; it may be called again.
  void releaseProgram();

  PlatformOptions options;
  Screen screen;
  Log log;
  ContentRoot content;
  Runtime runtime;
  Display display;
  Stage stage;
  TouchDispatcher touches;
  std::uint64_t seed;               // the random seed in force
  std::filesystem::path documents;  // where the program may keep files of its own
  std::unique_ptr<SceneManager> scenes;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<System> system;
  std::unique_ptr<Renderer> renderer;  // null without rendering
};

}  // namespace platform
