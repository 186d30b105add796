#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/device.hpp"
#include "platform/display/display.hpp"

namespace platform {
class Renderer;
}

namespace book {

// What an outlined text is made of: a platform text's options plus its colours and the
// outline width in whole units.
struct StrokeOptions {
  std::string text;
  double x = 0, y = 0;
  std::string font = platform::Fonts::kSystemFont;
  double fontSize = 24;
  std::string align = "left";
  std::optional<double> width, height;
  platform::Paint color = platform::Paint::solid({1, 1, 1, 1});
  platform::Color strokeColor{0, 0, 0, 1};
  int strokeWidth = 1;
};

// A text in its fill colour over copies of itself in the outline colour, all drawn into one
// snapshot. The snapshot keeps the size it was made with.
class StrokedText : public platform::Snapshot {
 public:
  using platform::Snapshot::Snapshot;

  std::shared_ptr<platform::Text> unstroked;             // the fill copy, on top
  std::vector<std::shared_ptr<platform::Text>> strokes;  // the outline copies, in order
  std::string text;

  // Shows a new string on every copy and has the snapshot drawn again.
  void update(const std::string& newText);
};

// Makes outlined texts. On an Android device each one is also written as "stroked" + N +
// ".png" (N counting the outlined texts made since start, from 1) into a temporary folder of
// this run's own, removed with the maker; nothing reads these files, so a file that cannot be
// written is let go.
class Stroketext {
 public:
  Stroketext(platform::Display& display, const Device& device,
             platform::Renderer* renderer = nullptr)
      : display_(display), device_(device), renderer_(renderer) {}
  ~Stroketext();
  Stroketext(const Stroketext&) = delete;
  Stroketext& operator=(const Stroketext&) = delete;

  std::shared_ptr<StrokedText> create(const StrokeOptions& options);

  // Outlined texts made since start.
  int made() const { return made_; }
  // The folder the files go to; empty until the first one is written.
  const std::filesystem::path& folder() const { return folder_; }

 private:
  platform::Display& display_;
  const Device& device_;
  platform::Renderer* renderer_;
  int made_ = 0;
  std::filesystem::path folder_;

  void save(const StrokedText& stroked);
};

}  // namespace book
