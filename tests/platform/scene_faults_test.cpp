/*
 * Runs a switch and an overlay whose create and show(will) handlers throw, on a virtual clock
 * moved by hand. The show(did) handler of the same scene is the witness: its name reaches
 * `shownDid` only if the manager carried on after both throws. The captured log must then hold one
 * line per fault.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/content_root.hpp"
#include "platform/scene/scene_manager.hpp"

namespace platform {
namespace {

// Scene handlers that throw: each fault is named with its scene and phase, and the switch
// or the overlay runs on to its end.
class SceneFaultsTest : public testing::Test {
 protected:
  SceneFaultsTest() {
    log.setSilenced(true);
    log.startCapture();
  }

  ScenePtr throwing(const std::string& name) {
    auto scene = std::make_shared<Scene>();
    scene->name = name;
    scene->onCreate = [] { throw std::runtime_error("no page"); };
    // Only the Will phase throws. The Did phase records the name, which proves that a later event
    // still arrives after a failed one.
    scene->onShow = [this, name](ScenePhase phase) {
      if (phase == ScenePhase::Will) throw std::runtime_error("bad setup");
      shownDid.push_back(name);
    };
    return scene;
  }

  // Members are built in this order, and `log` is handed to most of those below, so it has to stay
  // first.
  Log log;
  ContentRoot content{"assets"};
  Runtime runtime{ClockKind::Virtual, &log};
  Display display{log, content};
  Stage stage{2048, 1536};
  SceneManager scenes{runtime, display, stage, log};
  std::vector<std::string> shownDid;
};

TEST_F(SceneFaultsTest, SwitchRunsToItsEndPastThrowingHandlers) {
  scenes.add(throwing("B"));
  scenes.goTo("B", "crossFade", 100);
  // 200 ms leaves ample room for the 100 ms switch to finish.
  runtime.advance(200);
  EXPECT_FALSE(scenes.switching());
  EXPECT_EQ(scenes.currentName(), "B");
  EXPECT_EQ(shownDid, (std::vector<std::string>{"B"}));
  EXPECT_EQ(log.count("** FAULT IN scene \"B\" create: no page"), 1);
  EXPECT_EQ(log.count("** FAULT IN scene \"B\" show(will): bad setup"), 1);
}

TEST_F(SceneFaultsTest, OverlayIsShownPastThrowingHandlers) {
  scenes.showOverlay(throwing("menu"), {.effect = "fade", .time = 100});
  runtime.advance(200);
  EXPECT_EQ(scenes.overlayName(), "menu");
  EXPECT_EQ(shownDid, (std::vector<std::string>{"menu"}));
  EXPECT_EQ(log.count("** FAULT IN scene \"menu\" create: no page"), 1);
  EXPECT_EQ(log.count("** FAULT IN scene \"menu\" show(will): bad setup"), 1);
}

}  // namespace
}  // namespace platform
