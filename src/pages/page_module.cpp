/*
 * Keeps factories and finished page modules in two maps under the same paths. load looks among the
 * finished modules first, so replacing or removing a factory does not affect a module already
 * made; clear drops both.
 */
#include "pages/page_module.hpp"

namespace book {

std::string pageModulePath(const std::string& pageId) {
  return "pages.page_" + pageId;
}

void PageRegistry::add(const std::string& path, Factory factory) {
  factories_[path] = std::move(factory);
}

void PageRegistry::clear() {
  factories_.clear();
  loaded_.clear();
}

void PageRegistry::remove(const std::string& path) {
  factories_.erase(path);
}

bool PageRegistry::has(const std::string& path) const {
  return factories_.count(path) > 0;
}

PageModule* PageRegistry::load(const std::string& path) {
  if (auto it = loaded_.find(path); it != loaded_.end()) return it->second.get();
  auto factory = factories_.find(path);
  if (factory == factories_.end()) return nullptr;
  auto& slot = loaded_[path];
  slot = factory->second(services_);
  return slot.get();
}

}  // namespace book
