// Time per frame of the page curl at a 1024x768 window: the filter alone over the doubled
// capture, on one thread and on the renderer's pool, writing into the output it wrote the
// frame before, as the renderer does; and whole frames that filter, upload and draw it on the
// off-screen OpenGL renderer with the output held to a number of pixels (1024x768: half the
// window's resolution; the default; 2048x1536: the window's full resolution). Every frame is
// waited for: the clock stops once the GPU has drawn it, so no work queues up beyond the frame
// that is timed. The 500 ms turn has 30 frames, so a frame needs well under 16.7 ms; the
// frame cases report the median and the slowest frame as counters.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/page_curl.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/runtime.hpp"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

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
  WorkerPool workers(static_cast<int>(state.range(1)));
  FilterOutput out;
  long long i = 0;
  for (auto _ : state) {
    applyPageCurl(*page, curlOfFrame(i++), scale, workers, out);
    benchmark::DoNotOptimize(out.pixels.rgba.data());
  }
}

using GlFinish = void (*)();

void BM_PageCurlFrameOpenGl(benchmark::State& state) {
  Log log;
  log.setSilenced(true);
  ContentRoot content(".");
  Display display(log, content);
  Stage stage(kWidth, kHeight);
  Runtime runtime;
  Renderer renderer(log, display, stage,
                    {.window = false, .pixelWidth = kWidth, .pixelHeight = kHeight}, runtime);
  auto finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
  if (!renderer.ok() || renderer.backendName() != "opengl" || !finish) {
    state.SkipWithError("renderer unavailable");
    return;
  }
  WorkerPool workers;
  renderer.filters().add(kPageCurlEffect,
                         pageCurlFilter(workers, static_cast<double>(state.range(0))));
  auto capture = std::make_shared<Image>("", 2 * kWidth, 2 * kHeight);
  capture->pixels = picture();
  capture->effect = kPageCurlEffect;
  place(stage.top, capture, kWidth / 2.0, kHeight / 2.0);
  std::vector<double> frames;
  long long i = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    PageCurl curl = curlOfFrame(i++);
    capture->effectParams = {{"u", curl.u}, {"angle", curl.angle}};
    runtime.frame();
    renderer.render();
    finish();
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  if (frames.empty()) return;
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = frames[frames.size() / 2];
  state.counters["worst_ms"] = frames.back();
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
