/*
 * Records draws as ranges into shared vertex and index arrays, then sends them to SDL in as few
 * calls as their order allows. After begin has set the target size, each add clips a draw, drops
 * it if it can show nothing, or stores it with the current clip and a hash of its content.
 * dropHidden can then thin the list, same and sameAs compare lists, and part copies a selection
 * into a list of its own. play regroups the draws it is given and submits them. Draws hold offsets
 * rather than pointers, so the arrays may grow while recording.
 */
#include "platform/render/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace platform {

namespace {

bool sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
  // Two absent clips are alike, but an absent clip never equals a present one, even one that spans
  // the whole target.
  if (!a || !b) return !a && !b;
  return a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h;
}

// FNV-1a over bytes.
std::uint64_t hashed(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  return hash;
}

// Hashes chosen fields, not the whole struct, so the array offsets stay out and the same draw at
// another place in a list hashes alike. The texture enters by its address, and the stamp tells
// apart different contents at that address.
std::uint64_t hashOfState(const DrawList::Draw& draw) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  hash = hashed(hash, &draw.texture, sizeof draw.texture);
  hash = hashed(hash, &draw.stamp, sizeof draw.stamp);
  hash = hashed(hash, &draw.blend, sizeof draw.blend);
  if (draw.clip) hash = hashed(hash, &*draw.clip, sizeof *draw.clip);
  return hash;
}

// How many later draws one may be joined with, at the most: enough for the props of a page.
constexpr std::size_t kJoinReach = 32;
// How many opaque draws a draw is held against to see whether it is hidden: the largest met
// above it, backdrops and panels.
constexpr std::size_t kHidersHeld = 8;

// The whole pixels inside a box, and the pixels a box touches: a pixel wholly inside a quad
// has its centre inside it and is painted, whatever the rule for centres on an edge.
PixelBox pixelsInside(const PixelBox& box) {
  // Rounds inwards: 1.2 to 4.8 becomes 2 to 4. A span such as 1.2 to 1.8 holds no whole pixel and
  // comes out inverted, 2 to 1, which dropHidden tests for before using it.
  return {std::ceil(box.x0), std::ceil(box.y0), std::floor(box.x1), std::floor(box.y1)};
}
// Rounds outwards, 1.2 to 4.8 becoming 1 to 5, so that a draw counts as hidden only if every pixel
// it might touch is covered.
PixelBox pixelsTouched(const PixelBox& box) {
  return {std::floor(box.x0), std::floor(box.y0), std::ceil(box.x1), std::ceil(box.y1)};
}

bool joinable(const DrawList::Draw& a, const DrawList::Draw& b) {
  return !a.copy && !b.copy && a.texture == b.texture && a.stamp == b.stamp && a.blend == b.blend &&
         sameClip(a.clip, b.clip);
}

}  // namespace

void DrawList::begin(int width, int height) {
  width_ = width;
  height_ = height;
  // The clip goes too, so setClip has to come after begin to have an effect.
  clip_.reset();
  draws_.clear();
  vertices_.clear();
  indices_.clear();
}

std::optional<PixelBox> DrawList::visible(PixelBox box) const {
  PixelBox limit{0, 0, float(width_), float(height_)};
  // The clip is itself cut to the target: x = -10 with w = 50 on a target 100 wide leaves 0 to 40.
  if (clip_)
    limit = {std::max(0.f, float(clip_->x)), std::max(0.f, float(clip_->y)),
             std::min(limit.x1, float(clip_->x + clip_->w)),
             std::min(limit.y1, float(clip_->y + clip_->h))};
  box = {std::max(box.x0, limit.x0), std::max(box.y0, limit.y0), std::min(box.x1, limit.x1),
         std::min(box.y1, limit.y1)};
  // Written as a negated test so that a NaN edge, which fails every comparison, counts as empty
  // like a box of no width.
  if (!(box.x0 < box.x1 && box.y0 < box.y1)) return std::nullopt;
  return box;
}

DrawList::Draw& DrawList::start(const Texture* texture, const Blend& blend,
                                const PixelBox& covers) {
  // The offsets below are the present ends of the arrays, so this must run before the draw's
  // geometry is appended. The reference returned lasts only until the next draw is added.
  Draw& draw = draws_.emplace_back();
  draw.texture = texture ? texture->get() : nullptr;
  draw.stamp = texture ? texture->stamp : 0;
  draw.blend = blend.mode;
  draw.clip = clip_;
  draw.covers = covers;
  draw.firstVertex = static_cast<int>(vertices_.size());
  draw.firstIndex = static_cast<int>(indices_.size());
  return draw;
}

