#pragma once

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>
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

// An upright box in target pixels.
struct PixelBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool overlaps(const PixelBox& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  bool contains(const PixelBox& o) const {
    return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1;
  }
  PixelBox grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  PixelBox joined(const PixelBox& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  double area() const { return double(x1 - x0) * (y1 - y0); }
};

inline bool overlapsAny(const PixelBox& box, const std::vector<PixelBox>& boxes) {
  return std::any_of(boxes.begin(), boxes.end(),
                     [&](const PixelBox& b) { return b.overlaps(box); });
}

// The draws of one frame (or one snapshot) into a target of a size, kept until they are
// played. Draws that fall wholly outside the target or their clip, or whose colours are all
// clear under a blend where clear changes nothing, are dropped; so, by dropHidden, are draws
// wholly behind an opaque draw over them. When played, triangles with the same texture, blend
// and clip go to SDL as one SDL_RenderGeometry: those that follow each other, and a later one
// moved up to join an earlier where no draw it passes lies on its box.
class DrawList {
 public:
  struct Draw {
    SDL_Texture* texture = nullptr;
    std::uint64_t stamp = 0;  // the texture's contents
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::optional<SDL_Rect> clip;
    std::optional<TextureCopy> copy;  // else triangles
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;  // indices count from the draw's first vertex
    PixelBox covers;                     // the part of the target it can touch
    std::optional<PixelBox> hides;       // a part of the target it paints over wholly
    std::uint64_t hash = 0;              // of everything above: equal draws hash alike
  };

  // Empties the list for a target of that size in pixels.
  void begin(int width, int height);
  // Later draws are clipped to the rectangle, or not at all.
  void setClip(std::optional<SDL_Rect> clip) { clip_ = clip; }

  // Takes the mesh's triangles and empties the mesh; a null texture fills with colour.
  // `fillsItsBox` says the triangles fill the upright box round them, no more and no less.
  void add(Mesh& mesh, const Texture* texture, const Blend& blend, bool fillsItsBox = false);
  void add(const TextureCopy& copy, const Texture& texture, const Blend& blend);
  // Drops the draws that a later opaque draw paints over wholly.
  void dropHidden();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<Draw>& draws() const { return draws_; }
  // Whether a draw of this list and one of another draw the same pixels.
  bool same(std::size_t index, const DrawList& other, std::size_t otherIndex) const;
  // Whether the two lists draw the same pixels into targets of one size.
  bool sameAs(const DrawList& other) const;
  // A list of the chosen draws alone, in that order.
  DrawList part(const std::vector<std::size_t>& chosen) const;

  // Draws into the renderer's current target, in the order given, moved by `shift` pixels, and
  // takes the clip off after.
  void play(SDL_Renderer* renderer, bool software, const std::vector<std::size_t>& order,
            SDL_Point shift = {0, 0}) const;
  void play(SDL_Renderer* renderer, bool software) const;

 private:
  int width_ = 0, height_ = 0;
  std::optional<SDL_Rect> clip_;
  std::vector<Draw> draws_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  // Triangles of draws being joined for one call.
  mutable std::vector<SDL_Vertex> joinedVertices_;
  mutable std::vector<int> joinedIndices_;

  // The part of the target a box of pixels can touch, clipped; nothing when it is empty.
  std::optional<PixelBox> visible(PixelBox box) const;
  // The order with each draw moved up to join an earlier one it can be drawn with, where that
  // changes no pixel.
  std::vector<std::size_t> grouped(const std::vector<std::size_t>& order) const;
  Draw& start(const Texture* texture, const Blend& blend, const PixelBox& covers);
};

}  // namespace platform
