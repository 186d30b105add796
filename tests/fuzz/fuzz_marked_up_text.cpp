// Marked-up text files: laid out as a page lays out its text, part 1 and the whole file.
#include "framework/device.hpp"
#include "framework/textmultiline.hpp"
#include "fuzz_files.hpp"
#include "platform/display/display.hpp"
#include "platform/runtime/content_root.hpp"
#include "platform/runtime/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeInput("text/fuzz.txt", data, size);
  platform::Log log;
  log.setSilenced(true);
  platform::ContentRoot content{fuzz::contentFolder()};
  platform::Display display(log, content);
  book::Device device;
  book::Textmultiline text(display, log, device, [](const platform::ObjectPtr&) {});
  auto group = display.newGroup();
  text.configText({.pageGroup = group, .textFile = "fuzz"});
  text.configText({.pageGroup = group, .textFile = "fuzz", .part = 1});
  return 0;
}
