// Time per frame, headless at 1024x768, on the off-screen OpenGL renderer and on the software
// fallback. Every frame is waited for: the OpenGL case finishes the frame's drawing before its
// clock stops (the software renderer draws during the present), so no work queues up beyond
// the frame that is timed. Each case reports the whole frame (the benchmark's time) and, as
// counters, the update (events, timers, tweens, frame listeners) and the render apart, and
// the slowest frame timed.
//
// BusyPage: 500 scaled, turned 128-pixel images, 100 of them tweened.
// HeavyPage: a page as the book's heaviest are built, in a 2048x1536 content area: a dozen
// full-screen layers (an opaque sky, nine bands of scenery with clear sky above and between
// them, two faint full-screen washes), 200 props in eight pictures (40 waiting at alpha 0
// for their entrance, 20 parked off screen, 60 turning and sliding), 40 lines of text, and
// two skeletons of 30 parts each from one atlas, posed every frame. Its props come as a stage
// list gives them, still scenery below what is animated; the interleaved case mixes the two,
// the worst order for what the renderer keeps drawn between frames.
// MistPage: a bank of mist over a landscape, of the size a page's mist has, whose bulge filter
// changes its intensity every frame. In the "swell" cases it goes from 1 to 1.03 and back as
// the page's mist does, so after the first swell its 31 steps are kept and only drawn; in the
// "drift" cases it never comes back to a value, so its texture is filtered again every frame.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/bulge.hpp"
#include "platform/render/pixel_io.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/runtime.hpp"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int kWindowWidth = 1024, kWindowHeight = 768;
constexpr int kSettlingFrames = 10;

// Pixels of one colour inside an ellipse filling the image, clear outside it.
PixelImage disc(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  PixelImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double dx = (x + 0.5) / width - 0.5, dy = (y + 0.5) / height - 0.5;
      std::uint8_t* p = image.at(x, y);
      p[0] = static_cast<std::uint8_t>(r ^ (x * 2));
      p[1] = static_cast<std::uint8_t>(g ^ (y * 2));
      p[2] = b;
      p[3] = dx * dx + dy * dy < 0.25 ? 255 : 0;
    }
  return image;
}

// A full-screen layer: colour between two rows with a soft top edge, clear elsewhere.
PixelImage band(int top, int bottom, std::uint8_t alpha, int seed) {
  PixelImage image(kWindowWidth, kWindowHeight);
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < kWindowWidth; ++x) {
      // A wavy top edge, as hills and treetops have.
      double edge = top + 24 + 24 * std::sin(x / (40.0 + seed * 7) + seed);
      if (y < edge) continue;
      std::uint8_t* p = image.at(x, y);
      p[0] = static_cast<std::uint8_t>(40 + seed * 17 + (x >> 4));
      p[1] = static_cast<std::uint8_t>(90 + seed * 11 + (y >> 3));
      p[2] = static_cast<std::uint8_t>(30 + seed * 13);
      p[3] = static_cast<std::uint8_t>(std::min<double>(alpha, (y - edge) * 32));
    }
  return image;
}

PixelImage sky() {
  PixelImage image(kWindowWidth, kWindowHeight);
  for (int y = 0; y < kWindowHeight; ++y)
    for (int x = 0; x < kWindowWidth; ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = static_cast<std::uint8_t>(90 + y / 8);
      p[1] = static_cast<std::uint8_t>(140 + y / 10);
      p[2] = 230;
      p[3] = 255;
    }
  return image;
}

// A folder of generated pictures, removed afterwards.
class Pictures {
 public:
  explicit Pictures(const std::string& name)
      : folder_(std::filesystem::temp_directory_path() /
                ("frame_bench_" + std::to_string(getpid()) + "_" + name)) {
    std::filesystem::create_directories(folder_);
  }
  ~Pictures() { std::filesystem::remove_all(folder_); }
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;

