// Time per frame of the real book, headless on the off-screen OpenGL renderer, at moments a
// script walks it to: page 1's second part standing idle, a page curl turn, and the
// navigation panel standing open over page 1. Every frame is waited for, as in frame_bench.
// Then the book as a script runs it, headless, drawing only what it captures: its memory over
// many turns, and a scripted read from the cover through page 1 to the turn onto page 2.
// Each case reports the update (events, timers, tweens, frame listeners), the draw and the
// whole frame, per frame and at the median, and the slowest frame.
//
// Beside the idle page, a bare SDL2 renderer of its own, with nothing of the book's, draws
// the same frame as the floor of this stack: the quads of the draws the book drew one by one
// (the moving ones) over their boxes, with textures of the same sizes and the same blends,
// and one full-screen copy per still run. `floor_ms` is its time per frame, `vs_floor` the
// book's draw over it.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "book/book.hpp"
#include "framework/scenetran.hpp"
#include "platform/platform.hpp"
#include "platform/render/pixel_io.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runner/command_line.hpp"
#include "platform/runner/runner.hpp"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr int kSettlingFrames = 10;
constexpr int kFloorFrames = 60;

// From the cover to page 1's second part, after its zoom has come to rest.
constexpr const char* kToPage1Idle = "wait 9000\ntap start\nwait 14000\n";
// The navigation panel opened over page 1 and come to rest.
constexpr const char* kPanelOpen = "tap _bmBtn\nwait 2000\n";
// A reader on the cover, then on page 1 counting its twelve birds and going on to page 2.
constexpr const char* kReadPage1 =
    "wait 12000\ntap start\nwait 12000\n"
    "tap zekoBtn1\nwait 100\ntap zekoBtn2\nwait 100\ntap zekoBtn3\nwait 100\n"
    "tap zekoBtn4\nwait 100\ntap zekoBtn5\nwait 100\ntap zekoBtn6\nwait 100\n"
    "tap zekoBtn7\nwait 100\ntap zekoBtn8\nwait 100\ntap zekoBtn9\nwait 100\n"
    "tap zekoBtn10\nwait 100\ntap zekoBtn11\nwait 100\ntap zekoBtn12\nwait 6000\n"
    "tap touchPlay2\nwait 6000\n";

using GlFinish = void (*)();

