#include <algorithm>
#include <filesystem>

#include "platform/display/sprite.hpp"
#include "platform/render/painter.hpp"
#include "platform/render/pixel_io.hpp"

namespace platform {

namespace {

constexpr Color kStandInFace{0.78, 0.8, 0.84, 1};
constexpr Color kStandInInk{0.25, 0.25, 0.3, 1};
constexpr double kStandInOutlinePixels = 2;

// The part of the texture on show, in texture pixels.
std::array<int, 4> sourceRect(const Image& image, const Texture& texture) {
  // The kind check is what makes the cast to Sprite valid. Frame rectangles are in the sheet's
  // content units, so they are scaled to the texture: with a sheet 512 wide and a texture 1024
  // wide, a frame at x 10 starts at pixel 20. A sheet without a size is taken at scale 1.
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

// Identifies the pixels a filter would read. Pixels in memory go by address and version, so a
// raised version gives a new stamp; a file goes by its path. The rectangle is added so that two
// frames of one sheet differ. The image must have a file when it has no pixels.
std::string sourceStamp(const Image& image, const std::array<int, 4>& rect) {
  std::string from = image.pixels
                         ? std::to_string(reinterpret_cast<std::uintptr_t>(image.pixels.get())) +
                               "@" + std::to_string(image.pixels->version)
                         : image.file->string();
  for (int v : rect) from.append(",").append(std::to_string(v));
  return from;
}

}  // namespace

void Painter::drawImage(const Image& image, const Matrix& m, double alpha) {
  std::string label = std::filesystem::path(image.path).filename().string();
  if (image.standIn()) return drawStandIn(image, label, m, alpha);
  Blend blend = blendFor(image.blendMode, false, software_);
  const Texture* texture = image.pixels ? textures_.pixels(image.pixels, blend.premultiplied)
                                        : textures_.file(*image.file, blend.premultiplied);
  if (!texture) return drawStandIn(image, label, m, alpha);
  std::array<int, 4> rect = sourceRect(image, *texture);

  if (!image.effect.empty()) {
    // Passed as a function, so the crop is made only if filteredTexture calls it.
    auto pixels = [&]() -> std::optional<PixelImage> {
      const PixelImage* all = image.pixels ? image.pixels.get() : textures_.filePixels(*image.file);
      if (!all) return std::nullopt;
      return crop(*all, rect[0], rect[1], rect[2], rect[3]);
    };
    if (const Texture* filtered =
            filteredTexture(image, sourceStamp(image, rect), pixels, blend.premultiplied)) {
      // The filtered texture holds just the cropped part, so the rectangle starts again at its
      // corner. Without one, the unfiltered texture is drawn.
      texture = filtered;
      rect = {0, 0, filtered->width, filtered->height};
    }
  }

  drawTexture(*texture, image.localBounds(), {rect, image.flipX, image.flipY}, image.corners, m,
              toSdl(tintOf(image), alpha, blend.premultiplied), blend);
}

void Painter::drawStandIn(const DisplayObject& object, const std::string& label, const Matrix& m,
                          double alpha) {
  Bounds box = object.localBounds();
  Color tint = tintOf(object);
  Color face{kStandInFace.r * tint.r, kStandInFace.g * tint.g, kStandInFace.b * tint.b, tint.a};
  Blend blend = blendFor("", false, software_);
  addFan(mesh_, roundedRectContour(box, 0, 0), m, Shading{Paint::solid(face), box, alpha});
  submit(nullptr, blend);

  // Two screen pixels in the box's own units: 1 unit at a scale of 2. The floor of 1e-6 avoids
  // dividing by zero, and half the shorter side is the most it takes, so the inner box never turns
  // inside out.
  double outline = std::min(kStandInOutlinePixels / std::max(pixelScale(m), 1e-6),
                            std::min(box.width(), box.height()) / 2);
  Bounds inner{box.xMin + outline, box.yMin + outline, box.xMax - outline, box.yMax - outline};
  SDL_Color ink = toSdl(kStandInInk, alpha * tint.a, false);
  addRing(mesh_, roundedRectContour(inner, 0, 0), roundedRectContour(box, 0, 0), m, ink);
  submit(nullptr, blend);

  // The label is 15% of the box's height, held between 8 and 32: a height of 100 gives 15, one of
  // 400 gives 32.
  int size = static_cast<int>(std::clamp(box.height() * 0.15, 8.0, 32.0));
  const Texture* text = textures_.text(display_.fonts().open(Fonts::kSystemFont, size), label);
  // Without a label texture the box still stands, unlabelled.
  if (!text) return;
  // The label is shrunk to fit inside the outline when it is wider.
  double fit = std::min(1.0, (inner.width() - 2 * outline) / std::max(1, text->width));
  // A narrow, tall box can leave no room: 6 units wide with an outline of 2, the inner width is 2
  // and the fit is negative.
  if (fit <= 0) return;
  double w = text->width * fit, h = text->height * fit;
  Bounds at{box.centerX() - w / 2, box.centerY() - h / 2, box.centerX() + w / 2,
            box.centerY() + h / 2};
  drawTexture(*text, at, {}, {}, m, ink, blend);
}

}  // namespace platform
