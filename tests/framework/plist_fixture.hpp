/*
 * Gives builder tests a complete set of platform parts, a Plist over them and a short way to build
 * a list. The parts are declared in the order they need one another, from the log and content up
 * to the Plist and the page group, and that order must be kept. Layers and registry entries last
 * from one build to the next within a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/plist.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/touch.hpp"

namespace book::testing_support {

// The platform pieces a builder needs, over the book's shipped content (its text tables and
// text-image sizes; no images).
class PlistFixture : public ::testing::Test {
 protected:
  // The height is fixed at three quarters of the width, so 1024 gives 768, while the content size
  // stays 2048 by 1536.
  static Device deviceWith(double pixelWidth, std::optional<std::string> imageSuffix) {
    Device device;
    device.pixelWidth = pixelWidth;
    device.pixelHeight = pixelWidth * 0.75;
    device.screenWidth = 2048;
    device.screenHeight = 1536;
    device.imageSuffix = std::move(imageSuffix);
    return device;
  }

  platform::Log log;
  platform::ContentRoot content{BOOK_FIXTURES "/../../assets"};
  platform::Runtime runtime;
  platform::Display display{log, content};
  platform::Stage stage{2048, 1536};
  platform::TouchDispatcher touches{stage.root};
  Gal gal{runtime};
  Device device = deviceWith(1024, "");
  Plist plist{display, runtime, log, gal, device};
  GroupTable groups;
  platform::GroupPtr page = display.newGroup(stage.scenes);

  void SetUp() override { log.startCapture(); }

  // Returns the builder's own registry, not a copy, and lets a StageListError through to the test.
  Registry& build(const StageList& list, std::optional<std::string> imgMode = std::nullopt) {
    return plist.createObj({.list = list, .group = groups, .pageGroup = page, .imgMode = imgMode});
  }
};

}  // namespace book::testing_support
