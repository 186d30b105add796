#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/display/pixels.hpp"

namespace platform {

using FilterParams = std::map<std::string, double>;

// What a filter writes: its output pixels and, when it knows them from its own geometry, the
// part outside which every pixel is clear, and so is every smoothed sample taken outside it.
// The same output is handed to the filter each time it runs for one object, so that its
// buffer is made once: the filter overwrites every pixel of it.
struct FilterOutput {
  PixelImage pixels;
  std::optional<SDL_Rect> shown;
};

// A filter is a pure function of the pixels and its parameters.
using FilterFunction =
    std::function<void(const PixelImage& in, const FilterParams& params, FilterOutput& out)>;

struct FilterDefinition {
  FilterParams defaults;
  FilterFunction write;
  // Parameters rounded to a multiple of their step before the filter sees them, where a finer
  // change would not show.
  FilterParams steps;
  // Textures of differing parameters kept for one object: more than one where an object goes
  // back and forth over a few values.
  std::size_t texturesKept = 1;

  // The filter's output as an image of its own.
  PixelImage apply(const PixelImage& in, const FilterParams& params) const;
};

// Filter effects by name ("filter." + name), applied on the CPU to an object's pixels.
class Filters {
 public:
  void add(const std::string& name, FilterDefinition definition);
  bool has(const std::string& name) const { return filters_.count(name) > 0; }
  const FilterDefinition* find(const std::string& name) const;
  // The filter's defaults with the object's own parameters laid over them, rounded to the
  // filter's steps.
  FilterParams paramsFor(const std::string& name, const FilterParams& own) const;
  // The filtered pixels; nothing when no filter has that name.
  std::optional<PixelImage> apply(const std::string& name, const PixelImage& pixels,
                                  const FilterParams& own) const;

 private:
  std::map<std::string, FilterDefinition> filters_;
};

}  // namespace platform
