/*
 * Holds filter definitions by name, settles the parameters a run will use (defaults, then the
 * object's own values, then rounding to steps) and runs a filter into a fresh image.
 */
#include "platform/render/filters.hpp"

#include <cmath>

namespace platform {

PixelImage FilterDefinition::apply(const PixelImage& in, const FilterParams& params) const {
  FilterOutput out;
  write(in, params, out);
  return std::move(out.pixels);
}

void Filters::add(const std::string& name, FilterDefinition definition) {
  filters_[name] = std::move(definition);
}

const FilterDefinition* Filters::find(const std::string& name) const {
  auto it = filters_.find(name);
  // A definition registered without a write function counts as not found, so a caller never gets
  // one whose empty std::function would throw when called.
  return it == filters_.end() || !it->second.write ? nullptr : &it->second;
}

FilterParams Filters::paramsFor(const std::string& name, const FilterParams& own) const {
  auto it = filters_.find(name);
  FilterParams params = it == filters_.end() ? FilterParams{} : it->second.defaults;
  for (const auto& [key, value] : own) params[key] = value;
  if (it == filters_.end()) return params;
  for (const auto& [key, step] : it->second.steps) {
    auto param = params.find(key);
    // With a step of 0.05, 0.37 gives 7.4 steps, rounds to 7 and becomes 0.35. A step of zero or
    // less leaves the value alone and so never divides by zero.
    if (param != params.end() && step > 0) param->second = std::round(param->second / step) * step;
  }
  return params;
}

std::optional<PixelImage> Filters::apply(const std::string& name, const PixelImage& pixels,
                                         const FilterParams& own) const {
  const FilterDefinition* filter = find(name);
  if (!filter) return std::nullopt;
  return filter->apply(pixels, paramsFor(name, own));
}

}  // namespace platform
