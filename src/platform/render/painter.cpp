#include "platform/render/painter.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Frames a snapshot's or filter's texture is kept while its object is not drawn.
constexpr long long kKeepFrames = 120;

}  // namespace

double pixelScale(const Matrix& m) {
  return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

Color tintOf(const DisplayObject& object) {
  return object.fill.kind == Paint::Kind::Solid ? object.fill.color : Color{};
}

Painter::Painter(SDL_Renderer* renderer, bool software, Display& display, const Filters& filters)
    : sdl_(renderer),
      software_(software),
      display_(display),
      filters_(filters),
      textures_(renderer, display.log()) {}

void Painter::draw(const Stage& stage, const Letterbox& letterbox) {
  unitScale_ = letterbox.scale;
  clips_.clear();
  applyClip();
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  drawObject(*stage.root, letterbox.toPixels(), 1);
}

void Painter::drawAlone(const DisplayObject& object) {
  unitScale_ = 1;
  clips_.clear();
  applyClip();
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
  SDL_RenderClear(sdl_);
  Bounds box = object.localBounds();
  drawObject(object, Matrix::translate(-box.xMin, -box.yMin) * object.localTransform().inverse(),
             1);
}

void Painter::endFrame() {
  ++frame_;
  textures_.endFrame();
  snapshots_.sweep(frame_, kKeepFrames);
  filtered_.sweep(frame_, kKeepFrames);
}

void Painter::drawObject(const DisplayObject& object, const Matrix& parent, double parentAlpha) {
  if (!object.isVisible) return;
  double alpha = parentAlpha * object.alpha;
  if (alpha <= 0) return;
  Matrix m = parent * object.localTransform();
  switch (object.kind()) {
    case Kind::Group:
      drawChildren(static_cast<const Group&>(object), m, alpha);
      break;
    case Kind::Container:
      drawContainer(static_cast<const Container&>(object), m, alpha);
      break;
    case Kind::Snapshot:
      drawSnapshot(static_cast<const Snapshot&>(object), m, alpha);
      break;
    case Kind::Rect:
    case Kind::Circle:
      drawShape(object, m, alpha);
      break;
    case Kind::Polyline:
      drawLine(static_cast<const Polyline&>(object), m, alpha);
      break;
    case Kind::Image:
    case Kind::Sprite:
      drawImage(static_cast<const Image&>(object), m, alpha);
      break;
    case Kind::Text:
      drawText(static_cast<const Text&>(object), m, alpha);
      break;
  }
}

void Painter::drawChildren(const Group& group, const Matrix& m, double alpha) {
  for (const auto& child : group.children()) drawObject(*child, m, alpha);
}

void Painter::drawContainer(const Container& container, const Matrix& m, double alpha) {
  // SDL clips to upright rectangles: a turned container clips to its upright bounds.
  pushClip(m.map(container.localBounds()));
  if (clips_.back().w > 0 && clips_.back().h > 0) drawChildren(container, m, alpha);
  popClip();
}

void Painter::pushClip(const Bounds& box) {
  int x0 = static_cast<int>(std::floor(box.xMin)), y0 = static_cast<int>(std::floor(box.yMin));
  int x1 = static_cast<int>(std::ceil(box.xMax)), y1 = static_cast<int>(std::ceil(box.yMax));
  if (!clips_.empty()) {
    const SDL_Rect& outer = clips_.back();
    x0 = std::max(x0, outer.x);
    y0 = std::max(y0, outer.y);
    x1 = std::min(x1, outer.x + outer.w);
    y1 = std::min(y1, outer.y + outer.h);
  }
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  applyClip();
}

void Painter::popClip() {
  clips_.pop_back();
  applyClip();
}

void Painter::applyClip() {
  SDL_RenderSetClipRect(sdl_, clips_.empty() ? nullptr : &clips_.back());
}

void Painter::submit(SDL_Texture* texture, const Blend& blend) {
  if (mesh_.empty()) return;
  if (texture)
    SDL_SetTextureBlendMode(texture, blend.mode);
  else
    SDL_SetRenderDrawBlendMode(sdl_, blend.mode);
  SDL_RenderGeometry(sdl_, texture, mesh_.vertices.data(), static_cast<int>(mesh_.vertices.size()),
                     mesh_.indices.data(), static_cast<int>(mesh_.indices.size()));
  mesh_.clear();
}

}  // namespace platform
