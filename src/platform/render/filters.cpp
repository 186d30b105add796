#include "platform/render/filters.hpp"

namespace platform {

void Filters::add(const std::string& name, FilterDefinition definition) {
  filters_[name] = std::move(definition);
}

FilterParams Filters::paramsFor(const std::string& name, const FilterParams& own) const {
  auto it = filters_.find(name);
  FilterParams params = it == filters_.end() ? FilterParams{} : it->second.defaults;
  for (const auto& [key, value] : own) params[key] = value;
  return params;
}

std::optional<PixelImage> Filters::apply(const std::string& name, const PixelImage& pixels,
                                         const FilterParams& own) const {
  auto it = filters_.find(name);
  if (it == filters_.end() || !it->second.apply) return std::nullopt;
  return it->second.apply(pixels, paramsFor(name, own));
}

}  // namespace platform
