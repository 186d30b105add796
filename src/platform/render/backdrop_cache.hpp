#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/draw_list.hpp"
#include "platform/render/sdl_handles.hpp"

namespace platform {

// Keeps what stays the same from frame to frame (a page's backdrop, the props and text that
// do not move) drawn in a texture of the target's size, so that a frame draws it with one copy
// and then only what changes. A still draw is kept only where nothing that changes lies below
// it near its box, so that the changing draws, drawn over the copy, still fall in their
// order. The texture is used only while each kept draw is exactly in the frame, in its order,
// with nothing new below it on its box; it is drawn again once the frame has held still for a
// few frames, and only when what it keeps covers more than the copy that replaces it.
class BackdropCache {
 public:
  BackdropCache(SDL_Renderer* renderer, bool software) : sdl_(renderer), software_(software) {}

  // Plays the frame's draws into the renderer's current target, of the list's size, which
  // holds the black every frame starts from.
  void play(const DrawList& frame, int width, int height);

 private:
  SDL_Renderer* sdl_;
  bool software_;
  DrawList last_;                // the previous frame's draws
  std::uint64_t stillMark_ = 0;  // which draws of the last frame were in the one before
  int stillFrames_ = 0;          // frames in a row with those still draws
  bool looked_ = false;          // whether the settled frame was looked at for what to keep
  Texture texture_;
  DrawList held_;                  // the frame the texture was drawn from
  std::vector<std::size_t> kept_;  // the draws of it the texture holds

  // Whether the kept draws can stand for their place in this frame; fills `rest` with the
  // frame's other draws, in order.
  bool fits(const DrawList& frame, int width, int height, std::vector<std::size_t>& rest) const;
  // Draws the chosen draws of the frame into the texture, over black.
  void keep(const DrawList& frame, std::vector<std::size_t> chosen, int width, int height);
};

}  // namespace platform
