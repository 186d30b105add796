// Time per frame of the page curl at a 1024x768 window: the filter alone over the doubled
// capture, on one thread and on all, and a whole frame that filters, uploads and draws it on
// the off-screen OpenGL renderer with the output held to a number of pixels (1024x768: half the
// window's resolution; the default; 2048x1536: the window's full resolution). The 500 ms turn
// has 30 frames, so a frame needs well under 16.7 ms. Every frame is waited for, as in
// frame_bench: the OpenGL case finishes the frame's drawing before its clock stops.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/page_curl.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/runtime.hpp"

namespace {

using namespace platform;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTurnFrames = 30;

std::shared_ptr<PixelImage> picture() {
  auto image = std::make_shared<PixelImage>(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = image->at(x, y);
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 120;
      p[3] = 255;
    }
  return image;
}

// The curl of frame i of the turn: p from 1 down to 0, u = p - 0.2, angle = p.
PageCurl curlOfFrame(long long i) {
  double p = 1 - static_cast<double>(i % kTurnFrames) / (kTurnFrames - 1);
  return {p - 0.2, 1, p};
}

void BM_PageCurlFilter(benchmark::State& state) {
  auto page = picture();
  const double scale = static_cast<double>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  long long i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(applyPageCurl(*page, curlOfFrame(i++), scale, threads));
}

void BM_PageCurlFrameOpenGl(benchmark::State& state) {
  Log log;
  log.setSilenced(true);
  ContentRoot content(".");
  Display display(log, content);
  Stage stage(kWidth, kHeight);
  Renderer renderer(log, display, stage,
                    {.window = false, .pixelWidth = kWidth, .pixelHeight = kHeight});
  if (!renderer.ok() || renderer.backendName() != "opengl") {
    state.SkipWithError("renderer unavailable");
    return;
  }
  // Looked up after the renderer, which loads the OpenGL library.
  using GlFinish = void (*)();
  auto finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
  if (!finish) {
    state.SkipWithError("glFinish unavailable");
    return;
  }
  renderer.filters().add(kPageCurlEffect, pageCurlFilter(static_cast<double>(state.range(0))));
  auto capture = std::make_shared<Image>("", 2 * kWidth, 2 * kHeight);
  capture->pixels = picture();
  capture->effect = kPageCurlEffect;
  place(stage.top, capture, kWidth / 2.0, kHeight / 2.0);
  long long i = 0;
  for (auto _ : state) {
    PageCurl curl = curlOfFrame(i++);
    capture->effectParams = {{"u", curl.u}, {"angle", curl.angle}};
    renderer.render();
    finish();
  }
}

BENCHMARK(BM_PageCurlFilter)
    ->ArgsProduct({{1, 2}, {1, 0}})
    ->ArgNames({"scale", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PageCurlFrameOpenGl)
    ->Arg(kWidth* kHeight)
    ->Arg(static_cast<int>(kPageCurlMaxPixels))
    ->Arg(4 * kWidth * kHeight)
    ->ArgName("maxPixels")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
