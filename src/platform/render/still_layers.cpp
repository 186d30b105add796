#include "platform/render/still_layers.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/render/blend.hpp"
#include "platform/render/pixel_io.hpp"

namespace platform {

namespace {

// How far round a moving draw a still draw above it must lie to join a run below it, in
// pixels: what moves a little each frame does not reach the run at once, so the runs stay.
constexpr float kChangeMargin = 32;
// How many times its box a run's draws must cover to be kept: its copy costs its box.
constexpr double kCoverToKeep = 1.5;
// How many screens' worth of pixels the kept runs may hold together.
constexpr double kScreensHeld = 4;

// For each draw of `list`, the draw of `other` it equals, each used once, or -1.
std::vector<long> matches(const DrawList& list, const DrawList& other) {
  std::unordered_multimap<std::uint64_t, std::size_t> byHash;
  for (std::size_t i = 0; i < other.draws().size(); ++i) byHash.emplace(other.draws()[i].hash, i);
  std::vector<long> found(list.draws().size(), -1);
  for (std::size_t i = 0; i < list.draws().size(); ++i) {
    auto [from, to] = byHash.equal_range(list.draws()[i].hash);
    for (auto it = from; it != to; ++it) {
      if (!list.same(i, other, it->second)) continue;
      found[i] = static_cast<long>(it->second);
      byHash.erase(it);
      break;
    }
  }
  return found;
}

std::uint64_t signatureOf(const DrawList& frame, const std::vector<std::size_t>& draws) {
  std::uint64_t signature = draws.size();
  for (std::size_t i : draws) signature = (signature ^ frame.draws()[i].hash) * 0x100000001b3ull;
  return signature;
}

// The whole pixels round a box, on the target.
SDL_Rect pixelRect(const PixelBox& box, int width, int height) {
  int x0 = std::max(0, static_cast<int>(std::floor(box.x0)));
  int y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
  int x1 = std::min(width, static_cast<int>(std::ceil(box.x1)));
  int y1 = std::min(height, static_cast<int>(std::ceil(box.y1)));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

std::vector<StillLayers::Stretch> StillLayers::stretches(const DrawList& frame,
                                                         const std::vector<bool>& still) {
  std::vector<Stretch> out;
  long lastRun = -1;
  std::vector<PixelBox> movedSinceRun;  // the moving draws after the last run, grown
  for (std::size_t i = 0; i < frame.draws().size(); ++i) {
    const PixelBox& box = frame.draws()[i].covers;
    if (still[i]) {
      if (lastRun < 0 || overlapsAny(box, movedSinceRun)) {
        out.push_back({.still = true, .box = box, .lowest = out.empty()});
        lastRun = static_cast<long>(out.size()) - 1;
        movedSinceRun.clear();
      }
      Stretch& run = out[static_cast<std::size_t>(lastRun)];
      run.draws.push_back(i);
      run.box = run.box.joined(box);
      run.drawn += box.area();
    } else {
      if (out.empty() || out.back().still) out.push_back({.still = false, .box = box});
      out.back().draws.push_back(i);
      out.back().box = out.back().box.joined(box);
      movedSinceRun.push_back(box.grown(kChangeMargin));
    }
  }
  return out;
}

bool StillLayers::make(Layer& layer, const DrawList& frame, const Stretch& run) {
  layer.texture = newTarget(sdl_, layer.box.w, layer.box.h);
  if (!layer.texture.handle) return false;
  SDL_Texture* target = SDL_GetRenderTarget(sdl_);
  SDL_SetRenderTarget(sdl_, layer.texture.get());
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, layer.lowest ? 255 : 0);
  SDL_RenderClear(sdl_);
  frame.play(sdl_, software_, run.draws, {-layer.box.x, -layer.box.y});
  SDL_SetRenderTarget(sdl_, target);
  // The lowest run replaces the black below it exactly; a run above goes over with its alpha,
  // by which its colours are already multiplied from being drawn over transparency.
  SDL_SetTextureBlendMode(layer.texture.get(),
                          layer.lowest ? SDL_BLENDMODE_NONE : blendFor("", true, false).mode);
  SDL_SetTextureScaleMode(layer.texture.get(), SDL_ScaleModeNearest);
  layer.draws = frame.part(run.draws);
  return true;
}

const StillLayers::Layer* StillLayers::layerFor(const DrawList& frame, const Stretch& run,
                                                std::uint64_t signature, double& budget) {
  SDL_Rect box = pixelRect(run.box, frame.width(), frame.height());
  double area = double(box.w) * box.h;
  if (area <= 0) return nullptr;
  for (Layer& layer : layers_) {
    if (layer.used || layer.signature != signature || layer.lowest != run.lowest ||
        !sameRect(layer.box, box) || layer.draws.draws().size() != run.draws.size())
      continue;
    bool same = true;
    for (std::size_t k = 0; k < run.draws.size() && same; ++k)
      same = frame.same(run.draws[k], layer.draws, k);
    if (!same) continue;
    layer.used = true;
    budget -= area;
    return &layer;
  }
  // A run is kept once it has stood for two frames, where its copy saves drawing.
  bool seenBefore = std::find(seen_.begin(), seen_.end(), signature) != seen_.end();
  if ((software_ && !run.lowest) || !seenBefore || run.drawn < kCoverToKeep * area || area > budget)
    return nullptr;
  Layer layer{.signature = signature, .lowest = run.lowest, .box = box};
  if (!make(layer, frame, run)) return nullptr;
  layer.used = true;
  budget -= area;
  return &made_.emplace_back(std::move(layer));
}

void StillLayers::play(const DrawList& frame) {
  std::vector<long> before = matches(frame, last_);
  std::vector<bool> still(before.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    still[i] = before[i] >= 0 && composesInLayers(frame.draws()[i].blend);
  last_ = frame;

  std::vector<Stretch> parts = stretches(frame, still);
  for (Layer& layer : layers_) layer.used = false;
  double budget = kScreensHeld * frame.width() * frame.height();
  std::vector<std::uint64_t> seen;
  std::vector<const Layer*> standIns(parts.size(), nullptr);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (!parts[k].still) continue;
    std::uint64_t signature = signatureOf(frame, parts[k].draws);
    seen.push_back(signature);
    standIns[k] = layerFor(frame, parts[k], signature, budget);
  }
  seen_ = std::move(seen);

  plan_ = {.draws = static_cast<int>(frame.draws().size())};
  for (std::size_t k = 0; k < parts.size(); ++k) {
    plan_.stillRuns += parts[k].still;
    plan_.keptRuns += standIns[k] != nullptr;
    if (!parts[k].still)
      for (std::size_t i : parts[k].draws) plan_.moving.push_back(frame.draws()[i]);
  }
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (const Layer* layer = standIns[k])
      SDL_RenderCopy(sdl_, layer->texture.get(), nullptr, &layer->box);
    else
      frame.play(sdl_, software_, parts[k].draws);
  }

  // What stood for no run this frame goes; what was made this frame joins what is kept.
  std::erase_if(layers_, [](const Layer& layer) { return !layer.used; });
  for (Layer& layer : made_) layers_.push_back(std::move(layer));
  made_.clear();
}

}  // namespace platform
