#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/object.hpp"

namespace book {

// The parameters a page sends with the global event "bookMark".
struct BookmarkParams {
  std::optional<std::string> dispatch;
  std::any mode;
  std::optional<std::vector<double>> color;
  std::optional<std::vector<double>> hem;
  std::optional<double> tAlpha, showBM, showVol, showFrame;
  platform::GroupPtr group;  // the HUD's parent in place of the scene's view
  // Sent by some pages; the HUD takes no notice of them.
  std::optional<bool> enable;
  std::optional<double> frame;
};

// What the bookmark HUD is built from: the scene's groups and the page's parameters.
struct BookmarkRequest {
  platform::GroupPtr sceneGroup;
  platform::GroupPtr pageGroup;
  BookmarkParams params;
};

// The bookmark HUD of the page scene. This body keeps the request of the HUD it stands for.
class Bm {
 public:
  void create(const BookmarkRequest& request);
  void dispose();

  // The request of the live HUD; none between a dispose and the next create.
  const std::optional<BookmarkRequest>& current() const { return current_; }

 private:
  std::optional<BookmarkRequest> current_;
};

}  // namespace book
