#include "platform/render/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Under a multiplying blend a clear colour still darkens what lies below; under the others it
// leaves it as it is.
bool clearChangesNothing(const Blend& blend) {
  return blend.mode != SDL_BLENDMODE_MUL;
}

bool sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
  if (!a || !b) return !a && !b;
  return a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h;
}

}  // namespace

void DrawList::begin(int width, int height) {
  width_ = width;
  height_ = height;
  clip_.reset();
  runs_.clear();
  vertices_.clear();
  indices_.clear();
}

double DrawList::coverage(float x0, float y0, float x1, float y1) const {
  double left = 0, top = 0, right = width_, bottom = height_;
  if (clip_) {
    left = std::max(left, double(clip_->x));
    top = std::max(top, double(clip_->y));
    right = std::min(right, double(clip_->x + clip_->w));
    bottom = std::min(bottom, double(clip_->y + clip_->h));
  }
  double w = std::min(right, double(x1)) - std::max(left, double(x0));
  double h = std::min(bottom, double(y1)) - std::max(top, double(y0));
  return w > 0 && h > 0 ? w * h : 0;
}

DrawList::Run& DrawList::runFor(const Texture* texture, const Blend& blend, bool joinable) {
  SDL_Texture* handle = texture ? texture->get() : nullptr;
  std::uint64_t stamp = texture ? texture->stamp : 0;
  if (joinable && !runs_.empty()) {
    Run& last = runs_.back();
    if (!last.copy && last.texture == handle && last.stamp == stamp && last.blend == blend.mode &&
        sameClip(last.clip, clip_))
      return last;
  }
  Run run{.texture = handle, .stamp = stamp, .blend = blend.mode, .clip = clip_};
  run.firstVertex = static_cast<int>(vertices_.size());
  run.firstIndex = static_cast<int>(indices_.size());
  return runs_.emplace_back(run);
}

void DrawList::add(Mesh& mesh, const Texture* texture, const Blend& blend) {
  if (mesh.empty()) return;
  float x0 = mesh.vertices[0].position.x, x1 = x0;
  float y0 = mesh.vertices[0].position.y, y1 = y0;
  bool clear = true;
  for (const SDL_Vertex& v : mesh.vertices) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    clear = clear && v.color.a == 0;
  }
  double covered = coverage(x0, y0, x1, y1);
  if (covered > 0 && !(clear && clearChangesNothing(blend))) {
    Run& run = runFor(texture, blend, true);
    int base = static_cast<int>(vertices_.size()) - run.firstVertex;
    vertices_.insert(vertices_.end(), mesh.vertices.begin(), mesh.vertices.end());
    for (int i : mesh.indices) indices_.push_back(base + i);
    run.vertexCount += static_cast<int>(mesh.vertices.size());
    run.indexCount += static_cast<int>(mesh.indices.size());
    run.pixels += covered;
  }
  mesh.clear();
}

void DrawList::add(const TextureCopy& copy, const Texture& texture, const Blend& blend) {
  if (copy.color.a == 0 && clearChangesNothing(blend)) return;
  // A turned rectangle stays inside the circle through its corners.
  float cx = copy.target.x + copy.target.w / 2, cy = copy.target.y + copy.target.h / 2;
  float reach = std::hypot(copy.target.w, copy.target.h) / 2;
  double covered = coverage(cx - reach, cy - reach, cx + reach, cy + reach);
  if (covered <= 0) return;
  Run& run = runFor(&texture, blend, false);
  run.copy = copy;
  run.pixels = std::min(covered, double(copy.target.w) * copy.target.h);
}

bool DrawList::sameRun(std::size_t index, const DrawList& other, std::size_t otherIndex) const {
  const Run& a = runs_[index];
  const Run& b = other.runs_[otherIndex];
  if (a.texture != b.texture || a.stamp != b.stamp || a.blend != b.blend ||
      !sameClip(a.clip, b.clip) || a.copy.has_value() != b.copy.has_value() ||
      a.vertexCount != b.vertexCount || a.indexCount != b.indexCount)
    return false;
  if (a.copy) return std::memcmp(&*a.copy, &*b.copy, sizeof(TextureCopy)) == 0;
  return std::equal(indices_.begin() + a.firstIndex, indices_.begin() + a.firstIndex + a.indexCount,
                    other.indices_.begin() + b.firstIndex) &&
         std::memcmp(&vertices_[static_cast<std::size_t>(a.firstVertex)],
                     &other.vertices_[static_cast<std::size_t>(b.firstVertex)],
                     sizeof(SDL_Vertex) * static_cast<std::size_t>(a.vertexCount)) == 0;
}

void DrawList::play(SDL_Renderer* renderer, std::size_t from, std::size_t to, bool software) const {
  std::optional<SDL_Rect> clip;
  SDL_RenderSetClipRect(renderer, nullptr);
  for (std::size_t i = from; i < to; ++i) {
    const Run& run = runs_[i];
    if (!sameClip(run.clip, clip)) {
      clip = run.clip;
      SDL_RenderSetClipRect(renderer, clip ? &*clip : nullptr);
    }
    if (run.texture)
      SDL_SetTextureBlendMode(run.texture, run.blend);
    else
      SDL_SetRenderDrawBlendMode(renderer, run.blend);
    if (run.copy) {
      const TextureCopy& copy = *run.copy;
      // The software renderer's triangles sample the nearest texel; so does its copy, which
      // also spares it a slow smoothing pass when turning.
      if (software) SDL_SetTextureScaleMode(run.texture, SDL_ScaleModeNearest);
      SDL_SetTextureColorMod(run.texture, copy.color.r, copy.color.g, copy.color.b);
      SDL_SetTextureAlphaMod(run.texture, copy.color.a);
      SDL_RenderCopyExF(renderer, run.texture, copy.wholeSource ? nullptr : &copy.source,
                        &copy.target, copy.degrees, nullptr, copy.flip);
      continue;
    }
    SDL_RenderGeometry(renderer, run.texture, &vertices_[static_cast<std::size_t>(run.firstVertex)],
                       run.vertexCount, &indices_[static_cast<std::size_t>(run.firstIndex)],
                       run.indexCount);
  }
  if (clip) SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace platform
