#include "framework/textmultiline.hpp"

namespace book {

void Textmultiline::configText(const TextRequest&) {
  textReturn_ = newTextBlock();
}

}  // namespace book
