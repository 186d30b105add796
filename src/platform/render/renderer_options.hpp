#pragma once

#include <string>

namespace platform {

// How the renderer opens its window and which SDL renderer it may take.
struct RendererOptions {
  bool window = false;  // false: SDL's "offscreen" video driver
  int pixelWidth = 1024;
  int pixelHeight = 768;
  std::string title = "Picture book";
  bool allowOpenGl = true;  // false: SDL's software renderer
};

}  // namespace platform
