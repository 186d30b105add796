#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display/container.hpp"
#include "platform/display/fonts.hpp"
#include "platform/display/image.hpp"
#include "platform/display/object.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/sheet.hpp"
#include "platform/display/snapshot.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/text.hpp"

namespace platform {

struct TextOptions {
  std::string text;
  double x = 0, y = 0;
  std::string font = Fonts::kSystemFont;
  double fontSize = 24;
  double width = 0;  // wrap width; 0 does not wrap
  std::string align = "left";
};

// Makes display objects. Each is inserted on top of `parent` when one is given; x and y
// place the object's anchor point (its centre by default).
class Display {
 public:
  Display(Log& log, const ContentRoot& content);

  Log& log() { return log_; }
  const ContentRoot& content() const { return content_; }
  Fonts& fonts() { return fonts_; }
  // Every sprite made here; the frame loop advances them with update(now).
  Sprites& sprites() { return sprites_; }

  GroupPtr newGroup(const GroupPtr& parent = nullptr);
  std::shared_ptr<Rect> newRect(const GroupPtr& parent, double x, double y, double w, double h);
  std::shared_ptr<Rect> newRoundRect(const GroupPtr& parent, double x, double y, double w, double h,
                                     double radius);
  std::shared_ptr<Circle> newCircle(const GroupPtr& parent, double x, double y, double radius);
  std::shared_ptr<Circle> newEllipse(const GroupPtr& parent, double x, double y, double w,
                                     double h);
  std::shared_ptr<Polyline> newLine(const GroupPtr& parent, std::vector<Point> points);
  // An image file at a size; a file that is not there is reported once and drawn as a
  // labelled stand-in box of that size.
  std::shared_ptr<Image> newImage(const GroupPtr& parent, const std::string& path, double w,
                                  double h);
  std::shared_ptr<Text> newText(const GroupPtr& parent, const TextOptions& options);

  // An image cut into frames (x, y, width, height in sheet units: sheet content units when
  // they are given, else the file's pixels). A sheet with a frame outside its image is refused
  // with a diagnostic line; a missing file is reported once and its frames draw as stand-ins.
  std::optional<ImageSheet> newImageSheet(const std::string& path,
                                          std::vector<std::array<int, 4>> frames,
                                          int sheetContentWidth = 0, int sheetContentHeight = 0);
  // A sprite showing the first sequence, stopped; no sequences means all frames in turn.
  std::shared_ptr<Sprite> newSprite(const GroupPtr& parent, const ImageSheet& sheet,
                                    std::vector<SpriteSequence> sequences = {});
  std::shared_ptr<Snapshot> newSnapshot(const GroupPtr& parent, double w, double h);
  std::shared_ptr<Container> newContainer(const GroupPtr& parent, double w, double h);

  // The file for an image path, reporting it once when there is none. With an image-set
  // suffix chosen, the file with the suffix before its extension is taken where it exists.
  std::optional<std::filesystem::path> findImage(const std::string& path);
  // The suffix of the image set chosen for this screen ("" for the base set).
  void setImageSuffix(std::string suffix) { imageSuffix_ = std::move(suffix); }
  const std::string& imageSuffix() const { return imageSuffix_; }

 private:
  Log& log_;
  const ContentRoot& content_;
  Fonts fonts_;
  Sprites sprites_;
  std::set<std::string> reportedMissing_;
  std::string imageSuffix_;
};

template <class T>
std::shared_ptr<T> place(const GroupPtr& parent, std::shared_ptr<T> object, double x, double y) {
  object->x = x;
  object->y = y;
  if (parent) parent->insert(object);
  return object;
}

}  // namespace platform