GlFinish frameFinisher(const Renderer& renderer) {
  if (renderer.backendName() != "opengl") return nullptr;
  return reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The book on a headless platform drawing every frame, each frame's update and draw timed.
struct BookRig {
  explicit BookRig(int width, int height)
      : platform(optionsFor(width, height)), runner(platform), book(platform) {
    finish = platform.renderer ? frameFinisher(*platform.renderer) : nullptr;
    book.start();
  }

  static PlatformOptions optionsFor(int width, int height) {
    PlatformOptions options;
    options.pixelWidth = width;
    options.pixelHeight = height;
    options.assets = defaultContentFolder(BOOK_SOURCE_DIR);
    return options;
  }

  bool usable(benchmark::State& state) {
    if (finish) return true;
    state.SkipWithError("renderer unavailable");
    return false;
  }

  bool walk(benchmark::State& state, const std::string& script) {
    RunResult result = runner.run(script);
    if (result.ok) return true;
    state.SkipWithError(result.message.c_str());
    return false;
  }

  // Draws from now on every frame, as a window does.
  void drawEveryFrame() {
    platform.runtime.setRenderStep([this] {
      auto start = Clock::now();
      platform.renderer->render();
      finish();
      lastDraw = Clock::now() - start;
    });
    for (int i = 0; i < kSettlingFrames; ++i) platform.runtime.frame();
  }

  // One frame, timed.
  void frame() {
    lastDraw = {};
    auto start = Clock::now();
    platform.runtime.frame();
    double whole = Ms(Clock::now() - start).count();
    double draw = Ms(lastDraw).count();
    frames.push_back(whole);
    draws.push_back(draw);
    updates.push_back(whole - draw);
  }

  void report(benchmark::State& state) const {
    auto perFrame = [&](const std::vector<double>& values) {
      double sum = 0;
      for (double v : values) sum += v;
      return values.empty() ? 0 : sum / static_cast<double>(values.size());
    };
    state.counters["update_ms"] = perFrame(updates);
    state.counters["draw_ms"] = perFrame(draws);
    state.counters["frame_ms"] = perFrame(frames);
    state.counters["median_draw_ms"] = median(draws);
    state.counters["median_frame_ms"] = median(frames);
    state.counters["worst_ms"] =
        frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    state.counters["frames"] = static_cast<double>(frames.size());
  }

  Platform platform;
  Runner runner;
  book::Book book;
  GlFinish finish = nullptr;
  Clock::duration lastDraw{};
  std::vector<double> frames, draws, updates;
};

// A bare SDL2 renderer on an off-screen window of its own drawing one recorded frame plan.
class BareFloor {
 public:
  BareFloor(int width, int height) {
    window_ = SDL_CreateWindow("floor", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) return;
    finish_ = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
    target_ = newTarget(renderer_, width, height);
    PixelImage screen(width, height);
    for (std::size_t i = 0; i < screen.rgba.size(); i += 4)
      screen.rgba[i] = 90, screen.rgba[i + 1] = 120, screen.rgba[i + 2] = 60,
      screen.rgba[i + 3] = 160;
    screen_ = upload(renderer_, screen, true);
    SDL_SetTextureBlendMode(screen_.get(), SDL_BLENDMODE_BLEND);
  }
  ~BareFloor() {
    textures_.clear();
    target_ = {};
    screen_ = {};
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }
  BareFloor(const BareFloor&) = delete;
  BareFloor& operator=(const BareFloor&) = delete;

  bool ok() const { return renderer_ && finish_ && target_.handle && screen_.handle; }

  // Milliseconds a frame of the plan takes, over a number of frames.
  double frameMs(const FramePlan& plan) {
    for (const DrawList::Draw& draw : plan.moving) textureFor(draw);
    auto start = Clock::now();
    for (int i = 0; i < kFloorFrames; ++i) {
      SDL_SetRenderTarget(renderer_, target_.get());
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      for (int run = 0; run < plan.stillRuns; ++run)
        SDL_RenderCopy(renderer_, screen_.get(), nullptr, nullptr);
      for (const DrawList::Draw& draw : plan.moving) quad(draw);
      SDL_SetRenderTarget(renderer_, nullptr);
      finish_();
    }
    return Ms(Clock::now() - start).count() / kFloorFrames;
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  GlFinish finish_ = nullptr;
  Texture target_, screen_;
  std::map<std::pair<int, int>, Texture> textures_;

  // A half-clear texture of the draw's texture's size; null for a draw of colour alone.
  SDL_Texture* textureFor(const DrawList::Draw& draw) {
    if (!draw.texture) return nullptr;
    int w = 0, h = 0;
    SDL_QueryTexture(draw.texture, nullptr, nullptr, &w, &h);
    auto [it, made] = textures_.try_emplace({w, h});
    if (made) {
      PixelImage pixels(w, h);
      for (std::size_t i = 0; i < pixels.rgba.size(); i += 4)
        pixels.rgba[i] = 200, pixels.rgba[i + 1] = 180, pixels.rgba[i + 3] = (i / 4) % 2 ? 255 : 0;
      it->second = upload(renderer_, pixels, false);
    }
    return it->second.get();
  }

  void quad(const DrawList::Draw& draw) {
    SDL_Texture* texture = textureFor(draw);
    const PixelBox& b = draw.covers;
    SDL_Color c{255, 255, 255, 200};
    SDL_Vertex v[4] = {{{b.x0, b.y0}, c, {0, 0}},
                       {{b.x0, b.y1}, c, {0, 1}},
                       {{b.x1, b.y1}, c, {1, 1}},
                       {{b.x1, b.y0}, c, {1, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (texture)
      SDL_SetTextureBlendMode(texture, draw.blend);
    else
      SDL_SetRenderDrawBlendMode(renderer_, draw.blend);
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
  }
};

void BM_Page1Idle(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  BookRig rig(width, height);
  if (!rig.usable(state) || !rig.walk(state, kToPage1Idle)) return;
  rig.drawEveryFrame();
  for (auto _ : state) rig.frame();
  rig.report(state);

  FramePlan plan = rig.platform.renderer->lastPlan();
  state.counters["draws"] = plan.draws;
  state.counters["moving"] = static_cast<double>(plan.moving.size());
  state.counters["still_runs"] = plan.stillRuns;
  state.counters["kept_runs"] = plan.keptRuns;
  BareFloor floor(width, height);
  if (!floor.ok()) return;
  double floorMs = floor.frameMs(plan);
  state.counters["floor_ms"] = floorMs;
  state.counters["vs_floor"] = floorMs > 0 ? median(rig.draws) / floorMs : 0;
}

// Each iteration is one curl turn to the next page, every frame of it timed.
void BM_CurlTurn(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  BookRig rig(width, height);
  if (!rig.usable(state) || !rig.walk(state, kToPage1Idle)) return;
  rig.drawEveryFrame();
  book::Book& book = rig.book;
  for (auto _ : state) {
    book.pageMachine.tran(book::TurnFlag::Curl);
    book.pageMachine.changePage();
    rig.frame();
    while (book.scenetran.running() != book::Scenetran::Effect::None) rig.frame();
    state.PauseTiming();
    // The new page comes in before the next turn leaves it.
    for (int i = 0; i < 60; ++i) rig.platform.runtime.frame();
    state.ResumeTiming();
  }
  rig.report(state);
}

void BM_PanelOpen(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  BookRig rig(width, height);
  if (!rig.usable(state) || !rig.walk(state, std::string(kToPage1Idle) + kPanelOpen)) return;
  rig.drawEveryFrame();
  for (auto _ : state) rig.frame();
  rig.report(state);
}

// Each iteration starts the book afresh and reads page 1. `times_real` is the virtual time
// read over the wall time taken, from start-up (`boot_ms`: the platform and the book made
// and started) and without it.
void BM_ScriptedRead(benchmark::State& state) {
  double boot = 0, read = 0, virtualMs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    Platform platform(BookRig::optionsFor(1024, 768));
    Runner runner(platform);
    book::Book book(platform);
    book.start();
    auto started = Clock::now();
    const double from = platform.runtime.now();
    RunResult result = runner.run(kReadPage1);
    auto done = Clock::now();
    if (!result.ok) {
      state.SkipWithError(result.message.c_str());
      return;
    }
    if (book.stateLine().find("page=2 ") == std::string::npos) {
      state.SkipWithError(("the read ended elsewhere: " + book.stateLine()).c_str());
      return;
    }
    boot += Ms(started - start).count();
    read += Ms(done - started).count();
    virtualMs += platform.runtime.now() - from;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["boot_ms"] = boot / runs;
  state.counters["read_ms"] = read / runs;
  state.counters["virtual_s"] = virtualMs / runs / 1000;
  state.counters["times_real"] = read > 0 ? virtualMs / read : 0;
  state.counters["times_real_from_start"] = virtualMs / (boot + read);
}

// Resident memory of the process, in MB.
double residentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

// The book run headless as a script runs it, turning from the home page to page 1 and back
// again and again, each turn a curl with its capture. Reports the resident memory after 10
// and after 100 round trips, and how much it grew between them.
void BM_TurnMemory(benchmark::State& state) {
  Platform platform(BookRig::optionsFor(1024, 768));
  book::Book book(platform);
  book.start();
  auto settle = [&] {
    for (int i = 0; i < 120; ++i) platform.runtime.frame();
  };
  settle();
  double after10 = 0, after100 = 0;
  for (auto _ : state) {
    for (int trip = 1; trip <= 100; ++trip) {
      book.pageMachine.tran(book::TurnFlag::Curl);
      book.pageMachine.changePage(book::PageId{1});
      settle();
      book.pageMachine.tran(book::TurnFlag::Curl);
      book.pageMachine.changePage(book::PageId{std::string("cover")});
      settle();
      if (trip == 10) after10 = residentMb();
    }
    after100 = residentMb();
  }
  state.counters["rss_10_mb"] = after10;
  state.counters["rss_100_mb"] = after100;
  state.counters["growth_pct"] = after10 > 0 ? 100 * (after100 - after10) / after10 : 0;
}

// First, while the process holds nothing of the other cases.
BENCHMARK(BM_TurnMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Page1Idle)
    ->Args({1024, 768})
    ->Args({2048, 1536})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CurlTurn)
    ->Args({1024, 768})
    ->Args({2048, 1536})
    ->ArgNames({"w", "h"})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PanelOpen)
    ->Args({1024, 768})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ScriptedRead)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
