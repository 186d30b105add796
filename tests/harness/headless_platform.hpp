#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/platform.hpp"
#include "platform/runner/runner.hpp"
#include "platform/system/scripted_system.hpp"

namespace harness {

// Options of a test platform: headless, no renderer unless asked for, the test fixtures as
// content root, the log captured from the start.
platform::PlatformOptions headlessOptions(bool render = false);

// A headless platform with a runner, and the runner's steps as calls. A step that fails is a
// test failure.
class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(const platform::PlatformOptions& options = headlessOptions());
  virtual ~HeadlessPlatform() = default;

  void wait(double ms);
  void tap(double x, double y);
  void tap(const std::string& name);
  void drag(double x1, double y1, double x2, double y2, double ms);
  void key(const std::string& keyName);
  void shot(const std::string& file);
  void alert(const std::string& buttonLabel);
  void resume();

  // The first object of that name on stage (shown or not), or the first one on screen.
  platform::ObjectPtr find(const std::string& name) const;
  platform::ObjectPtr findOnScreen(const std::string& name) const;

  const std::vector<std::string>& log() const { return platform.log.captured(); }
  const std::vector<platform::MixerRecord>& mixer() const;
  platform::ScriptedSystem& system() const;

  platform::Platform platform;
  platform::Runner runner{platform};

 private:
  static void check(const platform::StepError& error);
};

}  // namespace harness
