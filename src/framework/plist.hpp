#pragma once

#include <map>
#include <string>

#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "platform/platform.hpp"

namespace book {

using Registry = std::map<std::string, platform::ObjectPtr>;

// The stage-list builder and its object registry. This body keeps the registry only.
class Plist {
 public:
  Plist(platform::Platform& platform, Gal& gal, const Device& device);
  void dispose();
  Registry& registry() { return registry_; }

 private:
  Registry registry_;
};

}  // namespace book
