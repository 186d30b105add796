#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "book/test_pages.hpp"
#include "framework/object_fields.hpp"
#include "harness/book_harness.hpp"

namespace book::testing_support {

using testing_pages::addPage;
using testing_pages::addWholeBook;
using testing_pages::Journal;
using testing_pages::PageBehaviour;

inline PageId word(const char* text) {
  return PageId(std::string(text));
}

// A page that sends "bookMark" with its own request from its create, as the home page and
// story page 1 do.
inline PageBehaviour sendsBookmark(BookmarkParams params, PageBehaviour behaviour = {}) {
  behaviour.showBM = false;
  auto own = behaviour.onCreate;
  behaviour.onCreate = [params, own](Book& b, const CreateArgs& args) {
    if (own) own(b, args);
    b.platform.runtime.events.dispatch({.name = "bookMark", .payload = params});
  };
  return behaviour;
}

// The home page's own request.
inline const BookmarkParams kHomeRequest{.tAlpha = 0, .showBM = 0, .showVol = 0};

// A headless screen of that size and device model.
inline platform::PlatformOptions screenOptions(int pixelWidth, int pixelHeight, const char* model) {
  auto options = harness::headlessOptions();
  options.pixelWidth = pixelWidth;
  options.pixelHeight = pixelHeight;
  options.model = model;
  return options;
}

// A book of test pages whose HUD is driven through taps on its objects.
class HudTest : public testing::Test {
 protected:
  std::unique_ptr<harness::BookHarness> harnessPtr;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();

  harness::BookHarness& h() { return *harnessPtr; }
  Bm& bm() { return h().book->bm; }
  Gal& gal() { return h().gal(); }
  PageControl& control() { return h().control(); }
  const HudGeometry& geometry() { return bm().geometry(); }

  // Boots the book; `pages` may add the test's own pages before the rest of the book.
  void boot(const std::function<void(Book&)>& pages = {},
            const platform::PlatformOptions& options = harness::headlessOptions()) {
    harnessPtr = std::make_unique<harness::BookHarness>(options);
    h().book->pages.clear();
    if (pages) pages(*h().book);
    addPage(*h().book, "cover", journal, sendsBookmark(kHomeRequest));
    addWholeBook(*h().book, journal);
    h().start();
  }
  void go(const PageArg& page) {
    control().changePage(page);
    h().wait(1000);
  }
  platform::ObjectPtr object(const std::string& name) {
    auto& registry = h().book->plist.registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
  }
  platform::GroupPtr hudGroup(const std::string& key) { return bm().groups().at(key); }
  platform::GroupPtr pageGroup() { return bm().current()->pageGroup; }
  bool listening(const std::string& name) { return fields(*object(name)).event == true; }
  // A ribbon tap that opens the panel: the bounce, then the slide.
  void openPanel() {
    h().tapObject("_bmBtn");
    h().wait(800);
    ASSERT_EQ(bm().panel(), Bm::Panel::Open);
  }
  // Counts the global events of a name from now on.
  std::shared_ptr<int> count(const std::string& event) {
    auto counter = std::make_shared<int>(0);
    h().platform.runtime.events.addListener(event,
                                            [counter](const platform::Event&) { ++*counter; });
    return counter;
  }
};

}  // namespace book::testing_support
