/*
 * Creates a hidden OpenGL window and its context inside a static initialiser, so only the first
 * call does any work.
 */
#include "harness/graphics_drivers.hpp"

#include <SDL2/SDL.h>

namespace harness {

void keepGraphicsDriversLoaded() {
  static const bool loaded = [] {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_Window* window =
        SDL_CreateWindow("drivers", 0, 0, 8, 8, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    return window && SDL_GL_CreateContext(window);
  }();
  (void)loaded;
}

}  // namespace harness
