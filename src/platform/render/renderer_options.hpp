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
  // Every frame drawn whole, draw by draw as gathered: nothing kept from frame to frame,
  // nothing hidden left out. What the other renderers draw is held to it.
  bool plain = false;
};

}  // namespace platform
