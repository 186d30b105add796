/*
 * Draws each line of a text as a texture of its own, placed in the text's box by alignment and
 * line height.
 */
#include <cmath>

#include "platform/render/painter.hpp"

namespace platform {

void Painter::drawText(const Text& text, const Matrix& m, double alpha) {
  TTF_Font* font =
      display_.fonts().open(text.font(), static_cast<int>(std::lround(text.fontSize())));
  Bounds box = text.localBounds();
  Blend blend = blendFor(text.blendMode, false, software_);
  SDL_Color color = toSdl(tintOf(text), alpha, blend.premultiplied);
  const auto& lines = text.lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Texture* line = textures_.text(font, lines[i]);
    // A line without a texture still takes up its height, since y comes from the line's index.
    if (!line) continue;
    // A line of 150 in a box of 200 starts at 25 when centred and at 50 when aligned right.
    double room = box.width() - line->width;
    double x = text.align() == "center" ? room / 2 : text.align() == "right" ? room : 0;
    double y = static_cast<double>(i) * text.lineHeight();
    Bounds at{box.xMin + x, box.yMin + y, box.xMin + x + line->width, box.yMin + y + line->height};
    drawTexture(*line, at, {}, {}, m, color, blend);
  }
}

}  // namespace platform
