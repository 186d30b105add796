#pragma once

#include <optional>

#include "platform/display/object.hpp"

namespace book {

// Moves the anchor point of an object or a group without moving it on screen.
class Anchorgroups {
 public:
  // Re-anchors the target at (ax, ay), 0.5 each by default. A group whose children are not
  // anchored yet is first centred on its content.
  void create(const platform::ObjectPtr& target, std::optional<double> ax = std::nullopt,
              std::optional<double> ay = std::nullopt);
};

}  // namespace book
