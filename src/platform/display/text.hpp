#pragma once

#include <string>
#include <vector>

#include "platform/display/object.hpp"

namespace platform {

class Fonts;

// A text object: one face at one size, in the fill colour, aligned within its box. With a
// wrap width the text breaks at spaces to fit it; newlines always break.
class Text : public DisplayObject {
 public:
  Text(Fonts& fonts, std::string text, std::string font, double fontSize, double wrapWidth = 0,
       std::string align = "left");

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const std::string& font() const { return font_; }
  double fontSize() const { return fontSize_; }
  void setFont(std::string font, double size);
  const std::string& align() const { return align_; }
  double wrapWidth() const { return wrapWidth_; }
  const std::vector<std::string>& lines() const { return lines_; }
  double lineHeight() const { return lineHeight_; }

 private:
  Fonts& fonts_;
  std::string text_, font_, align_;
  double fontSize_, wrapWidth_;
  std::vector<std::string> lines_;
  double lineHeight_ = 0;
  void measure();
};

}  // namespace platform
