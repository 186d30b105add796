#include "platform/render/backdrop_cache.hpp"

#include <algorithm>
#include <unordered_map>

#include "platform/render/pixel_io.hpp"

namespace platform {

namespace {

// Frames the frame must hold still before what is still in it is kept.
constexpr int kSettleFrames = 2;
// How many screens' worth of drawing the kept draws must save: their copy costs one screen.
constexpr double kScreensToKeep = 1.5;
// How far round a changing draw a still draw above it must lie to be kept, in pixels: what
// moves a little each frame does not reach a kept draw at once.
constexpr float kChangeMargin = 32;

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

// The still draws that can be kept: those with nothing drawn over the copy below them on their
// box, a changing draw's box taken a margin wider. Adds up the pixels they cover.
std::vector<std::size_t> keepable(const DrawList& frame, const std::vector<bool>& still,
                                  double& pixels) {
  std::vector<std::size_t> chosen;
  std::vector<PixelBox> drawnOver;
  for (std::size_t i = 0; i < frame.draws().size(); ++i) {
    const PixelBox& box = frame.draws()[i].covers;
    if (still[i] && !overlapsAny(box, drawnOver)) {
      chosen.push_back(i);
      pixels += box.area();
    } else {
      drawnOver.push_back(still[i] ? box : box.grown(kChangeMargin));
    }
  }
  return chosen;
}

}  // namespace

bool BackdropCache::fits(const DrawList& frame, int width, int height,
                         std::vector<std::size_t>& rest) const {
  rest.clear();
  if (kept_.empty() || texture_.width != width || texture_.height != height) return false;
  std::vector<long> inHeld = matches(frame, held_);
  std::vector<bool> isKept(held_.draws().size(), false);
  for (std::size_t k : kept_) isKept[k] = true;
  std::vector<PixelBox> drawnOver;  // boxes of the frame's draws that go over the copy so far
  std::size_t found = 0;
  long lastKept = -1;
  for (std::size_t i = 0; i < frame.draws().size(); ++i) {
    long h = inHeld[i];
    if (h >= 0 && isKept[static_cast<std::size_t>(h)]) {
      if (h < lastKept || overlapsAny(frame.draws()[i].covers, drawnOver)) return false;
      lastKept = h;
      ++found;
    } else {
      drawnOver.push_back(frame.draws()[i].covers);
      rest.push_back(i);
    }
  }
  return found == kept_.size();
}

void BackdropCache::keep(const DrawList& frame, std::vector<std::size_t> chosen, int width,
                         int height) {
  kept_.clear();
  if (texture_.width != width || texture_.height != height)
    texture_ = newTarget(sdl_, width, height);
  if (!texture_.handle) return;
  SDL_Texture* target = SDL_GetRenderTarget(sdl_);
  SDL_SetRenderTarget(sdl_, texture_.get());
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  frame.play(sdl_, software_, chosen);
  SDL_SetRenderTarget(sdl_, target);
  // Copied over whatever lies below, exactly.
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
  held_ = frame;
  kept_ = std::move(chosen);
}

void BackdropCache::play(const DrawList& frame, int width, int height) {
  // The still draws, and a mark of which they are: the frame has settled while that holds.
  std::vector<long> before = matches(frame, last_);
  std::vector<bool> still(before.size());
  std::uint64_t stillMark = before.size();
  for (std::size_t i = 0; i < before.size(); ++i) {
    still[i] = before[i] >= 0;
    if (still[i]) stillMark = stillMark * 0x100000001b3ull ^ frame.draws()[i].hash;
  }
  if (stillMark == stillMark_) {
    stillFrames_ = std::min(stillFrames_ + 1, kSettleFrames);
  } else {
    stillFrames_ = 0;
    looked_ = false;
  }
  stillMark_ = stillMark;
  last_ = frame;

  std::vector<std::size_t> rest;
  bool kept = fits(frame, width, height, rest);
  if (!kept && !kept_.empty()) looked_ = false;
  // Look for what to keep once the frame has settled, and again when what was kept no longer
  // fits or the frame settles anew.
  if (stillFrames_ >= kSettleFrames && !looked_) {
    looked_ = true;
    double pixels = 0;
    std::vector<std::size_t> chosen = keepable(frame, still, pixels);
    bool gains = !kept || chosen.size() > kept_.size();
    if (gains && pixels > kScreensToKeep * width * height) {
      keep(frame, std::move(chosen), width, height);
      kept = fits(frame, width, height, rest);
    }
  }
  if (!kept) {
    kept_.clear();
    return frame.play(sdl_, software_);
  }
  SDL_RenderCopy(sdl_, texture_.get(), nullptr, nullptr);
  frame.play(sdl_, software_, rest);
}

}  // namespace platform
