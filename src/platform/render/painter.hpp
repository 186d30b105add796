#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/container.hpp"
#include "platform/display/display.hpp"
#include "platform/display/image.hpp"
#include "platform/display/snapshot.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/aged_cache.hpp"
#include "platform/render/backdrop_cache.hpp"
#include "platform/render/blend.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/filtered_textures.hpp"
#include "platform/render/filters.hpp"
#include "platform/render/letterbox.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/textures.hpp"

namespace platform {

// The part of a texture on show, in texture pixels (all of it when there is no rectangle),
// and whether it is mirrored.
struct TextureArea {
  std::optional<std::array<int, 4>> rect;
  bool flipX = false, flipY = false;
};

// Draws a display tree into the renderer's current target. Transforms compose from the
// root down and alpha multiplies through groups; each kind has its own draw function. The
// draws of a frame are gathered in a draw list and played when the tree has been walked.
class Painter {
 public:
  Painter(SDL_Renderer* renderer, bool software, Display& display, const Filters& filters);

  // Clears the current target to black and draws the stage, letterboxed.
  void draw(const Stage& stage, const Letterbox& letterbox);
  // Clears the current target to transparency and draws the object alone, its own bounds
  // filling the width x height target at one pixel per unit.
  void drawAlone(const DisplayObject& object, int width, int height);
  // Lets go of textures that went unused for a while.
  void endFrame();

 private:
  struct SnapshotTexture {
    std::weak_ptr<const DisplayObject> owner;
    std::uint64_t version = 0;
    Texture texture;
  };

  SDL_Renderer* sdl_;
  bool software_;
  Display& display_;
  TextureCache textures_;
  FilteredTextures filtered_;
  AgedCache<const DisplayObject*, SnapshotTexture> snapshots_;
  long long frame_ = 0;
  double unitScale_ = 1;  // pixels per content unit of the frame being drawn
  std::vector<SDL_Rect> clips_;
  Mesh mesh_;                  // the draw being built
  DrawList frameDraws_;        // the frame's draws
  DrawList* draws_ = nullptr;  // where draws go: the frame's, or a snapshot's
  BackdropCache backdrop_;

  void drawObject(const DisplayObject& object, const Matrix& toPixels, double alpha);
  void drawChildren(const Group& group, const Matrix& toPixels, double alpha);
  void drawContainer(const Container& container, const Matrix& toPixels, double alpha);
  void drawShape(const DisplayObject& shape, const Matrix& toPixels, double alpha);
  void drawLine(const Polyline& line, const Matrix& toPixels, double alpha);
  void drawImage(const Image& image, const Matrix& toPixels, double alpha);
  // A flat tinted box with its outline and a label, in place of an image that is missing, or
  // of a rectangle's missing image fill; its corners move with the object's corner offsets.
  void drawStandIn(const DisplayObject& object, const std::string& label, const Matrix& toPixels,
                   double alpha);
  void drawText(const Text& text, const Matrix& toPixels, double alpha);
  void drawSnapshot(const Snapshot& snapshot, const Matrix& toPixels, double alpha);

  // The texture's area over a box, tinted by the colour. SDL's software renderer draws it with
  // one copy where the corners rest and the transform only turns, scales and mirrors;
  // everything else, and all of it on OpenGL, is drawn as triangles, so that images sharing
  // a texture are drawn together.
  void drawTexture(const Texture& texture, const Bounds& box, const TextureArea& area,
                   const CornerOffsets& corners, const Matrix& toPixels, SDL_Color color,
                   const Blend& blend);
  // Hands the mesh built so far to the draw list.
  void submit(const Texture* texture, const Blend& blend);

  // The snapshot's children drawn into its texture, when they changed since last drawn.
  const Texture* snapshotTexture(const Snapshot& snapshot);

  void pushClip(const Bounds& pixels);
  void popClip();
};

// Pixels per local unit of a transform (the square root of its area scale).
double pixelScale(const Matrix& m);
// The object's tint: its fill colour when the fill is solid or an image, else white.
Color tintOf(const DisplayObject& object);

}  // namespace platform
