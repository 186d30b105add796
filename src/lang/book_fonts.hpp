#pragma once

#include "platform/display/fonts.hpp"

namespace book {

// The largest text size, in content units, that a marked-up file or a text table may ask
// for: several times the largest the book sets, far below what would exhaust memory.
constexpr double kMaxTextSize = 500;

// The font names the book's texts use, each given its file in "fonts/" and the DejaVu face
// that stands in for it while the file is not there.
void addBookFonts(platform::Fonts& fonts);

}  // namespace book
