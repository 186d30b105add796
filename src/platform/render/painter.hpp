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
#include "platform/render/blend.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/filtered_textures.hpp"
#include "platform/render/filters.hpp"
#include "platform/render/letterbox.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/still_layers.hpp"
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
  // A plain painter draws every draw it gathers: it keeps no still runs and drops no hidden draws.
  Painter(SDL_Renderer* renderer, bool software, bool plain, Display& display,
          const Filters& filters);

  // Clears the current target to black and draws the stage, letterboxed: gather, then play.
  void draw(const Stage& stage, const Letterbox& letterbox);
  // Walks the stage into the frame's draws, for the current target.
  void gather(const Stage& stage, const Letterbox& letterbox);
  // The draws gathered last.
  const DrawList& frame() const { return frameDraws_; }
  // Clears the current target to black and plays the gathered draws into it.
  void play();
  const FramePlan& lastPlan() const { return stillLayers_.lastPlan(); }
  // Clears the current target to transparency and draws the object alone, its own bounds
  // filling the width x height target at one pixel per unit.
  void drawAlone(const DisplayObject& object, int width, int height);
  // Lets go of textures that went unused for a while, or beyond the budget, by the frame
  // loop's time `now` (ms).
  void endFrame(double now);
  // Bytes the textures and pixels kept for drawing hold.
  std::size_t keptBytes() const { return budget_.bytes(); }
  // A target for pixels to be kept, and the target drawn into kept as the drawn pixels
  // returned (see TextureCache::drawTarget and keepDrawn).
  Texture drawTarget(int width, int height) { return textures_.drawTarget(width, height); }
  std::shared_ptr<const DrawnPixels> keepDrawn(Texture target) {
    return textures_.keepDrawn(std::move(target));
  }
  // The pixels an image shows in memory: its own, or its drawn ones read back; null for an
  // image of a file.
  const PixelImage* pixelsOf(const Image& image) {
    return image.drawn ? textures_.drawnPixels(*image.drawn) : image.pixels.get();
  }

 private:
  struct SnapshotTexture {
    std::weak_ptr<const DisplayObject> owner;
    std::uint64_t version = 0;
    Texture texture;
  };

  SDL_Renderer* sdl_;
  bool software_;
  bool plain_;
  Display& display_;
  CacheBudget budget_;  // declared before the caches counted against it
  TextureCache textures_;
  FilteredTextures filtered_;
  AgedCache<const DisplayObject*, SnapshotTexture> snapshots_;
  double unitScale_ = 1;  // pixels per content unit of the frame being drawn
  std::vector<SDL_Rect> clips_;
  Mesh mesh_;                  // the draw being built
  DrawList frameDraws_;        // the frame's draws
  DrawList* draws_ = nullptr;  // where draws go: the frame's, or a snapshot's
  StillLayers stillLayers_;

  void drawObject(const DisplayObject& object, const Matrix& toPixels, double alpha);
  void drawChildren(const Group& group, const Matrix& toPixels, double alpha);
  void drawContainer(const Container& container, const Matrix& toPixels, double alpha);
  void drawShape(const DisplayObject& shape, const Matrix& toPixels, double alpha);
  void drawLine(const Polyline& line, const Matrix& toPixels, double alpha);
  void drawImage(const Image& image, const Matrix& toPixels, double alpha);
  // A flat tinted box with its outline and a label, in place of an image that is missing, or
  // of a rectangle's missing image fill, run through the object's filter effect when it has
  // one; its corners move with the object's corner offsets.
  void drawStandIn(const DisplayObject& object, const std::string& label, Color tint,
                   const Matrix& toPixels, double alpha);
  void drawStandInBox(const DisplayObject& object, const std::string& label, Color tint,
                      const Matrix& toPixels, double alpha);
  // The stand-in drawn alone at its size on screen and run through the object's effect; null
  // when the object has no effect that is known.
  const Texture* filteredStandIn(const DisplayObject& object, const std::string& label, Color tint,
                                 const Matrix& toPixels);
  void drawText(const Text& text, const Matrix& toPixels, double alpha);
  void drawSnapshot(const Snapshot& snapshot, const Matrix& toPixels, double alpha);

  // The texture's area over a box, tinted by the colour. SDL's software renderer draws it with
  // one copy where the corners rest and the transform only turns, scales and mirrors;
  // everything else, and all of it on OpenGL, is drawn as triangles, so that images sharing
  // a texture are drawn together.
  void drawTexture(const Texture& texture, const Bounds& box, const TextureArea& area,
                   const CornerOffsets& corners, const Matrix& toPixels, SDL_Color color,
                   const Blend& blend);
  // Drops what cannot show, unless the painter is plain.
  void dropHidden(DrawList& draws) const;
  // Hands the mesh built so far to the draw list; `fillsItsBox` as DrawList::add takes it.
  void submit(const Texture* texture, const Blend& blend, bool fillsItsBox = false);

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
