#include "platform/render/painter.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/display/sprite.hpp"
#include "platform/render/copy_placement.hpp"
#include "platform/render/pixel_io.hpp"

namespace platform {

namespace {

// What a missing image is drawn as.
constexpr Color kStandInFace{0.78, 0.8, 0.84, 1};
constexpr Color kStandInInk{0.25, 0.25, 0.3, 1};
constexpr double kStandInOutlinePixels = 2;
// What a non-rectangular shape whose image fill is missing shows.
constexpr Color kMissingFill{0.8, 0.8, 0.8, 1};
// The longest side, in pixels, a filtered stand-in is drawn at before its filter runs.
constexpr double kFilteredStandInPixels = 1024;

// The part of an image's texture on show, in texture pixels.
std::array<int, 4> sourceRect(const Image& image, const Texture& texture) {
  // Sprite frames are in the sheet's content units, which may differ from the loaded texture's
  // pixels. With a content width of 512 and a texture 1024 wide, sx is 2, so a frame at x 10 and
  // 50 wide is read from 20 and 100 wide. Without a content size the units are taken as texture
  // pixels.
  if (image.kind() == Kind::Sprite) {
    const auto& sprite = static_cast<const Sprite&>(image);
    const ImageSheet& sheet = sprite.sheet();
    double sx = sheet.sheetContentWidth > 0 ? texture.width / double(sheet.sheetContentWidth) : 1;
    double sy =
        sheet.sheetContentHeight > 0 ? texture.height / double(sheet.sheetContentHeight) : 1;
    auto [x, y, w, h] = sprite.frameRect();
    return {int(x * sx), int(y * sy), int(w * sx), int(h * sy)};
  }
  return image.sourceRect.value_or(std::array<int, 4>{0, 0, texture.width, texture.height});
}

// What an image's filtered pixels were made from.
std::string sourceStamp(const Image& image, const std::array<int, 4>& rect) {
  // The order drawn, pixels, file must match the one drawImage uses, or the stamp would describe
  // other pixels than those filtered. Pixels in memory add their version, so a new version at the
  // same address gives a new stamp.
  std::string from =
      image.drawn ? "drawn@" + std::to_string(reinterpret_cast<std::uintptr_t>(image.drawn.get()))
      : image.pixels ? std::to_string(reinterpret_cast<std::uintptr_t>(image.pixels.get())) + "@" +
                           std::to_string(image.pixels->version)
                     : image.file->string();
  // The rectangle is part of the stamp because only that part is filtered: two frames of one sheet
  // give different stamps.
  for (int v : rect) from.append(",").append(std::to_string(v));
  return from;
}

// The faintest alpha that still shows on a target of eight bits a channel.
constexpr double kFaintestAlpha = 0.5 / 255;

// Whether the transform keeps upright boxes upright (it only scales, mirrors and moves).
bool upright(const Matrix& m) {
  // The tolerance is relative, so rounding left over from composed turns passes at any scale: with
  // a = 2, b may be up to 2e-9. A quarter turn has a near 0 and b near 1, and fails.
  constexpr double kTurn = 1e-9;
  return std::abs(m.b) <= kTurn * std::abs(m.a) && std::abs(m.c) <= kTurn * std::abs(m.d);
}

// A negative `by` shrinks the box, but by no more than half its shorter side, so the edges never
// cross. A 10 x 4 box shrunk by 3 is held to 2 and becomes 6 x 0.
Bounds grown(const Bounds& box, double by) {
  by = std::max(by, -std::min(box.width(), box.height()) / 2);
  return {box.xMin - by, box.yMin - by, box.xMax + by, box.yMax + by};
}

// Texture positions of the area's top left and bottom right corners.
std::array<float, 4> uvOf(const TextureArea& area, const Texture& texture) {
  float w = static_cast<float>(std::max(1, texture.width));
  float h = static_cast<float>(std::max(1, texture.height));
  std::array<int, 4> rect =
      area.rect.value_or(std::array<int, 4>{0, 0, texture.width, texture.height});
  // Positions run from 0 to 1 across the texture: an area at x 16, 32 wide, in a texture 64 wide
  // gives 0.25 and 0.75. Mirroring swaps the two ends, so the quad's left edge samples the area's
  // right one.
  std::array<float, 4> uv{rect[0] / w, rect[1] / h, (rect[0] + rect[2]) / w,
                          (rect[1] + rect[3]) / h};
  if (area.flipX) std::swap(uv[0], uv[2]);
  if (area.flipY) std::swap(uv[1], uv[3]);
  return uv;
}

// The part of a box, and of the texture area over it, that holds texels that are not clear, for
// a blend under which clear texels change nothing. Nothing when every texel of the area is
// clear.
std::optional<std::pair<Bounds, TextureArea>> withoutClearMargins(const Texture& texture,
                                                                  const Bounds& box,
                                                                  const TextureArea& area) {
  std::array<int, 4> r =
      area.rect.value_or(std::array<int, 4>{0, 0, texture.width, texture.height});
  // Nothing is cut when the texture does not say where its clear texels lie, or when the area is
  // empty, since its size divides below.
  if (!texture.clearOutside || r[2] <= 0 || r[3] <= 0) return std::pair{box, area};
  const SDL_Rect& shown = *texture.clearOutside;
  // The area and the shown part are intersected in texture pixels; no overlap means there is
  // nothing to draw.
  int x0 = std::max(r[0], shown.x), y0 = std::max(r[1], shown.y);
  int x1 = std::min(r[0] + r[2], shown.x + shown.w), y1 = std::min(r[1] + r[3], shown.y + shown.h);
  if (x0 >= x1 || y0 >= y1) return std::nullopt;
  // How far across and down the area the part lies, mirrored where the area is.
  double u0 = double(x0 - r[0]) / r[2], u1 = double(x1 - r[0]) / r[2];
  double v0 = double(y0 - r[1]) / r[3], v1 = double(y1 - r[1]) / r[3];
  // In a mirrored area the kept part lies on the other side of the box: a part from 0 to 0.25
  // across the texture area covers 0.75 to 1 of the box. The flips are still passed on, since the
  // smaller part is itself drawn mirrored.
  if (area.flipX) std::tie(u0, u1) = std::pair{1 - u1, 1 - u0};
  if (area.flipY) std::tie(v0, v1) = std::pair{1 - v1, 1 - v0};
  double w = box.xMax - box.xMin, h = box.yMax - box.yMin;
  Bounds part{box.xMin + u0 * w, box.yMin + v0 * h, box.xMin + u1 * w, box.yMin + v1 * h};
  return std::pair{
      part, TextureArea{std::array<int, 4>{x0, y0, x1 - x0, y1 - y0}, area.flipX, area.flipY}};
}

}  // namespace

// The absolute value lets mirrored transforms through. Uneven scales are averaged geometrically: 2
// across and 8 down give 4.
double pixelScale(const Matrix& m) {
  return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

Color tintOf(const DisplayObject& object) {
  const bool tinted =
      object.fill.kind == Paint::Kind::Solid || object.fill.kind == Paint::Kind::Image;
  return tinted ? object.fill.color : Color{};
}

// The three caches count against the same budget_, so one sweep in endFrame weighs them together.
Painter::Painter(SDL_Renderer* renderer, bool software, bool plain, Display& display,
                 const Filters& filters)
    : sdl_(renderer),
      software_(software),
      plain_(plain),
      display_(display),
      textures_(renderer, display.log(), budget_),
      filtered_(renderer, filters, budget_),
      snapshots_(budget_),
      stillLayers_(renderer, software) {}

void Painter::draw(const Stage& stage, const Letterbox& letterbox) {
  gather(stage, letterbox);
  play();
}

void Painter::gather(const Stage& stage, const Letterbox& letterbox) {
  SDL_Rect target{};
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_RenderGetViewport(sdl_, &target);
  unitScale_ = letterbox.scale;
  clips_.clear();
  frameDraws_.begin(target.w, target.h);
  draws_ = &frameDraws_;
  drawObject(*stage.root, letterbox.toPixels(), 1);
  dropHidden(frameDraws_);
}

void Painter::dropHidden(DrawList& draws) const {
  if (!plain_) draws.dropHidden();
}

void Painter::play() {
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  if (plain_)
    frameDraws_.play(sdl_, software_);
  else
    stillLayers_.play(frameDraws_);
}

void Painter::drawAlone(const DisplayObject& object, int width, int height) {
  unitScale_ = 1;
  clips_.clear();
  DrawList draws;
  draws.begin(width, height);
  // The list is local to this call, so draws_ must be put back before it goes out of scope.
  DrawList* outer = draws_;
  draws_ = &draws;
  Bounds box = object.localBounds();
  // drawObject multiplies by the object's own transform again, so the inverse here cancels it and
  // only the translation is left. A box starting at x -50 is moved by 50 and starts at pixel 0.
  // The object's own alpha and visibility still apply.
  drawObject(object, Matrix::translate(-box.xMin, -box.yMin) * object.localTransform().inverse(),
             1);
  draws_ = outer;
  dropHidden(draws);
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
  SDL_RenderClear(sdl_);
  draws.play(sdl_, software_);
}

void Painter::endFrame(double now) {
  textures_.endFrame();
  filtered_.endFrame();
  // Snapshots are keyed by bare address, which a new object could take over once the old one is
  // gone, so entries with expired owners are dropped here.
  snapshots_.dropIf([](const SnapshotTexture& kept) { return kept.owner.expired(); });
  budget_.sweep(now);
}

void Painter::drawObject(const DisplayObject& object, const Matrix& parent, double parentAlpha) {
  // Returning here skips the whole subtree, so a snapshot under a hidden object is not redrawn
  // either.
  if (!object.isVisible) return;
  double alpha = parentAlpha * object.alpha;
  // Alphas multiply down the tree: 0.05 inside 0.03 gives 0.0015, below the limit of about
  // 0.00196, so the object and its children are skipped.
  if (alpha < kFaintestAlpha) return;
  // The object's own transform applies first and its parent's after it, so m takes local points
  // straight to pixels.
  Matrix m = parent * object.localTransform();
  // The casts below are unchecked: they rely on kind() agreeing with the object's real type.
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
  // Children are gathered in list order, so a later child's draws come after an earlier one's.
  for (const auto& child : group.children()) drawObject(*child, m, alpha);
}

void Painter::drawContainer(const Container& container, const Matrix& m, double alpha) {
  // SDL clips to upright rectangles: a turned container clips to its upright bounds.
  pushClip(m.map(container.localBounds()));
  // An empty clip skips the children, but the pop must still run to pair with the push.
  if (clips_.back().w > 0 && clips_.back().h > 0) drawChildren(container, m, alpha);
  popClip();
}

void Painter::pushClip(const Bounds& box) {
  // Rounding goes outwards so that partly covered pixels stay inside: 10.3 to 20.2 becomes 10 to
  // 21, a width of 11.
  int x0 = static_cast<int>(std::floor(box.xMin)), y0 = static_cast<int>(std::floor(box.yMin));
  int x1 = static_cast<int>(std::ceil(box.xMax)), y1 = static_cast<int>(std::ceil(box.yMax));
  // Each entry is already cut by the ones under it, so intersecting with the last is enough. Boxes
  // that do not overlap give a size of zero, not a negative one.
  if (!clips_.empty()) {
    const SDL_Rect& outer = clips_.back();
    x0 = std::max(x0, outer.x);
    y0 = std::max(y0, outer.y);
    x1 = std::min(x1, outer.x + outer.w);
    y1 = std::min(y1, outer.y + outer.h);
  }
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  draws_->setClip(clips_.back());
}

void Painter::popClip() {
  // The enclosing clip takes effect again, or no clip at all once the stack is empty.
  clips_.pop_back();
  draws_->setClip(clips_.empty() ? std::nullopt : std::optional(clips_.back()));
}

// Every draw function hands over what it built in mesh_ here before another starts building, so
// one mesh serves them all.
void Painter::submit(const Texture* texture, const Blend& blend, bool fillsItsBox) {
  draws_->add(mesh_, texture, blend, fillsItsBox);
}

void Painter::drawShape(const DisplayObject& shape, const Matrix& m, double alpha) {
  Bounds box = shape.localBounds();
  double scale = pixelScale(m);
  bool isRect = shape.kind() == Kind::Rect;
  double radius = isRect ? static_cast<const Rect&>(shape).cornerRadius : 0;
  double stroke = shape.stroke.kind == Paint::Kind::None ? 0 : shape.strokeWidth;
  // Inner and outer outlines of a stroke must have the same number of points.
  int segments = isRect ? (radius > 0 ? segmentsFor((radius + stroke) * scale) : 0)
                        : segmentsFor(std::max(box.width(), box.height()) * scale + stroke);
  // The stroke straddles the shape's edge: for a stroke of 4, the contours are taken at -2 and +2.
  // The corner radius changes by the same amount, 10 becoming 8 and 12, which keeps the ring
  // equally wide round the corners.
  auto contour = [&](double grow) {
    Bounds b = grown(box, grow);
    return isRect ? roundedRectContour(b, radius + grow, segments) : ellipseContour(b, segments);
  };
  Blend blend = blendFor(shape.blendMode, false, software_);

  if (shape.fill.kind != Paint::Kind::None) {
    const Texture* texture = nullptr;
    Paint paint = shape.fill;
    if (paint.kind == Paint::Kind::Image) {
      if (auto file = display_.findImage(paint.imagePath))
        texture = textures_.file(*file, blend.premultiplied);
    }
    if (!texture && shape.fill.kind == Paint::Kind::Image && isRect && radius <= 0) {
      // A plain rectangle without its picture looks like an image without its file.
      drawStandIn(shape, std::filesystem::path(shape.fill.imagePath).filename().string(),
                  tintOf(shape), m, alpha);
    } else {
      // Other shapes keep their outline and show a flat fill in place of the picture.
      if (paint.kind == Paint::Kind::Image && !texture) paint = Paint::solid(kMissingFill);
      addFan(mesh_, contour(0), m, Shading{paint, box, alpha, blend.premultiplied});
      // A circle or a rounded or turned rectangle leaves parts of its pixel box uncovered, so only
      // a square-cornered upright one is said to fill it.
      submit(texture, blend, isRect && radius <= 0 && upright(m));
    }
  }
  // The stroke is a draw of its own after the fill, so its inner half lies over the fill's edge.
  if (stroke > 0) {
    SDL_Color color = toSdl(shape.stroke.color, alpha, blend.premultiplied);
    addRing(mesh_, contour(-stroke / 2), contour(stroke / 2), m, color);
    submit(nullptr, blend);
  }
}

void Painter::drawLine(const Polyline& line, const Matrix& m, double alpha) {
  if (line.stroke.kind == Paint::Kind::None || line.strokeWidth <= 0) return;
  Blend blend = blendFor(line.blendMode, false, software_);
  addPolyline(mesh_, line.points, line.strokeWidth, m,
              toSdl(line.stroke.color, alpha, blend.premultiplied));
  submit(nullptr, blend);
}

void Painter::drawImage(const Image& image, const Matrix& m, double alpha) {
  std::string label = std::filesystem::path(image.path).filename().string();
  if (image.standIn()) return drawStandIn(image, label, tintOf(image), m, alpha);
  Blend blend = blendFor(image.blendMode, false, software_);
  // The first source present wins: drawn pixels, then pixels in memory, then the file. Pixels and
  // files are fetched in the alpha form the blend expects.
  const Texture* texture = image.drawn    ? textures_.drawn(*image.drawn)
                           : image.pixels ? textures_.pixels(image.pixels, blend.premultiplied)
                                          : textures_.file(*image.file, blend.premultiplied);
  if (!texture) return drawStandIn(image, label, tintOf(image), m, alpha);
  std::array<int, 4> rect = sourceRect(image, *texture);

  if (!image.effect.empty()) {
    // The callback returns a pointer into `part`, so it is declared out here, where it outlives
    // the call to find.
    std::optional<PixelImage> part;
    auto pixels = [&]() -> const PixelImage* {
      const PixelImage* all = image.drawn    ? textures_.drawnPixels(*image.drawn)
                              : image.pixels ? image.pixels.get()
                                             : textures_.filePixels(*image.file);
      // When the whole image is shown its pixels are passed on without a copy; null is passed on
      // too, when they could not be had.
      bool whole = all && rect == std::array<int, 4>{0, 0, all->width, all->height};
      if (!all || whole) return all;
      part = crop(*all, rect[0], rect[1], rect[2], rect[3]);
      return &*part;
    };
    if (const Texture* filtered =
            filtered_.find(image, sourceStamp(image, rect), pixels, blend.premultiplied)) {
      texture = filtered;
      // The filtered texture was made from the shown part alone, so the old rectangle no longer
      // fits it. A frame at x 64, for instance, now starts at 0. When there is no filtered
      // texture, the plain one and its rectangle stay in use.
      rect = {0, 0, filtered->width, filtered->height};
    }
  }

  // Mirroring and corner offsets are left to this step, since the filter worked on the unmirrored,
  // unmoved part.
  drawTexture(*texture, image.localBounds(), {rect, image.flipX, image.flipY}, image.corners, m,
              toSdl(tintOf(image), alpha, blend.premultiplied), blend);
}

void Painter::drawStandIn(const DisplayObject& object, const std::string& label, Color tint,
                          const Matrix& m, double alpha) {
  if (!object.effect.empty()) {
    if (const Texture* filtered = filteredStandIn(object, label, tint, m)) {
      Blend blend = blendFor("", false, software_);
      // The tint and the corner offsets are already in the filtered pixels, so they are not
      // applied again; only alpha is.
      drawTexture(*filtered, object.localBounds(), {}, {}, m,
                  toSdl(Color{}, alpha, blend.premultiplied), blend);
      return;
    }
  }
  drawStandInBox(object, label, tint, m, alpha);
}

const Texture* Painter::filteredStandIn(const DisplayObject& object, const std::string& label,
                                        Color tint, const Matrix& m) {
  Bounds box = object.localBounds();
  // An empty box has no size to divide by below; the caller then draws it unfiltered.
  if (box.width() <= 0 || box.height() <= 0) return nullptr;
  double scale =
      std::min(pixelScale(m), kFilteredStandInPixels / std::max(box.width(), box.height()));
  int w = std::max(1, static_cast<int>(std::ceil(box.width() * scale)));
  int h = std::max(1, static_cast<int>(std::ceil(box.height() * scale)));
  std::string stamp = "standIn:" + label + "@" + std::to_string(w) + "x" + std::to_string(h);
  for (double c : {tint.r, tint.g, tint.b, tint.a}) stamp.append(",").append(std::to_string(c));
  std::optional<PixelImage> read;
  auto pixels = [&]() -> const PixelImage* {
    Texture target = newTarget(sdl_, w, h);
    if (!target.handle) return nullptr;
    DrawList draws;
    draws.begin(w, h);
    // drawStandInBox adds to whatever list draws_ points at, so it is redirected to the private
    // one. Both members are put back before the list is played, as the outer walk goes on with
    // them.
    DrawList* outer = draws_;
    auto clips = std::move(clips_);
    clips_.clear();
    draws_ = &draws;
    drawStandInBox(
        object, label, tint,
        Matrix::scale(w / box.width(), h / box.height()) * Matrix::translate(-box.xMin, -box.yMin),
        1);
    draws_ = outer;
    clips_ = std::move(clips);
    // This runs in the middle of the walk, so the target in use is remembered and restored. The
    // pixels have to be read while the private target is still set.
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    SDL_SetRenderTarget(sdl_, target.get());
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    draws.play(sdl_, software_);
    // Drawing over transparency leaves colours multiplied by alpha; that is undone so the filter
    // gets straight colours.
    read = unpremultiplied(readPixels(sdl_, w, h));
    SDL_SetRenderTarget(sdl_, previous);
    return &*read;
  };
  return filtered_.find(object, stamp, pixels, blendFor("", false, software_).premultiplied);
}

void Painter::drawStandInBox(const DisplayObject& object, const std::string& label, Color tint,
                             const Matrix& m, double alpha) {
  Bounds box = object.localBounds();
  // Corner offsets move the box's corners; every point inside moves with them, bilinearly.
  CornerOffsets corners{};
  // This counts on the corner properties following Corner1X in one unbroken run, x before y for
  // each corner.
  for (std::size_t i = 0; i < corners.size(); ++i)
    corners[i] = object.cornerOffset(static_cast<Prop>(static_cast<int>(Prop::Corner1X) + i));
  auto moved = [&](Point p) {
    double u = box.width() > 0 ? (p.x - box.xMin) / box.width() : 0;
    double v = box.height() > 0 ? (p.y - box.yMin) / box.height() : 0;
    // The corners go top left, bottom left, bottom right, top right, and the weights add up to 1.
    // At the centre each is 0.25, so moving one corner by 8 moves the centre by 2.
    const std::array<double, 4> weight{(1 - u) * (1 - v), (1 - u) * v, u * v, u * (1 - v)};
    for (std::size_t k = 0; k < 4; ++k) {
      p.x += weight[k] * corners[2 * k];
      p.y += weight[k] * corners[2 * k + 1];
    }
    return p;
  };
  // Both outlines come from the same contour call, so their points pair up when the ring is built.
  auto outline = [&](const Bounds& b) {
    std::vector<Point> contour = roundedRectContour(b, 0, 0);
    for (Point& p : contour) p = moved(p);
    return contour;
  };

  const std::vector<Point> drawn = outline(box);
  Color face{kStandInFace.r * tint.r, kStandInFace.g * tint.g, kStandInFace.b * tint.b, tint.a};
  Blend blend = blendFor("", false, software_);
  addFan(mesh_, drawn, m, Shading{Paint::solid(face), box, alpha});
  // With any corner moved the shape may no longer cover its upright box, so it is not said to fill
  // it.
  submit(nullptr, blend, !anyCornerOffset(corners) && upright(m));

  // The outline keeps its width in pixels however far the corners stretch the box.
  double drawnArea = 0;
  // Summing the cross products of neighbouring points gives twice the outline's signed area,
  // whatever the direction of travel once the sign is dropped.
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Point& a = drawn[i];
    const Point& b = drawn[(i + 1) % drawn.size()];
    drawnArea += a.x * b.y - b.x * a.y;
  }
  // The root of the area ratio says how much the corners enlarge the box. A 100 x 50 box pulled
  // out to 200 x 100 gives 20000 / 5000 = 4, so a stretch of 2. At a pixel scale of 1 the ring is
  // then 1 unit wide, which shows as 2 pixels.
  const double stretch =
      std::sqrt(std::abs(drawnArea) / 2 / std::max(box.width() * box.height(), 1e-9));
  double ring = std::min(kStandInOutlinePixels / std::max(pixelScale(m) * stretch, 1e-6),
                         std::min(box.width(), box.height()) / 2);
  Bounds inner{box.xMin + ring, box.yMin + ring, box.xMax - ring, box.yMax - ring};
  SDL_Color ink = toSdl(kStandInInk, alpha * tint.a, false);
  addRing(mesh_, outline(inner), drawn, m, ink);
  submit(nullptr, blend);

  // The label is 15% of the box's height, within limits: a height of 100 gives 15, 20 gives 8 and
  // 400 gives 32.
  int size = static_cast<int>(std::clamp(box.height() * 0.15, 8.0, 32.0));
  const Texture* text = textures_.text(display_.fonts().open(Fonts::kSystemFont, size), label);
  if (!text) return;
  // The label is shrunk to fit inside the outline when it is wider.
  double fit = std::min(1.0, (inner.width() - 2 * ring) / std::max(1, text->width));
  if (fit <= 0) return;
  double w = text->width * fit, h = text->height * fit;
  Bounds at{box.centerX() - w / 2, box.centerY() - h / 2, box.centerX() + w / 2,
            box.centerY() + h / 2};
  CornerOffsets labelCorners{};
  // These follow the corner order of the weights above, since the offsets are stored by corner
  // number.
  const std::array<Point, 4> atCorners{Point{at.xMin, at.yMin}, Point{at.xMin, at.yMax},
                                       Point{at.xMax, at.yMax}, Point{at.xMax, at.yMin}};
  for (std::size_t k = 0; k < 4; ++k) {
    // The label's corners are carried along with the box, and drawTexture wants them as offsets
    // from where they rested.
    Point p = moved(atCorners[k]);
    labelCorners[2 * k] = p.x - atCorners[k].x;
    labelCorners[2 * k + 1] = p.y - atCorners[k].y;
  }
  drawTexture(*text, at, {}, labelCorners, m, ink, blend);
}

void Painter::drawText(const Text& text, const Matrix& m, double alpha) {
  TTF_Font* font =
      display_.fonts().open(text.font(), static_cast<int>(std::lround(text.fontSize())));
  Bounds box = text.localBounds();
  Blend blend = blendFor(text.blendMode, false, software_);
  // The colour is applied when the line is drawn and is not part of the text lookup, so a
  // recoloured text asks for the same textures.
  SDL_Color color = toSdl(tintOf(text), alpha, blend.premultiplied);
  const auto& lines = text.lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Texture* line = textures_.text(font, lines[i]);
    // A line without a texture is skipped but keeps its place, because y comes from the line's
    // index.
    if (!line) continue;
    double room = box.width() - line->width;
    double x = text.align() == "center" ? room / 2 : text.align() == "right" ? room : 0;
    double y = static_cast<double>(i) * text.lineHeight();
    Bounds at{box.xMin + x, box.yMin + y, box.xMin + x + line->width, box.yMin + y + line->height};
    drawTexture(*line, at, {}, {}, m, color, blend);
  }
}

