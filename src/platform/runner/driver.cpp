#include "platform/runner/driver.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/renderer.hpp"
#include "platform/system/scripted_system.hpp"

namespace platform {

namespace {

bool shown(const DisplayObject& object) {
  return object.isVisible && object.alpha > 0;
}

ObjectPtr findShown(const Group& group, const std::string& name, const Bounds& screen) {
  const auto& children = group.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const auto& child = *it;
    if (!shown(*child)) continue;
    if (child->name == name) {
      Bounds box = child->contentBounds();
      bool overlaps = !box.empty() && box.xMin <= screen.xMax && box.xMax >= screen.xMin &&
                      box.yMin <= screen.yMax && box.yMax >= screen.yMin;
      if (overlaps) return child;
    }
    if (auto* inner = dynamic_cast<const Group*>(child.get()))
      if (auto found = findShown(*inner, name, screen)) return found;
  }
  return nullptr;
}

}  // namespace

ObjectPtr findOnScreen(const Stage& stage, const std::string& name) {
  if (!shown(*stage.root)) return nullptr;
  Bounds screen{0, 0, stage.contentWidth, stage.contentHeight};
  return findShown(*stage.root, name, screen);
}

void Driver::touch(TouchPhase phase, double x, double y) {
  platform_.runtime.post([this, phase, x, y] { platform_.touches.touch(phase, x, y); });
  platform_.runtime.frame();
}

StepError Driver::wait(double ms) {
  if (!(ms >= 0)) return "wait: the time must not be negative";
  platform_.runtime.advance(ms);
  return std::nullopt;
}

StepError Driver::tap(double x, double y) {
  touch(TouchPhase::Began, x, y);
  touch(TouchPhase::Ended, x, y);
  return std::nullopt;
}

StepError Driver::tap(const std::string& name) {
  auto object = findOnScreen(platform_.stage, name);
  if (!object) return "tap: no object named \"" + name + "\" is on screen";
  Bounds box = object->contentBounds();
  return tap(box.centerX(), box.centerY());
}

StepError Driver::drag(double x1, double y1, double x2, double y2, double ms) {
  if (!(ms >= 0)) return "drag: the time must not be negative";
  int moves = std::max(1, static_cast<int>(std::lround(ms / Runtime::kFrameMs)));
  touch(TouchPhase::Began, x1, y1);
  for (int i = 1; i <= moves; ++i) {
    double t = static_cast<double>(i) / moves;
    touch(TouchPhase::Moved, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
  }
  touch(TouchPhase::Ended, x2, y2);
  return std::nullopt;
}

StepError Driver::key(const std::string& keyName) {
  if (keyName != "back") return "key: unknown key \"" + keyName + "\" (known: back)";
  for (KeyPhase phase : {KeyPhase::Down, KeyPhase::Up}) {
    platform_.runtime.post([this, keyName, phase] {
      platform_.runtime.keys.dispatch({keyName, phase});
    });
    platform_.runtime.frame();
  }
  return std::nullopt;
}

StepError Driver::shot(const std::string& file) {
  if (!platform_.renderer) return "shot: this run has no renderer";
  if (!platform_.renderer->savePng(file)) return "shot: could not write \"" + file + "\"";
  return std::nullopt;
}

StepError Driver::alert(const std::string& buttonLabel) {
  auto* scripted = dynamic_cast<ScriptedSystem*>(platform_.system.get());
  if (!scripted) return "alert: the system services are not scripted";
  if (auto error = scripted->answerAlert(buttonLabel)) return "alert: " + *error;
  platform_.runtime.frame();
  return std::nullopt;
}

StepError Driver::resume() {
  auto* scripted = dynamic_cast<ScriptedSystem*>(platform_.system.get());
  if (!scripted) return "resume: the system services are not scripted";
  scripted->resume();
  platform_.runtime.frame();
  return std::nullopt;
}

}  // namespace platform
