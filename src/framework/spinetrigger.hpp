#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/stage_record.hpp"
#include "platform/display/object.hpp"

namespace book {

// A skeleton built from a skeleton record, living in its holder.
struct SkeletonObject {
  std::string name;
  bool animationIsPlaying = false;
};

// Turns skeleton records into skeleton objects and stops them at the page teardown.
class Spinetrigger {
 public:
  // Names, places, scales and turns the holder and puts it into the layer.
  std::shared_ptr<SkeletonObject> create(const StageRecord& record, const platform::GroupPtr& layer,
                                         const platform::GroupPtr& holder);
  // Stops every skeleton carried by an entry of the registry.
  void dispose(const std::map<std::string, platform::ObjectPtr>& registry);
};

}  // namespace book
