/*
 * Fades a picture in along a direction by scaling the alpha of each pixel. The filter's function
 * packs named parameters into a LinearWipe, applyLinearWipe walks a copy of the picture, and
 * linearWipeAt decides each pixel from its centre alone, so the result depends on no earlier
 * frame.
 */
#include "platform/render/linear_wipe.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

double linearWipeAt(double s, double t, const LinearWipe& wipe) {
  const double length = std::hypot(wipe.directionX, wipe.directionY);
  // Without a direction there is no sweep: the picture stays hidden until progress reaches 1, then
  // shows whole.
  if (length == 0) return wipe.progress >= 1 ? 1 : 0;
  const double dx = wipe.directionX / length;
  const double dy = wipe.directionY / length;
  // The pixel's place along the sweep: 0 where the edge sets out, 1 where it ends.
  const double reach = (std::abs(dx) + std::abs(dy)) / 2;
  // Dividing by the sweep's full extent puts the outermost corners at 0 and 1 for slanted
  // directions too: for (1, 1), corner (0, 0) gives 0 and (1, 1) gives 1.
  const double along = ((s - 0.5) * dx + (t - 0.5) * dy) / (2 * reach) + 0.5;
  // The floor keeps the division below valid when smoothness is 0 and gives a practically hard
  // edge.
  const double soft = std::max(wipe.smoothness, 1e-6);
  // The edge runs from -soft to 1, so that progress 0 shows nothing and 1 everything.
  const double edge = wipe.progress * (1 + soft) - soft;
  // With smoothness 0.5 and progress 0.5 the edge is at 0.25: pixels up to 0.25 show fully, 0.5
  // shows half, and from 0.75 on nothing shows.
  return std::clamp((edge + soft - along) / soft, 0.0, 1.0);
}

PixelImage applyLinearWipe(const PixelImage& picture, const LinearWipe& wipe) {
  PixelImage out = picture;
  for (int py = 0; py < out.height; ++py) {
    const double t = (py + 0.5) / out.height;
    for (int px = 0; px < out.width; ++px) {
      std::uint8_t* pixel = out.at(px, py);
      const double shown = linearWipeAt((px + 0.5) / out.width, t, wipe);
      pixel[3] = static_cast<std::uint8_t>(std::lround(pixel[3] * shown));
    }
  }
  ++out.version;
  return out;
}

FilterDefinition linearWipeFilter() {
  const LinearWipe defaults;
  return {{{"directionX", defaults.directionX},
           {"directionY", defaults.directionY},
           {"smoothness", defaults.smoothness},
           {"progress", defaults.progress}},
          [](const PixelImage& pixels, const FilterParams& params, FilterOutput& out) {
            out.pixels = applyLinearWipe(pixels, {params.at("directionX"), params.at("directionY"),
                                                  params.at("smoothness"), params.at("progress")});
            // The output is reused between runs, so a rectangle left in it must not pass for a
            // bound on this result.
            out.shown.reset();
          }};
}

}  // namespace platform