  void write(const std::string& file, const PixelImage& pixels) const {
    writePng(pixels, (folder_ / file).string());
  }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

using GlFinish = void (*)();

// What waits until the GPU has drawn every frame asked of it so far; nothing where drawing
// is done by the time the present returns (the software renderer). Looked up for each
// renderer, since the OpenGL library is loaded again with a new renderer.
GlFinish frameFinisher(const Renderer& renderer) {
  if (renderer.backendName() != "opengl") return nullptr;
  return reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
}

// A stage drawn by a renderer of one kind, with the runtime that updates it. Frames are timed
// whole and in their render step.
struct FrameRig {
  FrameRig(const Pictures& pictures, bool openGl, double contentWidth, double contentHeight)
      : log(quiet()),
        content(pictures.folder()),
        display(log, content),
        stage(contentWidth, contentHeight),
        renderer(log, display, stage,
                 {.window = false,
                  .pixelWidth = kWindowWidth,
                  .pixelHeight = kWindowHeight,
                  .allowOpenGl = openGl},
                 runtime),
        openGl(openGl),
        finish(frameFinisher(renderer)) {
    runtime.setRenderStep([this] {
      auto start = Clock::now();
      renderer.render();
      if (finish) finish();
      renderTime += Clock::now() - start;
    });
  }

  static Log quiet() {
    Log log;
    log.setSilenced(true);
    return log;
  }

  bool usable(benchmark::State& state) const {
    bool drawn = renderer.ok() && renderer.backendName() == (openGl ? "opengl" : "software");
    if (drawn && (finish || !openGl)) return true;
    state.SkipWithError("renderer unavailable");
    return false;
  }

  void run(benchmark::State& state) {
    // A page's first frames make its textures and settle what the renderer keeps drawn.
    for (int i = 0; i < kSettlingFrames; ++i) runtime.frame();
    renderTime = {};
    Clock::duration frameTime{}, worst{};
    for (auto _ : state) {
      auto start = Clock::now();
      runtime.frame();
      auto took = Clock::now() - start;
      frameTime += took;
      worst = std::max(worst, took);
    }
    using Ms = std::chrono::duration<double, std::milli>;
    double renderMs = Ms(renderTime).count(), frameMs = Ms(frameTime).count();
    state.counters["worst_ms"] = Ms(worst).count();
    state.counters["update_ms"] =
        benchmark::Counter(frameMs - renderMs, benchmark::Counter::kAvgIterations);
    state.counters["render_ms"] = benchmark::Counter(renderMs, benchmark::Counter::kAvgIterations);
  }