const Texture* Painter::snapshotTexture(const Snapshot& snapshot) {
  // Sizes round up to whole pixels, at least one: 33 units at a scale of 1.5 make 49.5, so 50.
  int w = std::max(1, static_cast<int>(std::ceil(snapshot.width() * unitScale_)));
  int h = std::max(1, static_cast<int>(std::ceil(snapshot.height() * unitScale_)));
  SnapshotTexture* entry = snapshots_.find(&snapshot);
  // A matching address is not enough, since a new snapshot may sit where a dead one was; the owner
  // must be alive, and size and content version must match.
  bool current = entry && !entry->owner.expired() && entry->texture.width == w &&
                 entry->texture.height == h && entry->version == snapshot.contentVersion();
  if (current) return &entry->texture;
  // A new texture is needed only for another size or owner. When just the content changed, the old
  // texture is drawn over.
  if (!entry || entry->owner.expired() || entry->texture.width != w || entry->texture.height != h) {
    Texture texture = newTarget(sdl_, w, h);
    if (!texture.handle) return nullptr;
    std::size_t bytes = texture.bytes();
    entry = &snapshots_.put(&snapshot, {snapshot.weak_from_this(), 0, std::move(texture)}, bytes);
  }
  entry->version = snapshot.contentVersion();
  // The pixels are about to change while the texture may stay the same one, so it gets a new
  // stamp.
  entry->texture.stamp = newTextureStamp();

  // Gather the children's draws, their origin at the snapshot's anchor point, unclipped by
  // what clips the snapshot, then play them into the texture.
  DrawList draws;
  draws.begin(w, h);
  DrawList* outer = draws_;
  auto clips = std::move(clips_);
  clips_.clear();
  draws_ = &draws;
  Bounds box = snapshot.localBounds();
  // The ratio uses the rounded size so that the content fills the texture exactly. It divides by
  // the snapshot's size, which drawSnapshot has checked to be above zero.
  Matrix toTexture = Matrix::scale(w / snapshot.width(), h / snapshot.height()) *
                     Matrix::translate(-box.xMin, -box.yMin);
  // Children are drawn at full alpha because the snapshot's own alpha and tint are applied when
  // its texture is drawn. Nested snapshots may be put in the cache during this call while `entry`
  // stays in use.
  drawChildren(snapshot, toTexture, 1);
  draws_ = outer;
  clips_ = std::move(clips);

  // The target is switched only after gathering, during which nested snapshots have set and
  // restored targets of their own.
  SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
  SDL_SetRenderTarget(sdl_, entry->texture.get());
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
  SDL_RenderClear(sdl_);
  dropHidden(draws);
  draws.play(sdl_, software_);
  SDL_SetRenderTarget(sdl_, previous);
  return &entry->texture;
}

