#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "book/test_pages.hpp"
#include "framework/overlays.hpp"
#include "platform/scene/scene_manager.hpp"

namespace book::testing_support {

// The whole book of test pages with the shipped text tables and the book's own overlays.
class MenuOverlayTest : public testing::Test {
 protected:
  static platform::PlatformOptions options(int pixelWidth, int pixelHeight) {
    auto options = harness::headlessOptions();
    options.pixelWidth = pixelWidth;
    options.pixelHeight = pixelHeight;
    options.assets = std::filesystem::path(BOOK_FIXTURES) / ".." / ".." / "assets";
    options.storeAppId = "other.app";
    return options;
  }

  explicit MenuOverlayTest(int pixelWidth = 1024, int pixelHeight = 768)
      : h(options(pixelWidth, pixelHeight)) {
    h.book->pages.clear();
  }

  void start() {
    testing_pages::addWholeBook(*h.book, journal);
    h.start();
  }
  // Shows the overlay as its callers do and lets its entry finish.
  void show(const std::string& name, OverlayParams params = {}, double settle = 700) {
    h.book->overlays.show(overlayPath(name), overlayRequest(name, std::move(params)));
    h.wait(settle);
  }
  std::string overlay() const { return h.platform.scenes->overlayName(); }
  platform::ObjectPtr object(const std::string& name) {
    auto& registry = h.book->plist.registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
  }

  harness::BookHarness h;
  std::shared_ptr<testing_pages::Journal> journal = std::make_shared<testing_pages::Journal>();
};

}  // namespace book::testing_support
