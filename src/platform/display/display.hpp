#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display/fonts.hpp"
#include "platform/display/image.hpp"
#include "platform/display/object.hpp"
#include "platform/display/shapes.hpp"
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

  GroupPtr newGroup(const GroupPtr& parent = nullptr);
  std::shared_ptr<Rect> newRect(const GroupPtr& parent, double x, double y, double w, double h);
  std::shared_ptr<Rect> newRoundedRect(const GroupPtr& parent, double x, double y, double w,
                                       double h, double radius);
  std::shared_ptr<Circle> newCircle(const GroupPtr& parent, double x, double y, double radius);
  std::shared_ptr<Circle> newEllipse(const GroupPtr& parent, double x, double y, double w,
                                     double h);
  std::shared_ptr<Polyline> newLine(const GroupPtr& parent, std::vector<Point> points);
  // An image file at a size; a file that is not there is reported once and drawn as a
  // labelled stand-in box of that size.
  std::shared_ptr<Image> newImageRect(const GroupPtr& parent, const std::string& path, double w,
                                      double h);
  std::shared_ptr<Text> newText(const GroupPtr& parent, const TextOptions& options);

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