void DrawList::add(Mesh& mesh, const Texture* texture, const Blend& blend, bool fillsItsBox) {
  if (mesh.empty()) return;
  // Starts at the first vertex because starting at zero would stretch the box to the target's
  // origin.
  PixelBox box{mesh.vertices[0].position.x, mesh.vertices[0].position.y,
               mesh.vertices[0].position.x, mesh.vertices[0].position.y};
  bool clear = true, opaque = true;
  for (const SDL_Vertex& v : mesh.vertices) {
    box = {std::min(box.x0, v.position.x), std::min(box.y0, v.position.y),
           std::max(box.x1, v.position.x), std::max(box.y1, v.position.y)};
    clear = clear && v.color.a == 0;
    opaque = opaque && v.color.a == 255;
  }
  auto covers = visible(box);
  if (covers && !(clear && clearLeavesBelow(blend))) {
    Draw& draw = start(texture, blend, *covers);
    // One vertex that is not fully opaque would let the draws below show through, so all of them
    // must be. The box used is the clipped one, which keeps pixels outside the clip from being
    // counted as hidden.
    if (fillsItsBox && opaque && (!texture || texture->opaque) && opaqueHidesBelow(blend.mode))
      draw.hides = pixelsInside(*covers);
    // The indices are stored as they are, counted from this draw's first vertex. play adds the
    // base when it joins draws.
    vertices_.insert(vertices_.end(), mesh.vertices.begin(), mesh.vertices.end());
    indices_.insert(indices_.end(), mesh.indices.begin(), mesh.indices.end());
    draw.vertexCount = static_cast<int>(mesh.vertices.size());
    draw.indexCount = static_cast<int>(mesh.indices.size());
    std::uint64_t hash = hashOfState(draw);
    hash = hashed(hash, mesh.vertices.data(), mesh.vertices.size() * sizeof(SDL_Vertex));
    draw.hash = hashed(hash, mesh.indices.data(), mesh.indices.size() * sizeof(int));
  }
  // Emptied even when the draw was dropped, or its triangles would leak into the next shape built
  // in the same mesh.
  mesh.clear();
}

void DrawList::add(const TextureCopy& copy, const Texture& texture, const Blend& blend) {
  if (copy.color.a == 0 && clearLeavesBelow(blend)) return;
  // A turned rectangle stays inside the circle through its corners.
  float cx = copy.target.x + copy.target.w / 2, cy = copy.target.y + copy.target.h / 2;
  // Half the diagonal: a 30 by 40 target gives 25, so its box reaches 25 pixels from the centre
  // whatever the angle. For an upright copy this is looser than needed, which can only cost a
  // saving, not a pixel.
  float reach = std::hypot(copy.target.w, copy.target.h) / 2;
  auto covers = visible({cx - reach, cy - reach, cx + reach, cy + reach});
  if (!covers) return;
  Draw& draw = start(&texture, blend, *covers);
  draw.copy = copy;
  draw.hash = hashed(hashOfState(draw), &copy, sizeof copy);
  // The software renderer takes a copy's rectangle in whole pixels: where it is not whole, a
  // pixel less each side is sure to be painted.
  const SDL_FRect& t = copy.target;
  bool whole = std::floor(t.x) == t.x && std::floor(t.y) == t.y && std::floor(t.w) == t.w &&
               std::floor(t.h) == t.h;
  // With x = 10.5 and w = 20 the sure span is 11.5 to 29.5, and pixelsInside then makes it 12 to
  // 29.
  float in = whole ? 0 : 1;
  // A turned copy does not fill its upright box, so it is never taken to hide anything.
  if (copy.degrees == 0 && copy.color.a == 255 && texture.opaque && opaqueHidesBelow(blend.mode))
    if (auto painted = visible({t.x + in, t.y + in, t.x + t.w - in, t.y + t.h - in}))
      draw.hides = pixelsInside(*painted);
}

