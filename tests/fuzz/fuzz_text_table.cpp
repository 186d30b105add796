// Text tables: read from the content folder, then every entry loaded.
#include "fuzz_files.hpp"
#include "lang/text_table.hpp"
#include "platform/runtime/content_root.hpp"
#include "platform/runtime/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeInput("lang/texteng.json", data, size);
  platform::Log log;
  log.setSilenced(true);
  platform::ContentRoot content{fuzz::contentFolder()};
  book::TextTable table(content, log, "eng");
  for (const auto& key : table.keys()) table.load(key);
  return 0;
}
