#include "platform/render/backdrop_cache.hpp"

#include <algorithm>

namespace platform {

namespace {

// Frames the bottom of the frame must hold still before it is kept.
constexpr int kSettleFrames = 2;
// How many screens' worth of drawing the kept bottom must save: its copy costs one screen.
constexpr double kScreensToKeep = 1.5;

std::size_t leadingSame(const DrawList& a, const DrawList& b) {
  std::size_t n = std::min(a.runs().size(), b.runs().size()), i = 0;
  while (i < n && a.sameRun(i, b, i)) ++i;
  return i;
}

double pixelsOf(const DrawList& list, std::size_t runs) {
  double sum = 0;
  for (std::size_t i = 0; i < runs; ++i) sum += list.runs()[i].pixels;
  return sum;
}

}  // namespace

bool BackdropCache::redraw(const DrawList& frame, std::size_t runs, int width, int height) {
  if (texture_.width != width || texture_.height != height) {
    texture_.handle.reset(
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height));
    texture_.width = texture_.handle ? width : 0;
    texture_.height = texture_.handle ? height : 0;
  }
  if (!texture_.handle) return false;
  SDL_Texture* target = SDL_GetRenderTarget(sdl_);
  SDL_SetRenderTarget(sdl_, texture_.get());
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  frame.play(sdl_, 0, runs, software_);
  SDL_SetRenderTarget(sdl_, target);
  // Copied over whatever lies below, exactly.
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
  texture_.stamp = newTextureStamp();
  held_ = frame;
  heldRuns_ = runs;
  return true;
}

void BackdropCache::play(const DrawList& frame, int width, int height) {
  std::size_t still = leadingSame(frame, last_);
  stillFrames_ = still == stillRuns_ ? stillFrames_ + 1 : 0;
  stillRuns_ = still;
  last_ = frame;

  bool heldFits = heldRuns_ > 0 && texture_.width == width && texture_.height == height &&
                  leadingSame(frame, held_) >= heldRuns_;
  if (!heldFits) heldRuns_ = 0;
  bool worthKeeping = pixelsOf(frame, still) > kScreensToKeep * width * height;
  if (still != heldRuns_ && stillFrames_ >= kSettleFrames) {
    heldRuns_ = 0;
    if (worthKeeping) redraw(frame, still, width, height);
  }
  if (heldRuns_ == 0) return frame.play(sdl_, software_);
  SDL_RenderCopy(sdl_, texture_.get(), nullptr, nullptr);
  frame.play(sdl_, heldRuns_, frame.runs().size(), software_);
}

}  // namespace platform
