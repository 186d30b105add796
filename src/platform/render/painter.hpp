#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/container.hpp"
#include "platform/display/display.hpp"
#include "platform/display/image.hpp"
#include "platform/display/snapshot.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/blend.hpp"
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
// root down and alpha multiplies through groups; each kind has its own draw function.
class Painter {
 public:
  Painter(SDL_Renderer* renderer, bool software, Display& display, const Filters& filters);

  // Clears the current target to black and draws the stage, letterboxed.
  void draw(const Stage& stage, const Letterbox& letterbox);
  // Clears the current target to transparency and draws the object alone, its own bounds
  // filling the target at one pixel per unit.
  void drawAlone(const DisplayObject& object);
  // Lets go of textures that went unused for a while.
  void endFrame();

 private:
  struct SnapshotTexture {
    std::weak_ptr<const DisplayObject> owner;
    std::uint64_t version = 0;
    Texture texture;
  };
  struct FilteredTexture {
    std::weak_ptr<const DisplayObject> owner;
    std::string effect;
    FilterParams params;
    std::string source;  // what the pixels were taken from
    Texture texture;
  };
  using PixelSource = std::function<std::optional<PixelImage>()>;

  SDL_Renderer* sdl_;
  bool software_;
  Display& display_;
  const Filters& filters_;
  TextureCache textures_;
  double unitScale_ = 1;  // pixels per content unit of the frame being drawn
  std::vector<SDL_Rect> clips_;
  Mesh mesh_;
  long long frame_ = 0;
  AgedCache<const DisplayObject*, SnapshotTexture> snapshots_;
  AgedCache<const DisplayObject*, FilteredTexture> filtered_;

  void drawObject(const DisplayObject& object, const Matrix& toPixels, double alpha);
  void drawChildren(const Group& group, const Matrix& toPixels, double alpha);
  void drawContainer(const Container& container, const Matrix& toPixels, double alpha);
  void drawShape(const DisplayObject& shape, const Matrix& toPixels, double alpha);
  void drawLine(const Polyline& line, const Matrix& toPixels, double alpha);
  void drawImage(const Image& image, const Matrix& toPixels, double alpha);
  // A flat tinted box with its outline and a label, in place of an image that is missing.
  void drawStandIn(const DisplayObject& object, const std::string& label, const Matrix& toPixels,
                   double alpha);
  void drawText(const Text& text, const Matrix& toPixels, double alpha);
  void drawSnapshot(const Snapshot& snapshot, const Matrix& toPixels, double alpha);

  // The texture's area over a box, tinted by the colour. One SDL copy draws it where the
  // corners rest and the transform only turns, scales and mirrors; triangles draw the rest.
  void drawTexture(const Texture& texture, const Bounds& box, const TextureArea& area,
                   const CornerOffsets& corners, const Matrix& toPixels, SDL_Color color,
                   const Blend& blend);
  void submit(SDL_Texture* texture, const Blend& blend);

  const Texture* snapshotTexture(const Snapshot& snapshot);
  // The object's pixels through its filter effect; null when it has none that is known.
  const Texture* filteredTexture(const DisplayObject& object, const std::string& source,
                                 const PixelSource& pixels, bool premultiply);

  void pushClip(const Bounds& pixels);
  void popClip();
  void applyClip();
};

// Pixels per local unit of a transform (the square root of its area scale).
double pixelScale(const Matrix& m);
// The object's tint: its fill colour when the fill is solid, else white.
Color tintOf(const DisplayObject& object);

}  // namespace platform
