#pragma once

#include <string>
#include <vector>

namespace platform {

struct Color {
  double r = 1, g = 1, b = 1, a = 1;
};

// A colour from 1 to 4 components: grey; grey and alpha; red, green, blue; red, green, blue, alpha.
Color colorFromComponents(const std::vector<double>& components);

// What fills or outlines a shape.
struct Paint {
  enum class Kind { None, Solid, Gradient, Image };
  Kind kind = Kind::None;
  Color color;                     // solid colour, or the gradient's start
  Color color2;                    // the gradient's end
  std::string direction = "down";  // gradient direction: "down", "up", "left", "right"
  std::string imagePath;           // image fill, relative to the content root

  static Paint solid(Color c) { return {Kind::Solid, c}; }
  static Paint gradient(Color from, Color to, std::string direction = "down") {
    return {Kind::Gradient, from, to, std::move(direction)};
  }
  static Paint image(std::string path) { return {Kind::Image, {}, {}, "down", std::move(path)}; }
};

}  // namespace platform
