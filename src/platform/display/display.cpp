/*
 * Creates display objects and puts them into a parent group through place(), giving shapes and
 * images a white fill, and lines a white stroke, for callers to change. Image paths are resolved
 * by findImage(), which prefers a suffixed variant and logs a missing file. Only an image sheet
 * can be refused, since its frames must fit its size; newSprite() then builds on such a sheet and
 * also registers the sprite in sprites_.
 */
#include "platform/display/display.hpp"

#include "platform/display/image_file.hpp"

namespace platform {

Display::Display(Log& log, const ContentRoot& content)
    : log_(log), content_(content), fonts_(log, content) {}

GroupPtr Display::newGroup(const GroupPtr& parent) {
  return place(parent, std::make_shared<Group>(), 0, 0);
}

std::shared_ptr<Rect> Display::newRect(const GroupPtr& parent, double x, double y, double w,
                                       double h) {
  auto rect = place(parent, std::make_shared<Rect>(w, h), x, y);
  rect->fill = Paint::solid({1, 1, 1, 1});
  return rect;
}

std::shared_ptr<Rect> Display::newRoundRect(const GroupPtr& parent, double x, double y, double w,
                                            double h, double radius) {
  auto rect = place(parent, std::make_shared<Rect>(w, h, radius), x, y);
  rect->fill = Paint::solid({1, 1, 1, 1});
  return rect;
}

std::shared_ptr<Circle> Display::newCircle(const GroupPtr& parent, double x, double y,
                                           double radius) {
  auto circle = place(parent, std::make_shared<Circle>(radius), x, y);
  circle->fill = Paint::solid({1, 1, 1, 1});
  return circle;
}

std::shared_ptr<Circle> Display::newEllipse(const GroupPtr& parent, double x, double y, double w,
                                            double h) {
  auto circle = place(parent, std::make_shared<Circle>(w, h), x, y);
  circle->fill = Paint::solid({1, 1, 1, 1});
  return circle;
}

// The points alone say where the line lies, so the object itself is placed at 0, 0.
std::shared_ptr<Polyline> Display::newLine(const GroupPtr& parent, std::vector<Point> points) {
  auto line = place(parent, std::make_shared<Polyline>(std::move(points)), 0, 0);
  line->strokeWidth = 1;
  line->stroke = Paint::solid({1, 1, 1, 1});
  return line;
}

std::optional<std::filesystem::path> Display::findImage(const std::string& path) {
  if (!imageSuffix_.empty()) {
    std::filesystem::path asked(path);
    auto suffixed =
        asked.parent_path() / (asked.stem().string() + imageSuffix_ + asked.extension().string());
    if (auto file = content_.find(suffixed.string())) return file;
  }
  auto file = content_.find(path);
  // insert() tells whether the path is new to the set, so a missing image asked for again and
  // again is logged once.
  if (!file && reportedMissing_.insert(path).second) log_.print("** IMAGE NOT FOUND = " + path);
  return file;
}

std::shared_ptr<Image> Display::newImage(const GroupPtr& parent, const std::string& path, double w,
                                         double h) {
  auto image = place(parent, std::make_shared<Image>(path, w, h), 0, 0);
  // With no file found the image is still created and returned, with an empty file.
  image->file = findImage(path);
  image->fill = Paint::solid({1, 1, 1, 1});
  return image;
}

std::shared_ptr<Text> Display::newText(const GroupPtr& parent, const TextOptions& o) {
  return place(parent, std::make_shared<Text>(fonts_, o.text, o.font, o.fontSize, o.width, o.align),
               o.x, o.y);
}

std::optional<ImageSheet> Display::newImageSheet(const std::string& path,
                                                 std::vector<std::array<int, 4>> frames,
                                                 int sheetContentWidth, int sheetContentHeight) {
  ImageSheet sheet{path, findImage(path), std::move(frames), sheetContentWidth, sheetContentHeight};
  int w = sheetContentWidth, h = sheetContentHeight;
  // The image is decoded here only when a given size is zero or negative, and just to learn its
  // real size. A missing file skips this, and the sizes go to the check as given.
  if (sheet.file && (w <= 0 || h <= 0)) {
    std::string fault;
    ImageSurface surface = readImageFile(*sheet.file, fault);
    if (!surface) {
      log_.print("** IMAGE SHEET REFUSED = " + path + ": " + fault);
      return std::nullopt;
    }
    w = surface->w;
    h = surface->h;
  }
  // w and h serve this check alone; the sheet keeps the sizes the caller gave, so a 0 stays 0 in
  // the result.
  if (auto fault = sheetFault(sheet, w, h)) {
    log_.print("** IMAGE SHEET REFUSED = " + path + ": " + *fault);
    return std::nullopt;
  }
  // A missing file is no reason for refusal here: if the check passes, the sheet comes back with
  // an empty file.
  return sheet;
}

std::shared_ptr<Sprite> Display::newSprite(const GroupPtr& parent, const ImageSheet& sheet,
                                           std::vector<SpriteSequence> sequences) {
  auto sprite = place(parent, std::make_shared<Sprite>(sheet, std::move(sequences)), 0, 0);
  sprites_.add(sprite);
  return sprite;
}

std::shared_ptr<Snapshot> Display::newSnapshot(const GroupPtr& parent, double w, double h) {
  return place(parent, std::make_shared<Snapshot>(w, h), 0, 0);
}

std::shared_ptr<Container> Display::newContainer(const GroupPtr& parent, double w, double h) {
  return place(parent, std::make_shared<Container>(w, h), 0, 0);
}

}  // namespace platform
