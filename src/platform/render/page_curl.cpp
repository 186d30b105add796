#include "platform/render/page_curl.hpp"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr double kPi = 3.14159;  // the curl's own constant: half a turn round the cylinder
constexpr double kShadeFactor = 0.271;
// Beyond this many threads a frame of the curl gains little and takes cores from the rest.
constexpr unsigned kMostThreads = 8;

bool onPage(double a, double b) {
  return std::max(std::abs(a - 0.5), std::abs(b - 0.5)) <= 0.5;
}

// The axis of one frame, worked out once for all its pixels.
struct Axis {
  double u, v, n1, n2;
  explicit Axis(const PageCurl& curl)
      : u(curl.u), v(curl.v), n1(std::cos(curl.angle)), n2(std::sin(curl.angle)) {}

  CurlPixel at(double s, double t) const {
    const double R = kPageCurlRadius;
    const double q1 = 2 * s - 0.5, q2 = 2 * t - 0.5;
    const double d1 = q1 - u, d2 = q2 - v;
    const double along = n1 * d1 + n2 * d2;
    if (along > R) return {};
    const double m1 = -n2, m2 = n1;
    const double across = m1 * d1 + m2 * d2;
    const double sTheta = along / R;
    const double arc = along > 0 ? R * std::asin(sTheta) : 0;
    const double reach = along > 0 ? kPi * R - arc : kPi * R - along;
    const double upper1 = u + m1 * across + n1 * reach, upper2 = v + m2 * across + n2 * reach;
    if (onPage(upper1, upper2)) return {CurlPixel::Kind::Back, 0, 0, 1};
    CurlPixel pixel{CurlPixel::Kind::Page, q1, q2, 1};
    if (along > 0) {
      pixel.ws = u + m1 * across + n1 * arc;
      pixel.wt = v + m2 * across + n2 * arc;
      pixel.shade = std::exp(-kShadeFactor * sTheta * sTheta);
    }
    if (!onPage(pixel.ws, pixel.wt)) pixel.shade = 0;
    return pixel;
  }
};

void curlRows(const PixelImage& page, const Axis& axis, PixelImage& out, int firstRow, int endRow) {
  const auto grey = static_cast<std::uint8_t>(std::lround(kPageBackGrey * 255));
  for (int row = firstRow; row < endRow; ++row) {
    const double t = (row + 0.5) / out.height;
    std::uint8_t* to = out.at(0, row);
    for (int col = 0; col < out.width; ++col, to += 4) {
      const CurlPixel pixel = axis.at((col + 0.5) / out.width, t);
      if (pixel.kind == CurlPixel::Kind::Back) {
        to[0] = to[1] = to[2] = grey;
        to[3] = 255;
        continue;
      }
      if (pixel.kind == CurlPixel::Kind::Clear || pixel.shade <= 0) {
        to[0] = to[1] = to[2] = to[3] = 0;
        continue;
      }
      const int x = std::clamp(static_cast<int>(pixel.ws * page.width), 0, page.width - 1);
      const int y = std::clamp(static_cast<int>(pixel.wt * page.height), 0, page.height - 1);
      const std::uint8_t* from = page.at(x, y);
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      to[3] = static_cast<std::uint8_t>(std::lround(from[3] * pixel.shade));
    }
  }
}

}  // namespace

CurlPixel pageCurlAt(double s, double t, const PageCurl& curl) {
  return Axis(curl).at(s, t);
}

PixelImage applyPageCurl(const PixelImage& page, const PageCurl& curl, double scale, int threads) {
  PixelImage out(std::max(0, static_cast<int>(page.width * scale)),
                 std::max(0, static_cast<int>(page.height * scale)));
  if (page.width <= 0 || page.height <= 0 || out.width <= 0 || out.height <= 0) return out;
  const Axis axis(curl);
  if (threads <= 0)
    threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads));
  threads = std::clamp(threads, 1, std::max(1, out.height / 16));
  std::vector<std::thread> workers;
  const int band = (out.height + threads - 1) / threads;
  for (int first = band; first < out.height; first += band) {
    workers.emplace_back(curlRows, std::cref(page), std::cref(axis), std::ref(out), first,
                         std::min(out.height, first + band));
  }
  curlRows(page, axis, out, 0, std::min(out.height, band));
  for (auto& worker : workers) worker.join();
  return out;
}

FilterDefinition pageCurlFilter(double maxPixels) {
  return {
      {{"u", 1}, {"v", 1}, {"angle", 0}},
      [maxPixels](const PixelImage& pixels, const FilterParams& params) {
        const double area = std::max(1.0, static_cast<double>(pixels.width) * pixels.height);
        const double scale = std::min(2.0, std::sqrt(maxPixels / area));
        return applyPageCurl(pixels, {params.at("u"), params.at("v"), params.at("angle")}, scale);
      }};
}

}  // namespace platform
