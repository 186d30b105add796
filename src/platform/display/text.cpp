/*
 * Lays out a text through Fonts: the constructor and both setters end in measure(), which
 * refreshes the lines and the box together.
 */
#include "platform/display/text.hpp"

#include "platform/display/fonts.hpp"

namespace platform {

Text::Text(Fonts& fonts, std::string text, std::string font, double fontSize, double wrapWidth,
           std::string align)
    : DisplayObject(Kind::Text),
      fonts_(fonts),
      text_(std::move(text)),
      font_(std::move(font)),
      align_(std::move(align)),
      fontSize_(fontSize),
      wrapWidth_(wrapWidth) {
  fill = Paint::solid({1, 1, 1, 1});
  measure();
}

void Text::setText(std::string text) {
  text_ = std::move(text);
  measure();
}

void Text::setFont(std::string font, double size) {
  font_ = std::move(font);
  fontSize_ = size;
  measure();
}

// Overwrites any width or height set from outside. The Fonts object is held by reference and must
// outlive this text.
void Text::measure() {
  auto measured = fonts_.measure(text_, font_, fontSize_, wrapWidth_);
  lines_ = std::move(measured.lines);
  lineHeight_ = measured.lineHeight;
  width_ = measured.width;
  height_ = measured.height;
}

}  // namespace platform
