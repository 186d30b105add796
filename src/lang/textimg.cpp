#include "lang/textimg.hpp"

namespace book {

std::optional<TextImgSize> Textimg::find(const std::string& key) const {
  auto it = sizes_.find(key);
  if (it == sizes_.end()) return std::nullopt;
  return it->second;
}

}  // namespace book
