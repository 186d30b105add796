#pragma once

#include "platform/display/pixels.hpp"
#include "platform/render/filters.hpp"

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

// The filter over a whole picture: an image `scale` times the picture's pixel size covering the
// doubled rectangle (2 draws it at the picture's own resolution). The output holds straight
// colour, like every pixel image: the premultiplied result shade x (c a, a) is written as
// (c, a x shade), which the renderer premultiplies again on upload. Rows are shared out among
// `threads` threads (0: as many as the machine has cores, up to 8), which all end before it
// returns.
PixelImage applyPageCurl(const PixelImage& page, const PageCurl& curl, double scale = 2,
                         int threads = 0);

// The filter as the renderer registers it under kPageCurlEffect, with the defaults u 1, v 1,
// angle 0. It draws the doubled rectangle at the picture's own resolution where that stays
// within `maxPixels`, and at a lower one where it would not, so that a frame of the turn takes
// a few milliseconds at any window size (bench/page_curl_bench.cpp).
inline constexpr double kPageCurlMaxPixels = 1536.0 * 1152;
FilterDefinition pageCurlFilter(double maxPixels = kPageCurlMaxPixels);

}  // namespace platform
