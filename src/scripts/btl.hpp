#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/device.hpp"
#include "platform/display/text.hpp"
#include "platform/platform.hpp"
#include "platform/runtime/lifetime.hpp"

namespace book {

// How the profiler hands out what it measures.
enum class BtlMode {
  Log = 1,     // writes to the diagnostic output
  Panel = 2,   // shows a draggable panel
  Return = 3,  // returns the values to the caller
};

struct BtlSettings {
  BtlMode drawMode = BtlMode::Log;
  std::size_t stackDelay = 10;      // entries `stack` collects before it writes one
  std::string timeRoute = "stack";  // the member that takes the frame rate in mode 1
  std::string memRoute = "stack";   // the member that takes the memory lines in mode 1
  bool memoryInMb = true;
};

// A small profiler for the book's developers: frame rate, program and texture memory, and a
// stack that thins out a stream of values. Settings are fixed when it is made.
class Btl {
 public:
  using Values = std::vector<std::string>;

  // The panel's group lies on the platform's top layer.
  Btl(platform::Platform& platform, const Device& device, BtlSettings settings = {});
  Btl(const Btl&) = delete;
  Btl& operator=(const Btl&) = delete;

  const BtlSettings settings;
  const platform::GroupPtr gui;  // holds the panel of mode 2; empty otherwise

  // Mode 1 writes each value; mode 3 keeps them and returns all kept so far.
  Values log(const Values& values);
  // Collects values; once `stackDelay` or more are held, the latest is written (mode 1) or
  // returned (mode 3) and the collection starts again. The others are dropped.
  std::optional<std::string> stack(const Values& values);
  // Mode 1 keeps the values until `dump`.
  void cache(const Values& values);
  // Mode 1 writes the kept values and lets them go; mode 3 returns them and keeps them.
  Values dump();
  void updateTime();
  // Mode 1: frames a second since the previous call, 0 to 60, handed to the time route. Modes 2
  // and 3: the milliseconds since the previous call, to 3 decimals (mode 2 shows them).
  double elapsedTime();
  // The program's own memory in MB to 3 decimals; mode 1 hands "System Memory: N Mb" to the
  // memory route.
  double systemMemory();
  // Texture memory in MB to 3 decimals; mode 1 hands "Texture Memory: N Mb" to the memory
  // route. The renderer keeps no count of its textures, so this is 0.
  double textureMemory();
  // The program's globals beyond the usual ones: C++ keeps no table of globals, so there are
  // none. Mode 1 writes the list.
  Values extraGlobals();
  // Every global's name through `log`: none.
  Values allGlobals();

  double lastTime() const { return curTime_; }

 private:
  platform::Platform& platform_;
  Values t_, stack_, cache_;
  double prevTime_ = 0, curTime_ = 0;
  std::shared_ptr<platform::Text> timeText_, systemText_, textureText_;
  platform::Lifetime lifetime_;

  void route(const std::string& member, const std::string& value);
  void show(const std::shared_ptr<platform::Text>& line, const std::string& text);
  void makePanel(const Device& device);
};

// A number as the book writes it: whole numbers without decimals, others as short as they go.
std::string numberText(double value);
// Rounded to a number of decimals.
double roundTo(double value, int decimals);
// The memory the program's own objects take, in kilobytes.
double programMemoryKb();

}  // namespace book
