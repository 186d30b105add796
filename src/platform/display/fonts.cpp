/*
 * Turns a face name and size into an open SDL_ttf font, and text into measured lines. measure()
 * asks open(), which takes a path from fileFor() and a font from openFile(); the three keep their
 * results in maps so that later calls skip the work. A missing or unreadable face falls back to a
 * DejaVu file, which leaves a null font for when SDL_ttf did not start or that file fails too.
 */
#include "platform/display/fonts.hpp"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

fs::path dejaVuFor(const std::string& name) {
  bool bold = name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos;
  bool italic =
      name.find("Italic") != std::string::npos || name.find("italic") != std::string::npos;
  const char* file = bold && italic ? "DejaVuSans-BoldOblique.ttf"
                     : bold         ? "DejaVuSans-Bold.ttf"
                     : italic       ? "DejaVuSans-Oblique.ttf"
                                    : "DejaVuSans.ttf";
  return fs::path(kDejaVuDir) / file;
}

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

Fonts::Fonts(Log& log, const ContentRoot& content) : log_(log), content_(content) {
  ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
}

// The body runs before the members are destroyed, so the bytes in bytes_ are still there while the
// faces that read them close.
Fonts::~Fonts() {
  for (auto& [key, font] : open_) TTF_CloseFont(font);
}

// Giving the same pair again changes nothing; a new pair drops the cached path, so the next
// fileFor() looks the file up again.
void Fonts::addFace(const std::string& name, const std::string& file, const std::string& standIn) {
  Face face{file, standIn};
  if (auto it = faces_.find(name); it != faces_.end() && it->second == face) return;
  faces_[name] = face;
  files_.erase(name);
}

fs::path Fonts::fileFor(const std::string& name) {
  if (auto it = files_.find(name); it != files_.end()) return it->second;
  fs::path found;
  if (auto face = faces_.find(name); face != faces_.end()) {
    if (auto file = content_.find(face->second.file)) {
      found = *file;
    } else {
      log_.print("** FONT NOT FOUND = " + name + " (" + face->second.file + "), using " +
                 face->second.standIn);
      found = fs::path(kDejaVuDir) / face->second.standIn;
    }
  } else if (name != kSystemFont && name != kSystemFontBold) {
    for (const char* ext : {"", ".ttf", ".otf"})
      if (auto file = content_.find("fonts/" + name + ext)) {
        found = *file;
        break;
      }
    if (found.empty()) log_.print("** FONT NOT FOUND = " + name + ", using DejaVu");
  }
  if (found.empty()) found = dejaVuFor(name == kSystemFontBold ? "Bold" : name);
  // Fallback paths are cached too, which keeps the messages above from repeating at every call.
  files_[name] = found;
  return found;
}

TTF_Font* Fonts::open(const std::string& name, int size) {
  if (size > kMaxFontPixels && !std::exchange(saidTooLarge_, true))
    log_.print("** FONT SIZE CLAMPED = " + std::to_string(size) + " to " +
               std::to_string(kMaxFontPixels));
  // Clamping before the key is made lets 2000 and 3000 share the entry for 1024, and a size of 0
  // opens at 1.
  size = std::clamp(size, 1, kMaxFontPixels);
  auto key = std::make_pair(name, size);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  if (!ready_) return nullptr;
  TTF_Font* font = openFile(fileFor(name), size);
  if (!font) {
    log_.print("** FONT UNREADABLE = " + name + ", using DejaVu");
    font = openFile(dejaVuFor(name), size);
  }
  // A null is stored as well, so a face that cannot be opened is not tried or logged again at this
  // size.
  open_[key] = font;
  return font;
}

TTF_Font* Fonts::openFile(const fs::path& file, int size) {
  auto held = bytes_.find(file);
  if (held == bytes_.end()) {
    std::error_code error;
    auto length = fs::file_size(file, error);
    if (error || length > kMaxFontFileBytes) return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return nullptr;
    // Map entries stay in place as others are added, and the memory stream below reads these bytes
    // without copying them, so an entry must stay unchanged while a face made from it is open.
    held = bytes_.emplace(file, std::move(bytes)).first;
  }
  const std::string& bytes = held->second;
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return memory ? TTF_OpenFontRW(memory, 1, size) : nullptr;
}

Fonts::Measured Fonts::measure(const std::string& text, const std::string& fontName, double size,
                               double wrapWidth) {
  Measured out;
  TTF_Font* font = metrics_ ? nullptr : open(fontName, static_cast<int>(std::lround(size)));
  auto widthOf = [&](const std::string& s) {
    if (metrics_) return metrics_->width(s, fontName, size);
    int w = 0, h = 0;
    if (font && !s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return static_cast<double>(w);
  };
  out.lineHeight = metrics_ ? metrics_->lineHeight(fontName, size)
                   : font   ? TTF_FontLineSkip(font)
                            : size * 1.2;
  std::istringstream in(text);
  for (std::string paragraph; std::getline(in, paragraph);) {
    if (wrapWidth <= 0) {
      out.lines.push_back(paragraph);
      continue;
    }
    std::string line;
    for (const auto& word : splitWords(paragraph)) {
      std::string candidate = line.empty() ? word : line + " " + word;
      // A line breaks only when it already holds a word, so a word wider than the limit gets a
      // line to itself. At 10 units a character and a wrap width of 50, "aa bb cc" gives "aa bb"
      // (50, which still fits) and then "cc".
      if (!line.empty() && widthOf(candidate) > wrapWidth) {
        out.lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    out.lines.push_back(line);
  }
  // Empty text still takes one line, so its height is one lineHeight.
  if (out.lines.empty()) out.lines.emplace_back();
  for (const auto& line : out.lines) out.width = std::max(out.width, widthOf(line));
  if (wrapWidth > 0) out.width = wrapWidth;
  out.height = out.lineHeight * static_cast<double>(out.lines.size());
  return out;
}

}  // namespace platform
