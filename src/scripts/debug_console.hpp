#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "platform/display/text.hpp"
#include "platform/platform.hpp"
#include "platform/runtime/lifetime.hpp"
#include "platform/runtime/timers.hpp"
#include "scripts/btl.hpp"

namespace book {

struct MemoryReading {
  double current = 0, previous = 0, change = 0;  // kilobytes
};

// Watches the program's memory from one call to the next.
class MemoryProbe {
 public:
  explicit MemoryProbe(platform::Log& log) : log_(log) {}
  // Unless `collect` is false, hands freed memory back first; unless `write` is false, writes
  // "Current mem: ..., Last mem: ..., Change in mem: ...". The first call reports no change.
  MemoryReading check(bool write = true, bool collect = true);

 private:
  platform::Log& log_;
  std::optional<double> previous_;
};

// The developer console. The running book uses only `print`, which silences the diagnostic
// output at start-up (tests still capture it); the other tools are called by hand while
// developing. What they put on screen lies on the platform's top layer and stays for the run.
class DebugConsole {
 public:
  // With `silence`, the console's `print` runs as it is made.
  DebugConsole(platform::Platform& platform, const Gal& gal, const Device& device, bool silence);
  ~DebugConsole();
  DebugConsole(const DebugConsole&) = delete;
  DebugConsole& operator=(const DebugConsole&) = delete;

  void print();
  // White lines every 50 units across the screen; every 100th is wider and labelled.
  void grid();
  // A memory probe that checks and writes every frame.
  MemoryProbe& leakTest();
  // Frame rate and memory at the top of the screen, every frame; a tap stops or restarts it.
  void performance();
  // "PAGE = " and the current page at the top of the screen, every frame.
  void showPage();
  // A button that switches wireframe drawing on and off at each release.
  void wireframe();
  // Loads the profiler and asks it every second for extra globals and for memory.
  Btl& btl();
  void suffix();
  void fontNames();

  // The readout of `performance` (two lines, the white one first) or of `showPage` (one).
  std::vector<std::shared_ptr<platform::Text>> text;
  bool added = false;    // the frame-rate readout is updated every frame
  int labelUpdater = 0;  // the frame listener of the readout started last
  // The renderer draws no wireframe yet: the switch is kept here.
  bool wireframeOn = false;

 private:
  platform::Platform& platform_;
  const Gal& gal_;
  const Device& device_;
  std::vector<std::unique_ptr<MemoryProbe>> probes_;
  std::vector<int> listeners_;
  std::vector<platform::TimerHandle> timers_;
  std::unique_ptr<Btl> btl_;
  platform::Lifetime lifetime_;

  int everyFrame(std::function<void(double now)> work);
  std::shared_ptr<platform::Text> topLine(const std::string& font, double size, double dx,
                                          double dy);
};

}  // namespace book
