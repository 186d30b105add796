// The home page and its menus end to end: the reader opens the panel, changes the language
// and goes to the discover face and back, by taps alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "book/test_pages.hpp"
#include "framework/overlays.hpp"
#include "pages/home/page_cover.hpp"
#include "platform/display/text.hpp"
#include "platform/scene/scene_manager.hpp"

namespace book {
namespace {

// Every line of text drawn under an object.
std::string textUnder(const platform::ObjectPtr& object) {
  std::string out;
  std::function<void(const platform::ObjectPtr&)> visit = [&](const platform::ObjectPtr& o) {
    if (auto* text = dynamic_cast<const platform::Text*>(o.get())) out += text->text() + "\n";
    if (auto* group = dynamic_cast<const platform::Group*>(o.get()))
      for (const auto& child : group->children()) visit(child);
  };
  if (object) visit(object);
  return out;
}

class HomeMenusWalkthrough : public testing::Test {
 protected:
  static platform::PlatformOptions options() {
    auto options = harness::headlessOptions();
    options.assets = std::filesystem::path(BOOK_FIXTURES) / ".." / ".." / "assets";
    return options;
  }

  void SetUp() override {
    testing_pages::addWholeBook(*h.book, journal);  // the home page is the book's own
    h.start();
    settle();
  }
  PageCover* page() const { return dynamic_cast<PageCover*>(h.book->pageMachine.currentModule()); }
  void settle() {
    for (double waited = 0; waited < 8000 && !(page() && page()->settled()); waited += 50)
      h.wait(50);
    ASSERT_TRUE(page() && page()->settled());
  }
  platform::ObjectPtr object(const std::string& name) const {
    auto& registry = h.book->plist.registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
  }
  void openPanel() {
    h.tapObject("_bmBtn");
    h.wait(1000);
    ASSERT_EQ(h.book->bm.panel(), Bm::Panel::Open);
  }
  std::string overlay() const { return h.platform.scenes->overlayName(); }

  harness::BookHarness h{options()};
  std::shared_ptr<testing_pages::Journal> journal = std::make_shared<testing_pages::Journal>();
};

TEST_F(HomeMenusWalkthrough, ChoosingTeReoThroughThePanelShowsTheHomePageInTeReo) {
  EXPECT_NE(textUnder(object("_langTxt")).find("LANGUAGE"), std::string::npos);
  openPanel();
  h.tapObject("lang");
  h.wait(1500);
  ASSERT_EQ(overlay(), overlayPath("lang"));
  h.tap("reo");
  h.wait(2500);
  settle();
  EXPECT_EQ(h.gal().lang, "reo");
  EXPECT_EQ(overlay(), "");
  EXPECT_EQ(h.gal().pageCur, PageId(std::string("cover")));
  EXPECT_TRUE(h.gal().cover);
  EXPECT_NE(textUnder(object("_langTxt")).find("TE REO"), std::string::npos);
  EXPECT_FALSE(h.gal().isPaused);
}

TEST_F(HomeMenusWalkthrough, DiscoverFromThePanelAndBackByTheRibbon) {
  openPanel();
  h.tapObject("discover");
  h.wait(1500);
  settle();
  EXPECT_FALSE(h.gal().cover);
  EXPECT_NE(h.find("gp.discover"), nullptr);
  EXPECT_EQ(h.book->bm.panel(), Bm::Panel::Closed);
  h.wait(1000);
  // The first discover face of a run ends with the instructions; a tap closes them.
  ASSERT_EQ(overlay(), overlayPath("discover"));
  h.tap(h.book->device.screenCenterX, h.book->device.screenCenterY);
  h.wait(1500);
  ASSERT_EQ(overlay(), "");
  h.tapObject("_bmBtn");
  h.wait(1500);
  settle();
  EXPECT_TRUE(h.gal().cover);
  EXPECT_TRUE(object("title"));
  EXPECT_FALSE(h.gal().isPaused);
}

}  // namespace
}  // namespace book
