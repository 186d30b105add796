/*
 * Draws a page rolling over a cylinder by asking, for an output pixel, which point of the page
 * lies there. applyPageCurl bounds the area that can show, clears what the previous output showed
 * outside it, and hands strips of rows to the worker pool, which all read one Axis. The bound
 * follows the page forwards through the fold while Axis::at goes backwards from the pixel, so a
 * change to one needs the matching change in the other, or visible pixels are cut off. The
 * output's pixels and `shown` carry over between calls and must stay in step.
 */
#include "platform/render/page_curl.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr double kPi = 3.14159;  // the curl's own constant: half a turn round the cylinder
// Darkens the page as it rises: the shade falls from 1 at the axis to exp(-0.271), about 0.76, at
// the cylinder's front.
constexpr double kShadeFactor = 0.271;

bool onPage(double a, double b) {
  return std::max(std::abs(a - 0.5), std::abs(b - 0.5)) <= 0.5;
}

// The axis of one frame, worked out once for all its pixels.
struct Axis {
  // (u, v) is a point on the axis and (n1, n2) its unit normal. The page lies flat on the side the
  // normal points away from.
  double u, v, n1, n2;
  explicit Axis(const PageCurl& curl)
      : u(curl.u), v(curl.v), n1(std::cos(curl.angle)), n2(std::sin(curl.angle)) {}

  CurlPixel at(double s, double t) const {
    const double R = kPageCurlRadius;
    // Maps the doubled rectangle to page coordinates, -0.5 to 1.5, so the page itself fills 0.25
    // to 0.75 of the output.
    const double q1 = 2 * s - 0.5, q2 = 2 * t - 0.5;
    const double d1 = q1 - u, d2 = q2 - v;
    const double along = n1 * d1 + n2 * d2;
    // Ahead of the cylinder's front the page has been lifted away, so the pixel is clear.
    if (along > R) return {};
    // The normal turned by a quarter: the direction of the axis itself. Rolling does not change a
    // point's distance in this direction.
    const double m1 = -n2, m2 = n1;
    const double across = m1 * d1 + m2 * d2;
    const double sTheta = along / R;
    // Length of paper from the axis up the lower half of the cylinder to this pixel. At half the
    // radius, 0.0375, the arc is about 0.0393.
    const double arc = along > 0 ? R * std::asin(sTheta) : 0;
    // Length of paper to the layer above the same pixel: over the top of the cylinder or, behind
    // the axis, on along the folded sheet lying flat. In the same example it is 0.2356 - 0.0393,
    // about 0.1963.
    const double reach = along > 0 ? kPi * R - arc : kPi * R - along;
    const double upper1 = u + m1 * across + n1 * reach, upper2 = v + m2 * across + n2 * reach;
    // The upper layer covers the lower one, so it is tested first. Where it falls outside the
    // page, the lower layer shows.
    if (onPage(upper1, upper2)) return {CurlPixel::Kind::Back, 0, 0, 1};
    CurlPixel pixel{CurlPixel::Kind::Page, q1, q2, 1};
    if (along > 0) {
      pixel.ws = u + m1 * across + n1 * arc;
      pixel.wt = v + m2 * across + n2 * arc;
      pixel.shade = std::exp(-kShadeFactor * sTheta * sTheta);
    }
    // A point off the page keeps the kind Page but gets shade 0, which curlRow writes as a clear
    // pixel.
    if (!onPage(pixel.ws, pixel.wt)) pixel.shade = 0;
    return pixel;
  }
};

// A point in page coordinates and a convex polygon of them.
struct PagePoint {
  double x, y;
};
using Polygon = std::vector<PagePoint>;

// The part of a convex polygon where `along`, the distance ahead of the axis, is at most
// `limit` (or at least, when `atLeast`).
Polygon clipped(const Polygon& polygon, const Axis& axis, double limit, bool atLeast) {
  // How far a point lies beyond the limit, on the side that is cut away.
  auto beyond = [&](const PagePoint& p) {
    double along = axis.n1 * (p.x - axis.u) + axis.n2 * (p.y - axis.v) - limit;
    return atLeast ? -along : along;
  };
  Polygon out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const PagePoint& a = polygon[i];
    const PagePoint& b = polygon[(i + 1) % polygon.size()];
    double da = beyond(a), db = beyond(b);
    // Points exactly on the limit are kept here, and the crossing test below is strict, so such a
    // point is not added twice.
    if (da <= 0) out.push_back(a);
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
      // The fraction of the way from a to b where the edge meets the limit: distances -0.25 and
      // 0.75 give 0.25.
      double t = da / (da - db);
      out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  return out;
}

