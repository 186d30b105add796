#pragma once

#include <map>
#include <optional>
#include <string>

namespace book {

struct TextImgSize {
  double w = 0;
  double h = 0;
};

// The sizes at which the texts that ship as pictures are drawn, keyed by image name, "_"
// and language code.
class Textimg {
 public:
  std::optional<TextImgSize> find(const std::string& key) const;

 private:
  std::map<std::string, TextImgSize> sizes_{
      {"title_eng", {493, 1130}}, {"title_reo", {486, 1130}}, {"p1t1_eng", {1131, 228}},
      {"p1t1_reo", {1144, 186}},  {"theend_eng", {809, 264}}, {"theend_reo", {1015, 306}},
  };
};

}  // namespace book