void Painter::drawSnapshot(const Snapshot& snapshot, const Matrix& m, double alpha) {
  if (snapshot.width() <= 0 || snapshot.height() <= 0) return;
  const Texture* texture = snapshotTexture(snapshot);
  if (!texture) return;
  // The texture holds colours already multiplied by alpha, from drawing over transparency.
  bool premultiplied = true;
  if (!snapshot.effect.empty()) {
    std::optional<PixelImage> read;
    auto pixels = [&]() -> const PixelImage* {
      SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
      SDL_SetRenderTarget(sdl_, texture->get());
      read = unpremultiplied(readPixels(sdl_, texture->width, texture->height));
      SDL_SetRenderTarget(sdl_, previous);
      return &*read;
    };
    std::string stamp = std::to_string(snapshot.contentVersion()) + "@" +
                        std::to_string(texture->width) + "x" + std::to_string(texture->height);
    // The filter gets and returns straight colours, so the blend is chosen again for them. Without
    // a filtered texture the premultiplied one stays in use.
    Blend straight = blendFor(snapshot.blendMode, false, software_);
    if (const Texture* filtered = filtered_.find(snapshot, stamp, pixels, straight.premultiplied)) {
      texture = filtered;
      premultiplied = false;
    }
  }
  Blend blend = blendFor(snapshot.blendMode, premultiplied, software_);
  drawTexture(*texture, snapshot.localBounds(), {}, snapshot.corners, m,
              toSdl(tintOf(snapshot), alpha, blend.premultiplied), blend);
}

