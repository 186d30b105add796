/*
 * Puts the runner's steps behind plain calls for tests. The options are made first, the platform
 * is built from them, and the runner works on that platform. Each step goes through the runner's
 * driver, and its result passes through check(); lookups and recordings are read from the platform
 * directly.
 */
#include "harness/headless_platform.hpp"

#include <gtest/gtest.h>

#include "harness/graphics_drivers.hpp"
#include "platform/runner/on_screen.hpp"

namespace harness {

platform::PlatformOptions headlessOptions(bool render) {
  platform::PlatformOptions options;
  options.headless = true;
  options.render = render;
  // Done while the options are made, so the drivers are held before a platform is built from them.
  if (render) keepGraphicsDriversLoaded();
  options.assets = BOOK_FIXTURES;
  options.captureLog = true;
  return options;
}

HeadlessPlatform::HeadlessPlatform(const platform::PlatformOptions& options) : platform(options) {
  // The lines are kept for the test to read; they need not clutter its output.
  platform.log.setSilenced(true);
}

// ADD_FAILURE is not fatal: after a failed step the test goes on, and its later steps still run.
void HeadlessPlatform::check(const platform::StepError& error) {
  if (error) ADD_FAILURE() << *error;
}

void HeadlessPlatform::wait(double ms) {
  check(runner.driver().wait(ms));
}
void HeadlessPlatform::tap(double x, double y) {
  check(runner.driver().tap(x, y));
}
void HeadlessPlatform::tap(const std::string& name) {
  check(runner.driver().tap(name));
}
void HeadlessPlatform::drag(double x1, double y1, double x2, double y2, double ms) {
  check(runner.driver().drag(x1, y1, x2, y2, ms));
}
void HeadlessPlatform::key(const std::string& keyName) {
  check(runner.driver().key(keyName));
}
void HeadlessPlatform::shot(const std::string& file) {
  check(runner.driver().shot(file));
}
void HeadlessPlatform::alert(const std::string& buttonLabel) {
  check(runner.driver().alert(buttonLabel));
}
void HeadlessPlatform::resume() {
  check(runner.driver().resume());
}

platform::ObjectPtr HeadlessPlatform::find(const std::string& name) const {
  return platform.stage.root->findByName(name);
}

platform::ObjectPtr HeadlessPlatform::findOnScreen(const std::string& name) const {
  return platform::findOnScreen(platform.stage, name);
}

const std::vector<platform::MixerRecord>& HeadlessPlatform::mixer() const {
  return platform.audio->record();
}

// The cast is to a reference, so a platform with another kind of system throws std::bad_cast here
// instead of giving null.
platform::ScriptedSystem& HeadlessPlatform::system() const {
  return dynamic_cast<platform::ScriptedSystem&>(*platform.system);
}

}  // namespace harness