// Every point that can show: the flat page behind the axis, the cylinder over the page's
// width across the axis, and the folded part, the page beyond the fold mirrored over it.
std::vector<PagePoint> reachPoints(const Axis& axis) {
  // The length of paper wrapped round the half cylinder. Page points further ahead than this lie
  // on the folded sheet.
  const double R = kPageCurlRadius, fold = kPi * R;
  const Polygon page{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  auto across = [&](const PagePoint& p) {
    return -axis.n2 * (p.x - axis.u) + axis.n1 * (p.y - axis.v);
  };
  auto at = [&](double along, double acrossAxis) {
    return PagePoint{axis.u + axis.n1 * along - axis.n2 * acrossAxis,
                     axis.v + axis.n2 * along + axis.n1 * acrossAxis};
  };
  std::vector<PagePoint> points = clipped(page, axis, 0, false);
  const Polygon under = clipped(clipped(page, axis, 0, true), axis, fold, false);
  // An empty polygon has no extremes to dereference, and no paper on the cylinder to account for.
  if (!under.empty()) {
    auto [low, high] = std::minmax_element(
        under.begin(), under.end(),
        [&](const PagePoint& a, const PagePoint& b) { return across(a) < across(b); });
    const double c0 = across(*low), c1 = across(*high);
    // The roll covers at most the distances 0 to R ahead of the axis. The four corners of that
    // rectangle are enough, as the caller takes only the extremes.
    for (PagePoint p : {at(0, c0), at(0, c1), at(R, c0), at(R, c1)}) points.push_back(p);
  }
  for (const PagePoint& p : clipped(page, axis, fold, true)) {
    const double along = axis.n1 * (p.x - axis.u) + axis.n2 * (p.y - axis.v);
    // Reverses the upper layer of Axis::at for the flat sheet: paper at distance d ahead of the
    // axis lands at fold - d, which is zero or less here.
    points.push_back(at(fold - along, across(p)));
  }
  return points;
}

// The pixels of an output that the reach covers, grown by two: one for the smoothed samples
// beside them, one for rounding. Empty when nothing shows.
SDL_Rect reachPixels(const std::array<double, 4>& reach, int width, int height) {
  if (reach[0] > reach[2] || reach[1] > reach[3]) return {0, 0, 0, 0};
  // Pixel centres lie at half steps, hence the 0.5. The right and bottom ends are exclusive and so
  // get 3 where the others get 2: a reach of 0.25 to 0.75 over 100 pixels gives columns 22 to 77.
  int x0 = static_cast<int>(std::floor(reach[0] * width - 0.5)) - 2;
  int y0 = static_cast<int>(std::floor(reach[1] * height - 0.5)) - 2;
  int x1 = static_cast<int>(std::ceil(reach[2] * width - 0.5)) + 3;
  int y1 = static_cast<int>(std::ceil(reach[3] * height - 0.5)) + 3;
  x0 = std::clamp(x0, 0, width), x1 = std::clamp(x1, 0, width);
  y0 = std::clamp(y0, 0, height), y1 = std::clamp(y1, 0, height);
  if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void clearSpan(PixelImage& image, int row, int from, int to) {
  // `to` is exclusive. A reversed or empty span does nothing, which clearOutside relies on when
  // one side has nothing to clear.
  if (from < to) std::memset(image.at(from, row), 0, static_cast<std::size_t>(to - from) * 4);
}

// Clears what lay within `before` and lies outside `now`.
void clearOutside(PixelImage& image, const SDL_Rect& before, const SDL_Rect& now) {
  for (int row = before.y; row < before.y + before.h; ++row) {
    if (row < now.y || row >= now.y + now.h || now.w <= 0) {
      clearSpan(image, row, before.x, before.x + before.w);
      continue;
    }
    // If `before` covers columns 10 to 50 and `now` 20 to 60, this clears 10 to 20, and the next
    // call gets 60 to 50 and does nothing. Columns inside `now` are left, since curlRow overwrites
    // them.
    clearSpan(image, row, before.x, std::min(now.x, before.x + before.w));
    clearSpan(image, row, std::max(before.x, now.x + now.w), before.x + before.w);
  }
}

void curlRow(const PixelImage& page, const Axis& axis, PixelImage& out, int row, int firstCol,
             int endCol) {
  const auto grey = static_cast<std::uint8_t>(std::lround(kPageBackGrey * 255));
  const double t = (row + 0.5) / out.height;
  std::uint8_t* to = out.at(firstCol, row);
  for (int col = firstCol; col < endCol; ++col, to += 4) {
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
    // Takes the one page pixel under the point, without blending. The page's far edge, 1.0, would
    // land one past the last pixel, so it is clamped.
    const int x = std::clamp(static_cast<int>(pixel.ws * page.width), 0, page.width - 1);
    const int y = std::clamp(static_cast<int>(pixel.wt * page.height), 0, page.height - 1);
    const std::uint8_t* from = page.at(x, y);
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    to[3] = static_cast<std::uint8_t>(std::lround(from[3] * pixel.shade));
  }
}

// Rows a part of a frame's work takes: small enough to share out evenly.
constexpr int kRowsPerPart = 16;

}  // namespace

CurlPixel pageCurlAt(double s, double t, const PageCurl& curl) {
  // Works out the sine and cosine on each call, so a loop over many pixels should hold one Axis,
  // as applyPageCurl does.
  return Axis(curl).at(s, t);
}

std::array<double, 4> pageCurlReach(const PageCurl& curl) {
  // Starts inside out, so that the first point sets all four sides and a reach without points
  // still reads as empty.
  std::array<double, 4> reach{1, 1, 0, 0};
  for (const PagePoint& p : reachPoints(Axis(curl))) {
    // The inverse of the mapping in Axis::at: page 0 becomes 0.25 and page 1 becomes 0.75.
    const double s = (p.x + 0.5) / 2, t = (p.y + 0.5) / 2;
    reach = {std::min(reach[0], s), std::min(reach[1], t), std::max(reach[2], s),
             std::max(reach[3], t)};
  }
  return reach;
}

void applyPageCurl(const PixelImage& page, const PageCurl& curl, double scale, WorkerPool& workers,
                   FilterOutput& out) {
  const int width = std::max(0, static_cast<int>(page.width * scale));
  const int height = std::max(0, static_cast<int>(page.height * scale));
  // Without a `shown` rectangle the old contents are unknown, so the whole buffer counts as drawn
  // on.
  SDL_Rect before{0, 0, out.pixels.width, out.pixels.height};
  if (out.pixels.width != width || out.pixels.height != height) {
    out.pixels = PixelImage(width, height);
    // Nothing is cleared after a change of size, which relies on a new PixelImage starting with
    // clear pixels.
    before = {0, 0, 0, 0};
  } else if (out.shown) {
    before = *out.shown;
  }
  // Raised before the early return below, because clearing alone also changes the pixels.
  ++out.pixels.version;
  const SDL_Rect now = page.width > 0 && page.height > 0
                           ? reachPixels(pageCurlReach(curl), width, height)
                           : SDL_Rect{0, 0, 0, 0};
  clearOutside(out.pixels, before, now);
  out.shown = now;
  if (now.w <= 0 || now.h <= 0) return;
  const Axis axis(curl);
  PixelImage& pixels = out.pixels;
  // The division rounds up: 40 rows make 3 parts, the last with 8 rows. Parts write separate rows
  // and only read the page and axis, so they need no lock. The lambda refers to locals, so run
  // must not return before its parts are done.
  workers.run((now.h + kRowsPerPart - 1) / kRowsPerPart, [&](int part) {
    const int first = now.y + part * kRowsPerPart;
    for (int row = first; row < std::min(now.y + now.h, first + kRowsPerPart); ++row)
      curlRow(page, axis, pixels, row, now.x, now.x + now.w);
  });
}

// The filter keeps a reference to the pool, so the pool must outlive the definition and its
// copies.
FilterDefinition pageCurlFilter(WorkerPool& workers, double maxPixels) {
  return {.defaults = {{"u", 1}, {"v", 1}, {"angle", 0}},
          .write = [&workers, maxPixels](const PixelImage& pixels, const FilterParams& params,
                                         FilterOutput& out) {
            // At least 1, so that an empty picture does not divide by zero.
            const double area = std::max(1.0, static_cast<double>(pixels.width) * pixels.height);
            // The output has area x scale squared pixels. With the default limit a 1024 x 768
            // picture gets sqrt(2.25) = 1.5, an output of 1536 x 1152.
            const double scale = std::min(2.0, std::sqrt(maxPixels / area));
            applyPageCurl(pixels, {params.at("u"), params.at("v"), params.at("angle")}, scale,
                          workers, out);
          }};
}

}  // namespace platform
