#include <cstdio>
#include <string>
#include <vector>

#include "book/book.hpp"
#include "book/book_steps.hpp"
#include "platform/platform.hpp"
#include "platform/runner/command_line.hpp"
#include "platform/runner/runner.hpp"
#include "platform/runner/window_loop.hpp"

namespace {

int runHeadless(platform::Runner& runner, const platform::CommandLine& command) {
  if (!command.script) return 0;
  platform::RunResult result = runner.runFile(*command.script);
  if (!result.ok) std::fprintf(stderr, "book: %s\n", result.message.c_str());
  return result.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // --diagnostics keeps the diagnostic output on, which start-up otherwise silences.
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool diagnostics = std::erase(args, "--diagnostics") > 0;
  platform::CommandLine command = platform::parseCommandLine(args);
  if (!command.error.empty()) {
    std::fprintf(stderr, "book: %s\n%s  --diagnostics    keep the diagnostic output on\n",
                 command.error.c_str(), platform::usage().c_str());
    return 2;
  }
  platform::Platform platform(command.options);
  platform::Runner runner(platform);
  book::Book book(platform, {.diagnostics = diagnostics});
  book::addBookSteps(runner, book,
                     [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  book.start();
  return command.options.headless ? runHeadless(runner, command) : platform::runWindowed(platform);
}
