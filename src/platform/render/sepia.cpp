/*
 * Blends each pixel's colours towards weighted mixes of its red, green and blue, one band of rows
 * per worker task.
 */
#include "platform/render/sepia.hpp"

#include <algorithm>

namespace platform {

namespace {

// Clamping comes before rounding to nearest, so the result fits a byte: white's fully toned red,
// about 344.5, becomes 255.
std::uint8_t channel(double value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0) + 0.5);
}

constexpr int kRowsAPart = 32;

void sepia(const PixelImage& in, const FilterParams& params, FilterOutput& output,
           WorkerPool& workers) {
  const double intensity = std::clamp(params.at("intensity"), 0.0, 1.0);
  PixelImage& out = output.pixels;
  out = in;
  output.shown.reset();
  const std::size_t rowBytes = static_cast<std::size_t>(in.width) * 4;
  // Rounds up, so 70 rows make 3 bands; the last has 6 rows and its end is cut to the buffer's
  // size.
  const int parts = (in.height + kRowsAPart - 1) / kRowsAPart;
  workers.run(parts, [&](int part) {
    const std::size_t begin = static_cast<std::size_t>(part) * kRowsAPart * rowBytes;
    const std::size_t end = std::min(out.rgba.size(), begin + kRowsAPart * rowBytes);
    for (std::size_t i = begin; i + 3 < end; i += 4) {
      double r = in.rgba[i], g = in.rgba[i + 1], b = in.rgba[i + 2];
      double toned[3] = {0.393 * r + 0.769 * g + 0.189 * b, 0.349 * r + 0.686 * g + 0.168 * b,
                         0.272 * r + 0.534 * g + 0.131 * b};
      double plain[3] = {r, g, b};
      // Alpha, at i + 3, stays as copied from the input.
      for (int c = 0; c < 3; ++c)
        out.rgba[i + c] = channel(plain[c] + (toned[c] - plain[c]) * intensity);
    }
  });
  ++out.version;
}

}  // namespace

// The definition keeps a reference to the pool, which must outlive it.
FilterDefinition sepiaFilter(WorkerPool& workers) {
  return {.defaults = {{"intensity", 1}},
          .write = [&workers](const PixelImage& in, const FilterParams& params,
                              FilterOutput& output) { sepia(in, params, output, workers); }};
}

}  // namespace platform