void Painter::drawTexture(const Texture& texture, const Bounds& box, const TextureArea& area,
                          const CornerOffsets& corners, const Matrix& m, SDL_Color color,
                          const Blend& blend) {
  bool displacedCorners = anyCornerOffset(corners);
  if (software_ && !displacedCorners) {
    // A transform that a copy cannot express gives no placement and falls through to triangles.
    if (auto placed = placeCopy(box, m, area.flipX, area.flipY)) {
      TextureCopy copy{.wholeSource = !area.rect,
                       .target = placed->rect,
                       .degrees = placed->degrees,
                       .flip = placed->flip,
                       .color = color};
      if (area.rect)
        copy.source = {(*area.rect)[0], (*area.rect)[1], (*area.rect)[2], (*area.rect)[3]};
      draws_->add(copy, texture, blend);
      return;
    }
  }
  if (displacedCorners) {
    // Two triangles would bend the picture along their shared diagonal once the corners move
    // unevenly, so the quad is split into a grid of cells. Clear margins are not cut here, as that
    // works only on an upright area of an unmoved box.
    addQuad(mesh_, displaced(box, corners), uvOf(area, texture), kDisplacedCells, m, color);
    return submit(&texture, blend);
  }
  // Cutting the margins is right only for blends under which clear texels leave the target as it
  // was; with others the whole box has to be drawn.
  auto part =
      clearLeavesBelow(blend) ? withoutClearMargins(texture, box, area) : std::pair{box, area};
  if (!part) return;
  addQuad(mesh_, boxQuad(part->first), uvOf(part->second, texture), 1, m, color);
  submit(&texture, blend, upright(m));
}

}  // namespace platform
