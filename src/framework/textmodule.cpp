#include "framework/textmodule.hpp"

namespace book {

void Textmodule::configText(const TextRequest&) {
  textReturn_ = newTextBlock();
}

}  // namespace book
