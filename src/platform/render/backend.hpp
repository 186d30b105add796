#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "platform/render/renderer_options.hpp"
#include "platform/runtime/log.hpp"

namespace platform {

// The window and SDL renderer: OpenGL when it can be had, else SDL's software renderer.
struct Backend {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool software = false;

  Backend() = default;
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
};

// Null when no renderer at all can be made; the reason is logged.
std::unique_ptr<Backend> openBackend(const RendererOptions& options, Log& log);

}  // namespace platform