void DrawList::dropHidden() {
  std::vector<PixelBox> hiders;  // opaque boxes of the draws above, the largest met
  std::vector<bool> hidden(draws_.size(), false);
  // Goes from the last draw, which is on top, to the first, so that hiders holds only draws
  // painted after the current one.
  for (std::size_t i = draws_.size(); i-- > 0;) {
    const Draw& draw = draws_[i];
    PixelBox touched = pixelsTouched(draw.covers);
    // A single hider has to contain the draw. Two that cover it only between them leave it in the
    // list.
    hidden[i] = std::any_of(hiders.begin(), hiders.end(),
                            [&](const PixelBox& hider) { return hider.contains(touched); });
    // A hidden draw is not added as a hider, since whatever it covers already lies inside the one
    // that hides it.
    if (hidden[i] || !draw.hides || !(draw.hides->x0 < draw.hides->x1) ||
        !(draw.hides->y0 < draw.hides->y1))
      continue;
    if (hiders.size() < kHidersHeld) {
      hiders.push_back(*draw.hides);
      continue;
    }
    // With the set full, a larger box replaces the smallest. Forgetting a hider may keep a draw
    // that could have gone, but cannot drop a visible one.
    auto smallest =
        std::min_element(hiders.begin(), hiders.end(),
                         [](const auto& a, const auto& b) { return a.area() < b.area(); });
    if (smallest->area() < draw.hides->area()) *smallest = *draw.hides;
  }
  // Closes the gaps in place and keeps the order. The geometry of dropped draws stays in the
  // arrays, so the offsets of the others remain right.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < draws_.size(); ++i)
    if (!hidden[i]) draws_[kept++] = draws_[i];
  draws_.resize(kept);
}

bool DrawList::same(std::size_t index, const DrawList& other, std::size_t otherIndex) const {
  const Draw& a = draws_[index];
  const Draw& b = other.draws_[otherIndex];
  // The hash turns away most unequal draws cheaply, and the full comparison below guards against
  // two different draws sharing one. Offsets are not compared, as they depend on what else is in
  // each list.
  if (a.hash != b.hash || a.texture != b.texture || a.stamp != b.stamp || a.blend != b.blend ||
      !sameClip(a.clip, b.clip) || a.copy.has_value() != b.copy.has_value() ||
      a.vertexCount != b.vertexCount || a.indexCount != b.indexCount)
    return false;
  if (a.copy) return std::memcmp(&*a.copy, &*b.copy, sizeof(TextureCopy)) == 0;
  auto indices = indices_.begin() + a.firstIndex;
  return std::equal(indices, indices + a.indexCount, other.indices_.begin() + b.firstIndex) &&
         std::memcmp(&vertices_[static_cast<std::size_t>(a.firstVertex)],
                     &other.vertices_[static_cast<std::size_t>(b.firstVertex)],
                     sizeof(SDL_Vertex) * static_cast<std::size_t>(a.vertexCount)) == 0;
}

bool DrawList::sameAs(const DrawList& other) const {
  if (width_ != other.width_ || height_ != other.height_ || draws_.size() != other.draws_.size())
    return false;
  // Compares position by position, so the same draws in another order count as different.
  for (std::size_t i = 0; i < draws_.size(); ++i)
    if (!same(i, other, i)) return false;
  return true;
}

DrawList DrawList::part(const std::vector<std::size_t>& chosen) const {
  DrawList out;
  out.begin(width_, height_);
  for (std::size_t i : chosen) {
    // A copy, because its offsets are rewritten for the new arrays. The hash stays valid since
    // offsets are not part of it. Each chosen index must be less than the number of draws, as
    // nothing checks it here.
    Draw draw = draws_[i];
    auto vertices = vertices_.begin() + draw.firstVertex;
    auto indices = indices_.begin() + draw.firstIndex;
    draw.firstVertex = static_cast<int>(out.vertices_.size());
    draw.firstIndex = static_cast<int>(out.indices_.size());
    out.vertices_.insert(out.vertices_.end(), vertices, vertices + draw.vertexCount);
    out.indices_.insert(out.indices_.end(), indices, indices + draw.indexCount);
    out.draws_.push_back(draw);
  }
  return out;
}

void DrawList::play(SDL_Renderer* renderer, bool software) const {
  std::vector<std::size_t> all(draws_.size());
  std::iota(all.begin(), all.end(), std::size_t{0});
  play(renderer, software, all);
}

