#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/runtime/content_root.hpp"
#include "platform/runtime/log.hpp"

namespace book {

struct TextImgSize {
  double w = 0;
  double h = 0;
};

// The sizes at which the texts that ship as pictures are drawn, keyed by image name, "_"
// and language code; read from "lang/textimg.json" on first use. A missing or malformed
// file, or a malformed entry, is reported once and leaves those sizes out.
class Textimg {
 public:
  Textimg(const platform::ContentRoot& content, platform::Log& log)
      : content_(content), log_(log) {}
  std::optional<TextImgSize> find(const std::string& key);

 private:
  const platform::ContentRoot& content_;
  platform::Log& log_;
  std::optional<std::map<std::string, TextImgSize>> sizes_;
  void read();
};

}  // namespace book
