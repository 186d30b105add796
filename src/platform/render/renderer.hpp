#pragma once

#include <memory>
#include <string>

#include "platform/display/display.hpp"
#include "platform/display/pixels.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/filters.hpp"
#include "platform/render/renderer_options.hpp"
#include "platform/render/still_layers.hpp"
#include "platform/runtime/log.hpp"
#include "platform/runtime/runtime.hpp"

namespace platform {

// Draws the stage with SDL_Renderer, letterboxed from content units to the window. The
// textures it keeps age on the runtime's clock. The filters it knows from the start are sepia,
// the bulge and the page curl, which works on threads the renderer keeps.
class Renderer {
 public:
  Renderer(Log& log, Display& display, Stage& stage, const RendererOptions& options,
           const Runtime& runtime);
  ~Renderer();

  bool ok() const;
  // Why the renderer did not start (SDL's own words); "" when it did.
  const std::string& startError() const;
  std::string backendName() const;  // "opengl" or "software"
  // Draws the stage and presents it, unless it draws just what the window shows already;
  // whether it presented.
  bool render();
  // How the last frame drawn was drawn; empty without a renderer.
  FramePlan lastPlan() const;
  // Has the next render present what it draws, changed or not: the window lost what it showed.
  void redraw();
  // The stage as it stands now, at the window's pixel size.
  std::shared_ptr<PixelImage> capture();
  // Renders and writes a PNG of what the screen shows; false when it could not.
  bool savePng(const std::string& file);
  // Draws one object alone at one pixel per unit, whether it is on the stage or not, and has
  // it written as a PNG on the renderer's writing thread; false when it could not be drawn. A
  // file that cannot be written is let go.
  bool saveObjectPng(const DisplayObject& object, const std::string& file);
  // Returns once every PNG asked of saveObjectPng so far is written or let go.
  void finishSaves();
  // A window pixel position in content units (through the letterbox).
  Point toContent(double px, double py) const;
  // The stage as it stands now, at the window's pixel size, kept as drawn pixels for an image
  // to show; null when it could not be drawn.
  std::shared_ptr<const DrawnPixels> drawWindow();
  // An image of the content area as the display tree shows it now, covering the content area,
  // inserted on top of `parent` when one is given; its pixels are drawn ones.
  std::shared_ptr<Image> captureScreen(const GroupPtr& parent = nullptr);
  // The pixels an image shows, in memory: its own, or its drawn ones read back from where this
  // renderer drew them; null for an image of a file.
  const PixelImage* pixelsOf(const Image& image);
  // The filter effects objects can name; filters are applied to images and snapshots.
  Filters& filters();
  // Bytes held by the textures and pixels kept for drawing.
  std::size_t keptBytes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
