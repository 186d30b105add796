#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/blend.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/sdl_handles.hpp"

namespace platform {

// One SDL_RenderCopyExF: how SDL's software renderer draws a texture that is only turned,
// scaled and mirrored.
struct TextureCopy {
  bool wholeSource = true;  // else the source rectangle
  SDL_Rect source{};
  SDL_FRect target{};
  double degrees = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Color color{255, 255, 255, 255};
};

// The draws of one frame (or one snapshot) into a target of a size, kept until they are
// played. Triangles that follow each other with the same texture, blend and clip join one
// run, drawn by one SDL_RenderGeometry. Draws that fall wholly outside the target or their
// clip, or whose colours are all clear under a blend where clear changes nothing, are
// dropped.
class DrawList {
 public:
  struct Run {
    SDL_Texture* texture = nullptr;
    std::uint64_t stamp = 0;  // the texture's contents
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::optional<SDL_Rect> clip;
    std::optional<TextureCopy> copy;  // else the triangles below
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;  // indices count from the run's first vertex
    double pixels = 0;                   // area of the target the run's draws cover, about
  };

  // Empties the list for a target of that size in pixels.
  void begin(int width, int height);
  // Later draws are clipped to the rectangle, or not at all.
  void setClip(std::optional<SDL_Rect> clip) { clip_ = clip; }

  // Takes the mesh's triangles and empties the mesh; a null texture fills with colour.
  void add(Mesh& mesh, const Texture* texture, const Blend& blend);
  void add(const TextureCopy& copy, const Texture& texture, const Blend& blend);

  const std::vector<Run>& runs() const { return runs_; }
  // Whether two runs, of this list and another, draw the same pixels.
  bool sameRun(std::size_t index, const DrawList& other, std::size_t otherIndex) const;
  // Draws runs [from, to) into the renderer's current target, the last clip taken off after.
  void play(SDL_Renderer* renderer, std::size_t from, std::size_t to, bool software) const;
  void play(SDL_Renderer* renderer, bool software) const {
    play(renderer, 0, runs_.size(), software);
  }

 private:
  int width_ = 0, height_ = 0;
  std::optional<SDL_Rect> clip_;
  std::vector<Run> runs_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;

  // The part of the target a box of pixels covers, clipped; empty when nothing.
  double coverage(float x0, float y0, float x1, float y1) const;
  Run& runFor(const Texture* texture, const Blend& blend, bool joinable);
};

}  // namespace platform
