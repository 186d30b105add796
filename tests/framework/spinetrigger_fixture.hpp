#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/spinetrigger.hpp"

namespace book::testing_support {

inline const std::string kSkeletonFixtures = BOOK_FIXTURES "/skeleton";
inline const std::string kBookAssets = BOOK_FIXTURES "/../../assets";

// A skeleton module over a content root, on the virtual clock, with no renderer.
class SpinetriggerFixture : public ::testing::Test {
 protected:
  explicit SpinetriggerFixture(const std::string& root = kSkeletonFixtures) : content(root) {
    log.setSilenced(true);
    log.startCapture();
  }

  platform::Log log;
  platform::ContentRoot content;
  platform::Runtime runtime;
  platform::Display display{log, content};
  Gal gal{runtime};
  Device device;
  Spinetrigger spinetrigger{display, runtime, log, gal, device};
  platform::GroupPtr layer = std::make_shared<platform::Group>();
  std::map<std::string, platform::ObjectPtr> registry;

  // Builds the record into a holder registered under its name, as the stage-list builder does.
  std::shared_ptr<SkeletonObject> make(const StageRecord& record) {
    auto holder = std::make_shared<platform::Group>();
    registry[*record.name] = holder;
    auto object = spinetrigger.create(record, layer, holder);
    fields(*holder).spine = object;
    return object;
  }

  void wait(double seconds) { runtime.advance(seconds * 1000); }

  // The images the skeleton shows, by path.
  static std::map<std::string, std::shared_ptr<platform::Image>> images(
      const SkeletonObject& object) {
    std::map<std::string, std::shared_ptr<platform::Image>> found;
    for (const auto& child : object.skeleton->group()->children())
      if (auto image = std::dynamic_pointer_cast<platform::Image>(child); image && image->isVisible)
        found[image->path] = image;
    return found;
  }
};

}  // namespace book::testing_support
