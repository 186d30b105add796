#include "framework/plist.hpp"

namespace book {

Plist::Plist(platform::Platform&, Gal&, const Device&) {}

void Plist::dispose() {
  for (auto& [name, object] : registry_) {
    if (object) object->removeSelf();
  }
  registry_.clear();
}

}  // namespace book
