#include "platform/render/bulge.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// r^(intensity - 1) as a table over r squared, so that a pixel costs no root and no power.
class Stretch {
 public:
  explicit Stretch(double intensity) {
    double half = (intensity - 1) / 2;
    for (std::size_t k = 0; k < kSteps + 1; ++k) {
      // The first entry stands for the smallest step, since 0 to a power below 0 has no value.
      double rr = std::max(static_cast<double>(k), 0.5) / kSteps;
      table_[k] = static_cast<float>(std::pow(rr, half));
    }
  }
  float at(float rr) const {
    float position = rr * kSteps;
    auto k = static_cast<std::size_t>(position);
    float between = position - static_cast<float>(k);
    return table_[k] + (table_[k + 1] - table_[k]) * between;
  }

 private:
  static constexpr std::size_t kSteps = 4096;
  std::array<float, kSteps + 1> table_{};
};

// The source's colour at a point between pixels, mixed from the four around it. Weights are
// in 256ths of a pixel, and the four channels are mixed two at a time in one 32-bit word (red
// with blue, green with alpha), which keeps a whole image within a frame.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  constexpr std::uint32_t kEven = 0x00FF00FF;
  constexpr std::uint32_t kHalf = 0x00800080;  // rounds each lane to the nearest
  std::uint32_t even = ((a & kEven) * (256 - weight) + (b & kEven) * weight + kHalf) >> 8;
  std::uint32_t odd = ((a >> 8) & kEven) * (256 - weight) + ((b >> 8) & kEven) * weight + kHalf;
  return (even & kEven) | (odd & ~kEven);
}

std::uint32_t word(const std::uint8_t* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

void sample(const PixelImage& in, float x, float y, std::uint8_t* out) {
  x = std::clamp(x, 0.0f, static_cast<float>(in.width - 1));
  y = std::clamp(y, 0.0f, static_cast<float>(in.height - 1));
  int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  int x1 = std::min(x0 + 1, in.width - 1), y1 = std::min(y0 + 1, in.height - 1);
  auto fx = static_cast<std::uint32_t>((x - static_cast<float>(x0)) * 256 + 0.5f);
  auto fy = static_cast<std::uint32_t>((y - static_cast<float>(y0)) * 256 + 0.5f);
  std::uint32_t top = mix(word(in.at(x0, y0)), word(in.at(x1, y0)), fx);
  std::uint32_t low = mix(word(in.at(x0, y1)), word(in.at(x1, y1)), fx);
  std::uint32_t both = mix(top, low, fy);
  std::memcpy(out, &both, 4);
}

void bulge(const PixelImage& in, const FilterParams& params, FilterOutput& output) {
  double intensity = params.at("intensity");
  PixelImage& out = output.pixels;
  out = in;
  ++out.version;
  output.shown.reset();
  if (intensity == 1 || in.width < 1 || in.height < 1) return;

  Stretch stretch(intensity);
  float cx = static_cast<float>(in.width - 1) / 2, cy = static_cast<float>(in.height - 1) / 2;
  // An image one pixel across has no extent that way: its distance is measured along the other.
  float toX = cx > 0 ? 1 / cx : 0, toY = cy > 0 ? 1 / cy : 0;
  for (int py = 0; py < in.height; ++py) {
    float ny = (static_cast<float>(py) - cy) * toY;
    float rest = 1 - ny * ny;
    if (rest <= 0) continue;
    // The row's pixels inside the rim.
    float reach = toX > 0 ? std::sqrt(rest) / toX : 0;
    int first = std::max(0, static_cast<int>(std::ceil(cx - reach)));
    int last = std::min(in.width - 1, static_cast<int>(std::floor(cx + reach)));
    for (int px = first; px <= last; ++px) {
      float nx = (static_cast<float>(px) - cx) * toX;
      float rr = nx * nx + ny * ny;
      if (rr >= 1 || rr == 0) continue;
      float k = stretch.at(rr);
      sample(in, cx + (static_cast<float>(px) - cx) * k, cy + (static_cast<float>(py) - cy) * k,
             out.at(px, py));
    }
  }
}

}  // namespace

FilterDefinition bulgeFilter() {
  return {.defaults = {{"intensity", 1}},
          .write = bulge,
          .steps = {{"intensity", kBulgeStep}},
          .texturesKept = kBulgeTexturesKept};
}

}  // namespace platform
