#pragma once

#include <SDL2/SDL.h>

#include <cstddef>

#include "platform/render/draw_list.hpp"
#include "platform/render/sdl_handles.hpp"

namespace platform {

// Keeps the bottom of the frame that stays the same from frame to frame (a page's backdrop
// of full-screen layers) drawn in a texture of the target's size, so that a frame draws it
// with one copy and then only what lies above. The kept texture is used only while the
// frame's first draws are exactly those it was drawn from; it is drawn again once a longer
// or shorter bottom has held still for a few frames, and only when that bottom covers more
// than the copy that replaces it.
class BackdropCache {
 public:
  BackdropCache(SDL_Renderer* renderer, bool software) : sdl_(renderer), software_(software) {}

  // Plays the frame's draws into the renderer's current target, of the list's size, which
  // holds the black every frame starts from.
  void play(const DrawList& frame, int width, int height);

 private:
  SDL_Renderer* sdl_;
  bool software_;
  DrawList last_;              // the previous frame's draws
  std::size_t stillRuns_ = 0;  // leading runs of the last frame the same as in the one before
  int stillFrames_ = 0;        // frames in a row with that many still runs
  Texture texture_;
  DrawList held_;  // the draws the texture was drawn from
  std::size_t heldRuns_ = 0;

  bool redraw(const DrawList& frame, std::size_t runs, int width, int height);
};

}  // namespace platform
