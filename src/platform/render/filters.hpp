#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/display/pixels.hpp"

namespace platform {

using FilterParams = std::map<std::string, double>;
// A filter is a pure function of the pixels and its parameters.
using FilterFunction = std::function<PixelImage(const PixelImage&, const FilterParams&)>;

struct FilterDefinition {
  FilterParams defaults;
  FilterFunction apply;
};

// Filter effects by name ("filter." + name), applied on the CPU to an object's pixels.
class Filters {
 public:
  void add(const std::string& name, FilterDefinition definition);
  bool has(const std::string& name) const { return filters_.count(name) > 0; }
  // The filter's defaults with the object's own parameters laid over them.
  FilterParams paramsFor(const std::string& name, const FilterParams& own) const;
  // The filtered pixels; nothing when no filter has that name.
  std::optional<PixelImage> apply(const std::string& name, const PixelImage& pixels,
                                  const FilterParams& own) const;

 private:
  std::map<std::string, FilterDefinition> filters_;
};

}  // namespace platform
