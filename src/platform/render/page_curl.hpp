#pragma once

#include <array>

#include "platform/display/pixels.hpp"
#include "platform/render/filters.hpp"
#include "platform/render/worker_pool.hpp"

namespace platform {

// The page-curl filter: the picture is a page lying in the middle half of a rectangle twice
// its size, and curls away over a cylinder of radius kPageCurlRadius whose axis passes
// through (u, v) in page coordinates (0 to 1 across the page, as the picture's texture
// coordinates run). `angle` is the direction of the axis's outward normal in radians,
// measured from the first page coordinate towards the second. Any values are taken, also
// outside the declared ranges (u and v 0 to 1, angle -2 pi to pi).
inline constexpr const char* kPageCurlEffect = "filter.xs_pagecurl.full";
inline constexpr double kPageCurlRadius = 0.075;

struct PageCurl {
  double u = 1, v = 1, angle = 0;
};

// What one pixel of the doubled rectangle shows.
struct CurlPixel {
  enum class Kind { Clear, Back, Page };
  Kind kind = Kind::Clear;
  // Page: the page point to sample (page coordinates) and the shade that multiplies the whole
  // premultiplied sample, alpha included. Back: the back of the page, opaque light grey.
  double ws = 0, wt = 0;
  double shade = 0;
};
inline constexpr double kPageBackGrey = 0.9;

// The curl at one pixel, (s, t) its texture coordinates over the doubled rectangle.
CurlPixel pageCurlAt(double s, double t, const PageCurl& curl);

// The part of the doubled rectangle outside which the curl shows nothing, in its texture
// coordinates: {s0, t0, s1, t1}, s0 > s1 where nothing shows. Worked out from the page's corners,
// so that a frame works out no pixel it can tell is clear.
std::array<double, 4> pageCurlReach(const PageCurl& curl);

// The filter over a whole picture, written into `out`: an image `scale` times the picture's
// pixel size covering the doubled rectangle (2 draws it at the picture's own resolution). The
// output holds straight colour, like every pixel image: the premultiplied result shade x
// (c a, a) is written as (c, a x shade). Only the pixels within the curl's reach are worked
// out, their rows shared out among the pool's threads; `out.shown` says where they lie, and
// what the last frame showed outside them is cleared, so `out` may hold the last frame's
// output and its buffer is made again only when the size changes.
void applyPageCurl(const PixelImage& page, const PageCurl& curl, double scale, WorkerPool& workers,
                   FilterOutput& out);

// The filter as the renderer registers it under kPageCurlEffect, with the defaults u 1, v 1,
// angle 0, working on the pool's threads. It draws the doubled rectangle at the picture's own
// resolution where that stays within `maxPixels`, and at a lower one where it would not, so
// that a frame of the turn takes a few milliseconds at any window size
// (bench/page_curl_bench.cpp).
inline constexpr double kPageCurlMaxPixels = 1536.0 * 1152;
FilterDefinition pageCurlFilter(WorkerPool& workers, double maxPixels = kPageCurlMaxPixels);

}  // namespace platform
