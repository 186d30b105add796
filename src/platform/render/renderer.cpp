#include "platform/render/renderer.hpp"

#include <cmath>

#include "platform/render/backend.hpp"
#include "platform/render/bulge.hpp"
#include "platform/render/letterbox.hpp"
#include "platform/render/page_curl.hpp"
#include "platform/render/painter.hpp"
#include "platform/render/pixel_io.hpp"
#include "platform/render/png_writer.hpp"
#include "platform/render/sepia.hpp"

namespace platform {

struct Renderer::Impl {
  Impl(Log& log, Display& display, Stage& stage, const RendererOptions& options,
       const Runtime& runtime)
      : log(log),
        stage(stage),
        runtime(runtime),
        windowed(options.window),
        backend(openBackend(options, log)) {
    filters.add(kSepiaEffect, sepiaFilter(workers));
    filters.add(kBulgeEffect, bulgeFilter());
    filters.add(kPageCurlEffect, pageCurlFilter(workers));
    if (backend)
      painter = std::make_unique<Painter>(backend->renderer, backend->software, options.plain,
                                          display, filters);
    else
      startError = SDL_GetError();
  }

  Log& log;
  Stage& stage;
  const Runtime& runtime;
  bool windowed;
  // Declared first so the textures below are destroyed before the renderer that made them.
  std::unique_ptr<Backend> backend;
  WorkerPool workers;
  PngWriter pngWriter;
  Filters filters;
  std::unique_ptr<Painter> painter;
  Texture captureTarget;
  std::string startError;
  DrawList presented;       // the draws the window shows
  bool mustPresent = true;  // the window lost what it showed, or never showed anything

  // Whether the window can be seen: not minimised, not hidden.
  bool shown() const {
    if (!windowed || !backend->window) return true;
    return (SDL_GetWindowFlags(backend->window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
  }

  std::pair<int, int> outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(backend->renderer, &w, &h);
    return {w, h};
  }
  Letterbox letterbox() const {
    auto [w, h] = outputSize();
    return Letterbox::fit(stage.contentWidth, stage.contentHeight, w, h);
  }
  // Draws the stage into a texture of its own, kept as drawn pixels: nothing waits for the
  // drawing to be done until something asks for the pixels in memory.
  std::shared_ptr<const DrawnPixels> drawKept(int w, int h, const Letterbox& box) {
    Texture target = painter->drawTarget(w, h);
    if (!target.handle) return nullptr;
    target.opaque = true;  // drawn over black
    SDL_SetRenderTarget(backend->renderer, target.get());
    painter->draw(stage, box);
    SDL_SetRenderTarget(backend->renderer, nullptr);
    auto drawn = painter->keepDrawn(std::move(target));
    painter->endFrame(runtime.now());
    return drawn;
  }
  // Draws the stage into an off-screen texture of the window's size and reads it back.
  std::shared_ptr<PixelImage> capture() {
    auto [w, h] = outputSize();
    if (captureTarget.width != w || captureTarget.height != h)
      captureTarget = newTarget(backend->renderer, w, h);
    if (!captureTarget.handle) return nullptr;
    SDL_SetRenderTarget(backend->renderer, captureTarget.get());
    painter->draw(stage, letterbox());
    auto pixels = std::make_shared<PixelImage>(readPixels(backend->renderer, w, h));
    SDL_SetRenderTarget(backend->renderer, nullptr);
    painter->endFrame(runtime.now());
    return pixels;
  }
};

Renderer::Renderer(Log& log, Display& display, Stage& stage, const RendererOptions& options,
                   const Runtime& runtime)
    : impl_(std::make_unique<Impl>(log, display, stage, options, runtime)) {}

Renderer::~Renderer() = default;

bool Renderer::ok() const {
  return impl_->painter != nullptr;
}

const std::string& Renderer::startError() const {
  return impl_->startError;
}

std::string Renderer::backendName() const {
  if (!ok()) return "";
  return impl_->backend->software ? "software" : "opengl";
}

Filters& Renderer::filters() {
  return impl_->filters;
}

std::size_t Renderer::keptBytes() const {
  return ok() ? impl_->painter->keptBytes() : 0;
}

bool Renderer::render() {
  if (!ok()) return false;
  Impl& impl = *impl_;
  // A window that cannot be seen is drawn again once it can.
  if (!impl.shown()) {
    impl.mustPresent = true;
    return false;
  }
  Painter& painter = *impl.painter;
  painter.gather(impl.stage, impl.letterbox());
  bool changed = impl.mustPresent || !painter.frame().sameAs(impl.presented);
  if (changed) {
    painter.play();
    SDL_RenderPresent(impl.backend->renderer);
    impl.presented = painter.frame();
    impl.mustPresent = false;
  }
  painter.endFrame(impl.runtime.now());
  return changed;
}

FramePlan Renderer::lastPlan() const {
  return ok() ? impl_->painter->lastPlan() : FramePlan{};
}

void Renderer::redraw() {
  if (ok()) impl_->mustPresent = true;
}

std::shared_ptr<PixelImage> Renderer::capture() {
  return ok() ? impl_->capture() : nullptr;
}

bool Renderer::savePng(const std::string& file) {
  auto pixels = capture();
  return pixels && writePng(*pixels, file);
}

bool Renderer::saveObjectPng(const DisplayObject& object, const std::string& file) {
  if (!ok()) return false;
  Bounds box = object.localBounds();
  int w = static_cast<int>(std::ceil(box.width())), h = static_cast<int>(std::ceil(box.height()));
  if (w <= 0 || h <= 0) return false;
  SDL_Renderer* sdl = impl_->backend->renderer;
  Texture target = newTarget(sdl, w, h);
  if (!target.handle) return false;
  SDL_SetRenderTarget(sdl, target.get());
  impl_->painter->drawAlone(object, w, h);
  PixelImage pixels = unpremultiplied(readPixels(sdl, w, h));
  SDL_SetRenderTarget(sdl, nullptr);
  impl_->pngWriter.write(std::move(pixels), file);
  return true;
}

void Renderer::finishSaves() {
  impl_->pngWriter.finish();
}

Point Renderer::toContent(double px, double py) const {
  if (!ok()) return {px, py};
  return impl_->letterbox().toContent(px, py);
}

std::shared_ptr<const DrawnPixels> Renderer::drawWindow() {
  if (!ok()) return nullptr;
  auto [w, h] = impl_->outputSize();
  return impl_->drawKept(w, h, impl_->letterbox());
}

std::shared_ptr<Image> Renderer::captureScreen(const GroupPtr& parent) {
  if (!ok()) return nullptr;
  const Stage& stage = impl_->stage;
  // The content area alone, drawn where the window has it but for the whole pixels of its
  // offset, so that it comes out as the window shows it.
  Letterbox box = impl_->letterbox();
  box.offsetX -= std::lround(box.offsetX);
  box.offsetY -= std::lround(box.offsetY);
  auto drawn = impl_->drawKept(static_cast<int>(std::lround(stage.contentWidth * box.scale)),
                               static_cast<int>(std::lround(stage.contentHeight * box.scale)), box);
  if (!drawn) return nullptr;
  auto image = std::make_shared<Image>("", stage.contentWidth, stage.contentHeight);
  image->drawn = std::move(drawn);
  image->fill = Paint::solid({1, 1, 1, 1});
  return place(parent, image, stage.contentWidth / 2, stage.contentHeight / 2);
}

const PixelImage* Renderer::pixelsOf(const Image& image) {
  if (!ok()) return image.pixels.get();
  return impl_->painter->pixelsOf(image);
}

}  // namespace platform
