#pragma once

#include "platform/display/fonts.hpp"

namespace book {

// The font names the book's texts use, each given its file in "fonts/" and the DejaVu face
// that stands in for it while the file is not there.
void addBookFonts(platform::Fonts& fonts);

}  // namespace book
