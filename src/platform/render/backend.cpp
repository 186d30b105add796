/*
 * Brings up SDL's video subsystem, then a window, then a renderer on that window, storing each in
 * a Backend as it is made. A failed OpenGL attempt is undone and a second window is opened for the
 * software renderer. Since the Backend owns both, an early return of null also tears down whatever
 * was opened.
 */
#include "platform/render/backend.hpp"

#include <string>

namespace platform {

namespace {

SDL_Window* openWindow(const RendererOptions& options, bool openGl) {
  Uint32 flags = options.window ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN;
  if (openGl) flags |= SDL_WINDOW_OPENGL;
  int position = options.window ? SDL_WINDOWPOS_CENTERED : 0;
  return SDL_CreateWindow(options.title.c_str(), position, position, options.pixelWidth,
                          options.pixelHeight, flags);
}

SDL_Renderer* openRenderer(SDL_Window* window, const char* driver, Uint32 flags) {
  // SDL reads the driver hint while creating the renderer, so it must be set first.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
  return SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

Backend::~Backend() {
  // The renderer goes before the window it draws to; the quit then balances the one successful
  // init in openBackend.
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Backend> openBackend(const RendererOptions& options, Log& log) {
  // The driver is chosen when video starts, so the hint is set only while video is still down.
  if (!options.window && SDL_WasInit(SDL_INIT_VIDEO) == 0)
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log.print(std::string("** RENDERER UNAVAILABLE = ") + SDL_GetError());
    return nullptr;
  }
  // Made only after the init succeeded, because its destructor quits the subsystem.
  auto backend = std::make_unique<Backend>();
  // A named driver turns SDL's draw-call batching off unless it is asked for.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (options.allowOpenGl) {
    backend->window = openWindow(options, true);
    // A window waits for the display's refresh to show a frame, where it can.
    Uint32 vsync = options.window ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (backend->window)
      backend->renderer = openRenderer(backend->window, "opengl", SDL_RENDERER_ACCELERATED | vsync);
    if (!backend->renderer) {
      // The error is read before the window is destroyed, as later SDL calls may replace it.
      log.print(std::string("** OPENGL UNAVAILABLE, using the software renderer = ") +
                SDL_GetError());
      if (backend->window) SDL_DestroyWindow(backend->window);
      backend->window = nullptr;
    }
  }
  if (!backend->renderer) {
    backend->window = openWindow(options, false);
    if (backend->window)
      backend->renderer = openRenderer(backend->window, "software", SDL_RENDERER_SOFTWARE);
    backend->software = true;
  }
  if (!backend->renderer) {
    log.print(std::string("** RENDERER UNAVAILABLE = ") + SDL_GetError());
    return nullptr;
  }
  return backend;
}

}  // namespace platform
