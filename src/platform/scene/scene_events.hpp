#pragma once

#include <utility>

#include "platform/scene/scene_manager.hpp"

namespace platform {

// Runs one of a scene's handlers. The scene and a copy of the handler are held for the
// call, so a handler may replace itself or drop the last outside handle to its scene.
template <class Handler, class... Args>
void emit(ScenePtr scene, Handler Scene::*member, Args... args) {
  if (!scene) return;
  Handler handler = (*scene).*member;
  if (handler) handler(std::move(args)...);
}

}  // namespace platform
