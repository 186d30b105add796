// Time per frame of a busy page: 500 scaled, turned 128-pixel images and 100 running tweens,
// updated and drawn headless at 1024x768, on the off-screen OpenGL renderer and on the
// software fallback.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/pixel_io.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/runtime.hpp"

namespace {

using namespace platform;

constexpr int kImages = 500;
constexpr int kTweens = 100;
constexpr int kImagePixels = 128;

PixelImage disc() {
  PixelImage image(kImagePixels, kImagePixels);
  for (int y = 0; y < kImagePixels; ++y)
    for (int x = 0; x < kImagePixels; ++x) {
      double dx = x - kImagePixels / 2.0, dy = y - kImagePixels / 2.0;
      bool inside = dx * dx + dy * dy < kImagePixels * kImagePixels / 4.0;
      std::uint8_t* p = image.at(x, y);
      p[0] = static_cast<std::uint8_t>(x * 2);
      p[1] = static_cast<std::uint8_t>(y * 2);
      p[2] = 160;
      p[3] = inside ? 255 : 0;
    }
  return image;
}

void frames(benchmark::State& state, bool openGl) {
  auto folder = std::filesystem::temp_directory_path() /
                ("frame_bench_" + std::to_string(getpid()) + (openGl ? "_gl" : "_sw"));
  std::filesystem::create_directories(folder);
  writePng(disc(), (folder / "disc.png").string());
  {
    Log log;
    log.setSilenced(true);
    ContentRoot content(folder);
    Display display(log, content);
    Stage stage(1024, 768);
    Renderer renderer(
        log, display, stage,
        {.window = false, .pixelWidth = 1024, .pixelHeight = 768, .allowOpenGl = openGl});
    if (!renderer.ok() || renderer.backendName() != (openGl ? "opengl" : "software")) {
      state.SkipWithError("renderer unavailable");
      return;
    }
    Runtime runtime;
    runtime.setRenderStep([&] { renderer.render(); });
    for (int i = 0; i < kImages; ++i) {
      auto image = display.newImage(stage.scenes, "disc.png", kImagePixels, kImagePixels);
      image->x = (i * 37) % 1024;
      image->y = (i * 53) % 768;
      image->rotation = i * 7;
      image->xScale = image->yScale = 0.6 + (i % 5) * 0.2;
      if (i < kTweens)
        runtime.tweens.to(image, {.to = {{Prop::Rotation, image->rotation + 360}, {Prop::X, 512}},
                                  .time = 2000,
                                  .iterations = 0});
    }
    runtime.frame();  // textures are made on the first frame
    for (auto _ : state) runtime.frame();
  }
  std::filesystem::remove_all(folder);
}

void BM_FrameOpenGl(benchmark::State& state) {
  frames(state, true);
}
void BM_FrameSoftware(benchmark::State& state) {
  frames(state, false);
}

BENCHMARK(BM_FrameOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
