#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/runtime/faults.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

// How a fault names the scene handler it came from: scene "A" create, scene "A" show(will).
inline std::string handlerName(const Scene& scene, std::function<void()> Scene::*member) {
  return "scene \"" + scene.name + "\" " + (member == &Scene::onCreate ? "create" : "destroy");
}

inline std::string handlerName(const Scene& scene, std::function<void(ScenePhase)> Scene::*member,
                               ScenePhase phase) {
  return "scene \"" + scene.name + "\" " + (member == &Scene::onShow ? "show" : "hide") +
         (phase == ScenePhase::Will ? "(will)" : "(did)");
}

// Runs one of a scene's handlers. The scene and a copy of the handler are held for the
// call, so a handler may replace itself or drop the last outside handle to its scene. A
// handler that throws is named through `faults`; the switch or overlay goes on.
template <class Handler, class... Args>
void emit(const Faults& faults, ScenePtr scene, Handler Scene::*member, Args... args) {
  if (!scene) return;
  Handler handler = (*scene).*member;
  if (!handler) return;
  faults.run(handlerName(*scene, member, args...), [&] { handler(std::move(args)...); });
}

}  // namespace platform
