#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness/graphics_drivers.hpp"
#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/pixel_io.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/content_root.hpp"
#include "platform/runtime/log.hpp"
#include "platform/runtime/runtime.hpp"

namespace platform::testing {

// A folder of its own for a test's files, removed with it.
class TempFolder {
 public:
  TempFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() /
            ("render_test_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A display tree drawn headless, content units equal to pixels, on a virtual clock that the
// test advances.
struct RenderRig {
  explicit RenderRig(bool openGl, int width = 256, int height = 192)
      : drivers((harness::keepGraphicsDriversLoaded(), true)),
        content(folder.path()),
        display(log, content),
        stage(width, height),
        renderer(
            log, display, stage,
            RendererOptions{
                .window = false, .pixelWidth = width, .pixelHeight = height, .allowOpenGl = openGl},
            runtime) {}

  bool drivers;
  TempFolder folder;
  Log log = quietLog();
  ContentRoot content;
  Display display;
  Stage stage;
  Runtime runtime;
  Renderer renderer;

  GroupPtr layer() const { return stage.scenes; }

  // Writes an image file into the content root.
  void writeImage(const std::string& name, const PixelImage& pixels) const {
    writePng(pixels, (folder.path() / name).string());
  }

  static Log quietLog() {
    Log log;
    log.setSilenced(true);
    log.startCapture();
    return log;
  }
};

// The two renderers every rendering test runs on.
struct Backend {
  const char* name;
  bool openGl;
};
inline const std::vector<Backend> kBackends{{.name = "opengl", .openGl = true},
                                            {.name = "software", .openGl = false}};

// A row of a table on one renderer, named after both ("opengl_add").
template <class Row>
struct OnBackend {
  std::string name;
  bool openGl;
  Row row;
};

template <class Row>
std::vector<OnBackend<Row>> onEachBackend(const std::vector<Row>& rows) {
  std::vector<OnBackend<Row>> out;
  for (const Backend& backend : kBackends)
    for (const Row& row : rows)
      out.push_back({.name = std::string(backend.name) + "_" + row.name,
                     .openGl = backend.openGl,
                     .row = row});
  return out;
}

// The largest difference of a colour channel between two frames of one size; 256 when their
// sizes differ.
inline int largestDifference(const PixelImage& a, const PixelImage& b) {
  if (a.width != b.width || a.height != b.height) return 256;
  int largest = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i)
    if (i % 4 != 3) largest = std::max(largest, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return largest;
}

inline std::array<int, 4> pixelAt(const PixelImage& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// Pixels of one colour, halves of two, and so on.
inline PixelImage filled(int w, int h, std::array<std::uint8_t, 4> rgba) {
  PixelImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) image.at(x, y)[c] = rgba[static_cast<std::size_t>(c)];
  return image;
}

}  // namespace platform::testing

// Checks a pixel's colour, channel by channel, within a tolerance.
#define EXPECT_PIXEL_NEAR(image, x, y, r, g, b, tolerance)                 \
  do {                                                                     \
    auto px_ = ::platform::testing::pixelAt(image, x, y);                  \
    EXPECT_NEAR(px_[0], r, tolerance) << "red at " << (x) << "," << (y);   \
    EXPECT_NEAR(px_[1], g, tolerance) << "green at " << (x) << "," << (y); \
    EXPECT_NEAR(px_[2], b, tolerance) << "blue at " << (x) << "," << (y);  \
  } while (0)
