#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/render/draw_list.hpp"
#include "platform/render/sdl_handles.hpp"

namespace platform {

// Keeps runs of draws that stay the same from frame to frame drawn in textures, so that a
// frame where a few things move draws those and one copy per still run.
//
// A draw is still when the frame before drew it too. The frame is cut into runs of still
// draws and the moving draws between them; a still draw joins the run before the moving
// draws ahead of it where none of them lies near its box, since it then falls in its order
// either way. A run seen in two frames in a row is drawn into a texture of its box, if its
// draws cover more than the copy that replaces them; the texture stands for the run while
// the run's draws are exactly in the frame, and a run whose draws change is drawn again
// alone. The lowest run, when nothing moves below it, is drawn over the black every frame
// starts from and copied as it is; a run above is drawn over transparency and laid over what
// lies below with its alpha, which gives the same picture for every blend that does not read
// what lies below (draws of other blends are drawn as moving draws). SDL's software renderer
// cannot lay a texture over with its alpha as it stands, so there only the lowest run is kept.
// How the last frame was drawn, for measuring it: the draws played one by one as moving
// ones, and the still runs, some kept in textures.
struct FramePlan {
  std::vector<DrawList::Draw> moving;
  int draws = 0;  // in the frame
  int stillRuns = 0;
  int keptRuns = 0;
};

class StillLayers {
 public:
  StillLayers(SDL_Renderer* renderer, bool software) : sdl_(renderer), software_(software) {}

  // Plays the frame's draws into the renderer's current target, of the list's size, which
  // holds the black every frame starts from.
  void play(const DrawList& frame);
  const FramePlan& lastPlan() const { return plan_; }

 private:
  // A run of still draws kept in a texture.
  struct Layer {
    std::uint64_t signature = 0;  // of its draws, in order
    bool lowest = false;          // drawn over black, copied as it is
    SDL_Rect box{};               // where it lies on the target
    DrawList draws;               // its draws, alone
    Texture texture;
    bool used = false;  // stood for a run this frame
  };
  // A stretch of the frame drawn one way: a still run, or moving draws.
  struct Stretch {
    bool still = false;
    std::vector<std::size_t> draws;
    PixelBox box;         // of the draws
    double drawn = 0;     // pixels the draws cover, added up
    bool lowest = false;  // a still run with nothing drawn before it
  };

  SDL_Renderer* sdl_;
  bool software_;
  DrawList last_;                    // the previous frame's draws
  std::vector<std::uint64_t> seen_;  // signatures of the previous frame's runs
  std::vector<Layer> layers_;
  std::deque<Layer> made_;  // layers made this frame, kept from the next
  FramePlan plan_;

  // The frame cut into still runs and moving stretches, in the order they are drawn.
  static std::vector<Stretch> stretches(const DrawList& frame, const std::vector<bool>& still);
  // The layer standing for the run, made when it is worth it; null to draw the run's draws.
  const Layer* layerFor(const DrawList& frame, const Stretch& run, std::uint64_t signature,
                        double& budget);
  // The run's draws drawn into a texture of its box.
  bool make(Layer& layer, const DrawList& frame, const Stretch& run);
};

}  // namespace platform
