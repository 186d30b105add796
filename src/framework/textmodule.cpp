#include "framework/textmodule.hpp"

namespace book {

void Textmodule::configText(const TextRequest&) {
  textReturn_ = std::make_shared<platform::Group>();
  textReturn_->name = "textGroup";
}

}  // namespace book
