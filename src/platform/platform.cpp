#include "platform/platform.hpp"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "platform/audio/audio.hpp"
#include "platform/audio/sdl_audio.hpp"
#include "platform/audio/simulated_audio.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/system/desktop_system.hpp"
#include "platform/system/scripted_system.hpp"

namespace platform {

namespace {

// A seed that differs from launch to launch on the real clock, so that what is drawn at
// random (the parental gate's digits) never repeats across launches; 0 on the virtual clock.
std::uint64_t freshSeed(const Runtime& runtime) {
  if (runtime.clockKind() != ClockKind::Real) return 0;
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

// The book reserves channels 1 to 10; every sound of the global list (47) and of the largest
// page list (22) may each name a channel of its own above them: 79, with room to spare.
constexpr int kChannelCount = 128;

int longSide(const PlatformOptions& options) {
  return std::max(options.pixelWidth, options.pixelHeight);
}

int shortSide(const PlatformOptions& options) {
  return std::min(options.pixelWidth, options.pixelHeight);
}

DeviceInfo deviceInfo(const PlatformOptions& options) {
  DeviceInfo info;
  info.model = options.model;
  info.platformName = options.platformName;
  info.pixelWidth = longSide(options);
  info.pixelHeight = shortSide(options);
  info.density = options.density;
  return info;
}

// The user's data folder for the book ($XDG_DATA_HOME, else ~/.local/share), made on first save.
std::filesystem::path userDataFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    return std::filesystem::path(data) / "picturebook";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/picturebook";
  return std::filesystem::temp_directory_path() / "picturebook";
}

}  // namespace

Platform::Platform(const PlatformOptions& platformOptions)
    : options(platformOptions),
      screen(screenFor(options.screen, options.pixelWidth, options.pixelHeight)),
      content(options.assets),
      runtime(options.headless ? ClockKind::Virtual : ClockKind::Real, &log),
      display(log, content),
      stage(screen.contentWidth, screen.contentHeight),
      touches(stage.root, runtime.faults),
      seed(options.seed.value_or(freshSeed(runtime))),
      documents(options.documents.empty() ? userDataFolder() : options.documents) {
  if (options.captureLog) log.startCapture();
  display.setImageSuffix(screen.imageSuffix.value_or(""));
  runtime.seedRun(seed);
  runtime.addFrameListener([this](double now) { display.sprites().update(now); });

  if (options.render) {
    RendererOptions rendering;
    rendering.window = !options.headless;
    rendering.pixelWidth = longSide(options);
    rendering.pixelHeight = shortSide(options);
    renderer = std::make_unique<Renderer>(log, display, stage, rendering, runtime);
    // Headless runs draw only when a screenshot asks for it.
    if (!options.headless) runtime.setRenderStep([this] { renderer->render(); });
  }
  scenes = std::make_unique<SceneManager>(runtime, display, stage, log);
  if (!options.headless) audio = SdlAudio::open(runtime, log, content, kChannelCount);
  // Headless, or without a sound device: silent sounds that still end on time.
  if (!audio) audio = std::make_unique<SimulatedAudio>(runtime, log, content, kChannelCount);
  if (options.headless)
    system = std::make_unique<ScriptedSystem>(runtime, deviceInfo(options));
  else
    system = std::make_unique<DesktopSystem>(runtime, log, deviceInfo(options));
}

void Platform::releaseProgram() {
  runtime.releaseCallbacks();
  for (const GroupPtr& layer : {stage.scenes, stage.overlay, stage.top})
    while (layer->numChildren() > 0) layer->children().back()->removeSelf();
  runtime.releaseCallbacks();
}

Platform::~Platform() {
  releaseProgram();
  scenes.reset();
  system.reset();
  audio.reset();
  renderer.reset();
}

}  // namespace platform