std::vector<std::size_t> DrawList::grouped(const std::vector<std::size_t>& order) const {
  std::vector<std::size_t> out;
  out.reserve(order.size());
  std::vector<bool> taken(order.size(), false);
  std::vector<PixelBox> passed;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (taken[i]) continue;
    const Draw& first = draws_[order[i]];
    out.push_back(order[i]);
    if (first.copy) continue;
    passed.clear();
    // Take A and C with one texture and B between them with another: C moves up beside A if its
    // box is clear of B's. If not, C joins the passed boxes, and later candidates must be clear of
    // it as well. The reach bounds the work for each draw.
    for (std::size_t j = i + 1; j < order.size() && j <= i + kJoinReach; ++j) {
      // A taken draw was already emitted ahead of this one, so it is not passed and its box does
      // not matter.
      if (taken[j]) continue;
      const Draw& later = draws_[order[j]];
      if (joinable(first, later) && !overlapsAny(later.covers, passed)) {
        out.push_back(order[j]);
        taken[j] = true;
      } else {
        passed.push_back(later.covers);
      }
    }
  }
  return out;
}

void DrawList::play(SDL_Renderer* renderer, bool software, const std::vector<std::size_t>& given,
                    SDL_Point shift) const {
  std::vector<std::size_t> order = grouped(given);
  // Matches the renderer's state after the call below. It keeps the list's own coordinates for
  // comparing with the draws, and only the copy given to SDL is shifted.
  std::optional<SDL_Rect> clip;
  SDL_RenderSetClipRect(renderer, nullptr);
  auto dx = static_cast<float>(shift.x), dy = static_cast<float>(shift.y);
  for (std::size_t at = 0; at < order.size();) {
    const Draw& draw = draws_[order[at]];
    if (!sameClip(draw.clip, clip)) {
      clip = draw.clip;
      std::optional<SDL_Rect> moved = clip;
      if (moved) moved->x += shift.x, moved->y += shift.y;
      SDL_RenderSetClipRect(renderer, moved ? &*moved : nullptr);
    }
    // SDL takes the blend mode from the texture when there is one, and from the renderer for plain
    // colour.
    if (draw.texture)
      SDL_SetTextureBlendMode(draw.texture, draw.blend);
    else
      SDL_SetRenderDrawBlendMode(renderer, draw.blend);
    if (draw.copy) {
      const TextureCopy& copy = *draw.copy;
      // The software renderer's triangles sample the nearest texel; so does its copy, which
      // also spares it a slow smoothing pass when turning.
      if (software) SDL_SetTextureScaleMode(draw.texture, SDL_ScaleModeNearest);
      // Modulation stays set on a texture, so each copy has to set its own. Geometry carries its
      // colour in the vertices instead.
      SDL_SetTextureColorMod(draw.texture, copy.color.r, copy.color.g, copy.color.b);
      SDL_SetTextureAlphaMod(draw.texture, copy.color.a);
      SDL_FRect target{copy.target.x + dx, copy.target.y + dy, copy.target.w, copy.target.h};
      // The null centre turns the copy about the middle of its target, which is what the circle in
      // add relies on.
      SDL_RenderCopyExF(renderer, draw.texture, copy.wholeSource ? nullptr : &copy.source, &target,
                        copy.degrees, nullptr, copy.flip);
      ++at;
      continue;
    }
    joinedVertices_.clear();
    joinedIndices_.clear();
    // The first draw is joinable with itself, copies having been dealt with above, so this takes
    // at least one draw and the outer loop moves on.
    for (; at < order.size() && joinable(draw, draws_[order[at]]); ++at) {
      const Draw& part = draws_[order[at]];
      // If 4 vertices are already joined, index 2 of the next draw becomes 6.
      int base = static_cast<int>(joinedVertices_.size());
      auto vertices = vertices_.begin() + part.firstVertex;
      for (auto v = vertices; v != vertices + part.vertexCount; ++v) {
        SDL_Vertex& moved = joinedVertices_.emplace_back(*v);
        moved.position.x += dx;
        moved.position.y += dy;
      }
      auto indices = indices_.begin() + part.firstIndex;
      for (auto i = indices; i != indices + part.indexCount; ++i)
        joinedIndices_.push_back(base + *i);
    }
    SDL_RenderGeometry(renderer, draw.texture, joinedVertices_.data(),
                       static_cast<int>(joinedVertices_.size()), joinedIndices_.data(),
                       static_cast<int>(joinedIndices_.size()));
  }
  if (clip) SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace platform
