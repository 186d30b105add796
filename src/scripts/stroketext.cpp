/*
 * Outlines text by laying copies in the stroke colour around and beneath one copy in the fill
 * colour. `create` builds the stack and, on Android, hands it to `save`, which writes a PNG into a
 * folder made at the first save and removed by the destructor.
 */
#include "scripts/stroketext.hpp"

#include <stdlib.h>

#include <algorithm>

#include "platform/render/renderer.hpp"

namespace book {

namespace fs = std::filesystem;

namespace {

// A new folder only this user may enter, made afresh so that no link planted beforehand is
// followed; empty when none could be made.
fs::path makeRunFolder() {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error) return {};
  std::string pattern = (base / "book-stroked-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in this buffer, so `pattern` then holds the
  // folder's path.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

Stroketext::~Stroketext() {
  // Saves still under way write into the folder, so they must end before it is removed.
  if (renderer_) renderer_->finishSaves();
  std::error_code error;
  if (!folder_.empty()) fs::remove_all(folder_, error);
}

void StrokedText::update(const std::string& newText) {
  unstroked->setText(newText);
  for (const auto& copy : strokes) copy->setText(newText);
  text = newText;
  invalidate();
}

std::shared_ptr<StrokedText> Stroketext::create(const StrokeOptions& options) {
  // A negative width counts as 0, which leaves the fill alone. A width of 3 gives 7 x 7 - 1 = 48
  // copies and adds 6 to each dimension.
  const int w = std::max(0, options.strokeWidth);
  auto copyOfText = [&](double x, double y) {
    return display_.newText(nullptr, {.text = options.text,
                                      .x = x,
                                      .y = y,
                                      .font = options.font,
                                      .fontSize = options.fontSize,
                                      .width = options.width.value_or(0),
                                      .align = options.align});
  };
  auto fill = copyOfText(0, 0);
  fill->fill = options.color;
  double width = std::max(fill->width(), options.width.value_or(0)) + 2 * w;
  double height = std::max(fill->height(), options.height.value_or(0)) + 2 * w;
  auto stroked = std::make_shared<StrokedText>(width, height);
  for (int i = -w; i <= w; ++i)
    for (int j = -w; j <= w; ++j) {
      if (i == 0 && j == 0) continue;
      auto copy = copyOfText(i, j);
      copy->fill = platform::Paint::solid(options.strokeColor);
      stroked->insert(copy);
      stroked->strokes.push_back(copy);
    }
  // Made first to be measured, but inserted last so that it lies over the strokes.
  stroked->insert(fill);
  stroked->unstroked = fill;
  stroked->x += options.x;
  stroked->y += options.y;
  stroked->text = options.text;
  // Raised before `save`, which names the file after it: the first text gives "stroked1.png".
  ++made_;
  if (device_.isAndroid) save(*stroked);
  return stroked;
}

void Stroketext::save(const StrokedText& stroked) {
  if (!renderer_) return;
  if (folder_.empty()) folder_ = makeRunFolder();
  if (folder_.empty()) return;
  fs::path file = folder_ / ("stroked" + std::to_string(made_) + ".png");
  std::error_code error;
  // symlink_status does not follow links, so even a dangling link counts as present, and nothing
  // is written over an existing entry.
  if (fs::symlink_status(file, error).type() != fs::file_type::not_found) return;
  renderer_->saveObjectPng(stroked, file.string());
}

}  // namespace book
