#include <SDL2/SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "book/book.hpp"
#include "book/book_steps.hpp"
#include "platform/platform.hpp"
#include "platform/runner/command_line.hpp"
#include "platform/runner/runner.hpp"
#include "platform/runner/stop_signals.hpp"
#include "platform/runner/window_loop.hpp"

namespace {

// Report lines go out at once: whoever reads them may be waiting for the next one.
void writeLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

#if defined(__SANITIZE_ADDRESS__)
// The graphics drivers keep allocations of their own that the leak checker reports once
// SDL has unloaded them, with no name to tell them from ours. A hidden OpenGL window held
// to the end keeps them loaded, so that their memory stays reachable and what they do leak
// is named and matched by scripts/graphics_drivers.supp.
void keepGraphicsDriversLoaded() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  SDL_Window* window =
      SDL_CreateWindow("drivers", 0, 0, 8, 8, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window) SDL_GL_CreateContext(window);
}
#endif

int runHeadless(platform::Runner& runner, const platform::CommandLine& command) {
  if (!command.script) return 0;
  platform::RunResult result = runner.runFile(*command.script);
  if (!result.ok) {
    std::fprintf(stderr, "book: %s\n", result.message.c_str());
    return 1;
  }
  if (!result.message.empty()) writeLine("book: " + result.message);
  return 0;
}

int run(const platform::CommandLine& command) {
  platform::Platform platform(command.options);
#if defined(__SANITIZE_ADDRESS__)
  // After the renderer, which picks the video driver.
  keepGraphicsDriversLoaded();
#endif
  platform::Runner runner(platform);
  book::Book book(platform, {.diagnostics = command.diagnostics});
  book::addBookSteps(runner, book, writeLine);
  book.start();
  return command.options.headless ? runHeadless(runner, command) : platform::runWindowed(platform);
}

}  // namespace

int main(int argc, char** argv) {
  platform::PlatformOptions defaults;
  defaults.assets = platform::defaultContentFolder(BOOK_SOURCE_DIR);
  platform::CommandLine command = platform::parseCommandLine({argv + 1, argv + argc}, defaults);
  if (command.help) {
    std::fputs(platform::usage().c_str(), stdout);
    return 0;
  }
  if (!command.error.empty()) {
    std::fprintf(stderr, "book: %s\n%s", command.error.c_str(), platform::usage().c_str());
    return 2;
  }
  if (!command.options.headless && !platform::displayAvailable()) {
    std::fputs(
        "book: no display to open a window on (DISPLAY is not set): run it with "
        "--headless, or with scripts/run.sh\n",
        stderr);
    return 1;
  }
  platform::StopSignals stopSignals;
  int status = run(command);
  // Stopped by a signal: end by it, as the sender expects.
  stopSignals.endByCaughtSignal();
  if (int signal = platform::StopSignals::caught()) return 128 + signal;
  return status;
}
