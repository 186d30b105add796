#include "lang/book_fonts.hpp"

namespace book {

namespace {

struct BookFont {
  const char* name;
  const char* file;
  const char* standIn;
};

// "newzald" is the font word the stage records give both text renderers for the book face.
constexpr BookFont kBookFonts[] = {
    {"playtime", "fonts/playtime.ttf", "DejaVuSans.ttf"},
    {"malonia", "fonts/malonia.ttf", "DejaVuSans-Bold.ttf"},
    {"Newzald-Book.otf", "fonts/Newzald-Book.otf", "DejaVuSerif.ttf"},
    {"newzald", "fonts/Newzald-Book.otf", "DejaVuSerif.ttf"},
    {"Newzald-Bold", "fonts/Newzald-Bold.otf", "DejaVuSerif-Bold.ttf"},
    {"Newzald-BookItalic", "fonts/Newzald-BookItalic.otf", "DejaVuSerif-Italic.ttf"},
};

}  // namespace

void addBookFonts(platform::Fonts& fonts) {
  for (const auto& font : kBookFonts) fonts.addFace(font.name, font.file, font.standIn);
}

}  // namespace book
