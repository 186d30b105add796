#include "framework/textmultiline.hpp"

namespace book {

void Textmultiline::configText(const TextRequest&) {
  textReturn_ = std::make_shared<platform::Group>();
  textReturn_->name = "textGroup";
}

}  // namespace book