  Log log;
  ContentRoot content;
  Display display;
  Stage stage;
  Runtime runtime;
  Renderer renderer;
  bool openGl;
  GlFinish finish;
  Clock::duration renderTime{};
};

void BM_BusyPage(benchmark::State& state, bool openGl) {
  constexpr int kImages = 500, kTweens = 100, kImagePixels = 128;
  Pictures pictures(openGl ? "busy_gl" : "busy_sw");
  pictures.write("disc.png", disc(kImagePixels, kImagePixels, 0, 0, 160));
  FrameRig rig(pictures, openGl, kWindowWidth, kWindowHeight);
  if (!rig.usable(state)) return;
  for (int i = 0; i < kImages; ++i) {
    auto image = rig.display.newImage(rig.stage.scenes, "disc.png", kImagePixels, kImagePixels);
    image->x = (i * 37) % kWindowWidth;
    image->y = (i * 53) % kWindowHeight;
    image->rotation = i * 7;
    image->xScale = image->yScale = 0.6 + (i % 5) * 0.2;
    if (i < kTweens)
      rig.runtime.tweens.to(image, {.to = {{Prop::Rotation, image->rotation + 360}, {Prop::X, 512}},
                                    .time = 2000,
                                    .iterations = 0});
  }
  rig.run(state);
}

constexpr double kPageWidth = 2048, kPageHeight = 1536;
constexpr int kLayers = 12, kBands = 9;
constexpr int kProps = 200, kPropPictures = 8, kPropRun = 5;
constexpr int kTexts = 40, kParagraphLines = 16;
constexpr int kSkeletons = 2, kParts = 30, kAtlasColumns = 6, kAtlasCell = 80;

void writeHeavyPagePictures(const Pictures& pictures) {
  pictures.write("layer0.png", sky());
  for (int i = 1; i <= kBands; ++i) {
    int top = kWindowHeight * (kBands - i + 1) / (kBands + 3);
    int bottom = std::min(kWindowHeight, top + kWindowHeight * (2 + i % 4) / 10);
    pictures.write("layer" + std::to_string(i) + ".png", band(top, bottom, 255, i));
  }
  for (int i = kBands + 1; i < kLayers; ++i)
    pictures.write("layer" + std::to_string(i) + ".png", band(0, kWindowHeight, 40, i));
  for (int i = 0; i < kPropPictures; ++i)
    pictures.write("prop" + std::to_string(i) + ".png",
                   disc(128, 128, static_cast<std::uint8_t>(i * 30), 80, 200));
  int rows = (kParts + kAtlasColumns - 1) / kAtlasColumns;
  PixelImage atlas(kAtlasColumns * kAtlasCell, rows * kAtlasCell);
  PixelImage part = disc(kAtlasCell - 8, kAtlasCell / 2, 220, 160, 90);
  for (int i = 0; i < kParts; ++i)
    for (int y = 0; y < part.height; ++y)
      for (int x = 0; x < part.width; ++x)
        std::copy_n(part.at(x, y), 4,
                    atlas.at(i % kAtlasColumns * kAtlasCell + 4 + x,
                             i / kAtlasColumns * kAtlasCell + kAtlasCell / 4 + y));
  pictures.write("parts.png", atlas);
}

// Props in the order a stage list gives them: the still scenery first, then what is animated
// above it; or, as the worst case for what the renderer keeps drawn, animated props
// interleaved with the still ones.
enum class PropOrder { SceneryBelow, Interleaved };

void buildHeavyPage(FrameRig& rig, PropOrder order) {
  Display& d = rig.display;
  auto page = d.newGroup(rig.stage.scenes);
  auto backdrop = d.newGroup(page);
  for (int i = 0; i < kLayers; ++i) {
    auto layer =
        d.newImage(backdrop, "layer" + std::to_string(i) + ".png", kPageWidth, kPageHeight);
    layer->x = kPageWidth / 2, layer->y = kPageHeight / 2;
  }

  auto scenery = d.newGroup(page);
  auto actors = order == PropOrder::Interleaved ? scenery : d.newGroup(page);
  for (int i = 0; i < kProps; ++i) {
    bool waits = i % 5 == 0, parked = i % 10 == 1,
         moves = i % 10 == 3 || i % 10 == 7 || i % 10 == 9;
    std::string file = "prop" + std::to_string(i / kPropRun % kPropPictures) + ".png";
    double size = 96 + (i % 6) * 32;
    auto prop = d.newImage(waits || parked || moves ? actors : scenery, file, size, size);
    prop->x = (i * 173) % 2000 + 24;
    prop->y = (i * 97) % 1480 + 28;
    prop->rotation = (i * 13) % 360;
    if (waits) prop->alpha = 0;                       // waits for its entrance
    if (parked) prop->x = i % 20 == 1 ? -300 : 2400;  // parked to slide in
    if (moves) {
      rig.runtime.tweens.to(
          prop, {.to = {{Prop::Rotation, prop->rotation + 360}, {Prop::X, prop->x + 200}},
                 .time = 3000,
                 .iterations = 0});
    }
  }

  // A paragraph of story text in two columns at the top, and labels over the scenery.
  auto texts = d.newGroup(page);
  for (int i = 0; i < kParagraphLines; ++i) {
    auto line = d.newText(texts, {.text = "Line " + std::to_string(i) + " of the story text",
                                  .x = 520.0 + (i % 2) * 1000,
                                  .y = 50.0 + (i / 2) * 60,
                                  .fontSize = 40});
    line->fill = Paint::solid({1, 1, 0.9, 1});
  }
  for (int i = kParagraphLines; i < kTexts; ++i) {
    auto label = d.newText(texts, {.text = "label " + std::to_string(i),
                                   .x = 100.0 + (i * 331) % 1850,
                                   .y = 600.0 + (i * 157) % 900,
                                   .fontSize = 36});
    label->fill = Paint::solid({0.2, 0.1, 0, 1});
  }

  for (int s = 0; s < kSkeletons; ++s) {
    auto skeleton = d.newGroup(page);
    skeleton->x = 600 + s * 800, skeleton->y = 1100;
    for (int i = 0; i < kParts; ++i) {
      auto part = d.newImage(skeleton, "parts.png", kAtlasCell - 8, kAtlasCell / 2);
      part->sourceRect = std::array<int, 4>{i % kAtlasColumns * kAtlasCell + 4,
                                            i / kAtlasColumns * kAtlasCell + kAtlasCell / 4,
                                            kAtlasCell - 8, kAtlasCell / 2};
      rig.runtime.addFrameListener([part, i, s](double now) {
        double phase = now / 400 + i * 0.7 + s;
        part->x = 140 * std::cos(i * 0.21) + 12 * std::sin(phase);
        part->y = -200 + i * 12 + 8 * std::cos(phase);
        part->rotation = i * 12 + 20 * std::sin(phase);
        part->xScale = 1 + 0.1 * std::sin(phase * 1.3);
        part->yScale = 1 - 0.1 * std::sin(phase * 1.3);
      });
    }
  }
}

void BM_HeavyPage(benchmark::State& state, bool openGl, PropOrder order) {
  Pictures pictures(openGl ? "heavy_gl" : "heavy_sw");
  writeHeavyPagePictures(pictures);
  FrameRig rig(pictures, openGl, kPageWidth, kPageHeight);
  if (!rig.usable(state)) return;
  buildHeavyPage(rig, order);
  rig.run(state);
}

// The mist's record: 1500 x 760 content units, its picture at the image set of a 1024-pixel-wide
// screen half that.
constexpr double kMistWidth = 1500, kMistHeight = 760, kMistX = 1300, kMistY = 900;
constexpr int kMistPixelsWide = 750, kMistPixelsHigh = 380;

enum class Mist { Swell, Drift };

void BM_MistPage(benchmark::State& state, bool openGl, Mist mist) {
  Pictures pictures(openGl ? "mist_gl" : "mist_sw");
  pictures.write("sky.png", sky());
  pictures.write("hills.png", band(kWindowHeight / 2, kWindowHeight, 255, 3));
  pictures.write("mist.png", disc(kMistPixelsWide, kMistPixelsHigh, 230, 235, 240));
  FrameRig rig(pictures, openGl, kPageWidth, kPageHeight);
  if (!rig.usable(state)) return;
  Display& d = rig.display;
  for (const char* file : {"sky.png", "hills.png"}) {
    auto layer = d.newImage(rig.stage.scenes, file, kPageWidth, kPageHeight);
    layer->x = kPageWidth / 2, layer->y = kPageHeight / 2;
  }
  auto cloud = d.newImage(rig.stage.scenes, "mist.png", kMistWidth, kMistHeight);
  cloud->x = kMistX, cloud->y = kMistY;
  cloud->effect = kBulgeEffect;
  rig.runtime.addFrameListener([cloud, mist](double now) {
    cloud->effectParams["intensity"] =
        mist == Mist::Swell ? 1 + 0.015 * (1 + std::sin(now / 500)) : 1 + now / 10000;
  });
  rig.run(state);
}

BENCHMARK_CAPTURE(BM_BusyPage, opengl, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BusyPage, software, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_HeavyPage, opengl, true, PropOrder::SceneryBelow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HeavyPage, software, false, PropOrder::SceneryBelow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HeavyPage, opengl_interleaved, true, PropOrder::Interleaved)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_MistPage, opengl_swell, true, Mist::Swell)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_MistPage, software_swell, false, Mist::Swell)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_MistPage, opengl_drift, true, Mist::Drift)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
