// The field guide walked as a reader walks it: from the discover face, through its seven
// entries, back by the ribbon to the discover face, which celebrates the task once.
#include <gtest/gtest.h>

#include <cmath>

#include "harness/row_names.hpp"
#include "pages/activities/discover_walk.hpp"
#include "pages/activities/page_fguide.hpp"
#include "pages/home/page_cover.hpp"
#include "pages/page_rig.hpp"
#include "platform/display/image.hpp"
#include "platform/scene/scene_manager.hpp"

namespace {

using book::PageId;

struct FguideWalkRow {
  std::string name;
  bool narration;
};

const FguideWalkRow kFguideWalkRows[] = {{"narration on", true}, {"narration off", false}};

class FguideWalkTest : public testing::TestWithParam<FguideWalkRow> {
 protected:
  harness::BookHarness h{pages_test::optionsFor(pages_test::kBookAssets)};

  book::PageCover* home() const {
    return dynamic_cast<book::PageCover*>(h.book->pageMachine.currentModule());
  }
  book::PageFguide* guide() const {
    return dynamic_cast<book::PageFguide*>(h.book->pageMachine.currentModule());
  }
  bool homeSettled() {
    return pages_test::waitFor(
        h, [this] { return home() && home()->settled(); }, 10000);
  }
  platform::ObjectPtr object(const std::string& name) const {
    auto& registry = h.book->plist.registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
  }
  std::string overlay() const { return h.platform.scenes->overlayName(); }
  std::vector<double> plays(const std::string& sound) const {
    std::vector<double> at;
    for (const auto& record : h.mixer())
      if (record.what == "play" && record.sound.find(sound) != std::string::npos)
        at.push_back(record.time);
    return at;
  }
  // From the discover face by its box; back once the timeline has faded in.
  void openGuide() {
    h.tap("btn_fguide");
    ASSERT_TRUE(pages_test::waitFor(
        h, [this] { return guide() && object("pointer1") && h.book->bm.current(); }, 4000))
        << h.state();
    h.wait(1100);
  }
  // Drags the timeline until the entry's frame stands near the screen's centre, then opens
  // the entry and closes it by the panel's back area.
  void openAndClose(int i) {
    const std::string frame = "frame" + std::to_string(i);
    const double centre = h.book->device.screenCenterX;
    const double off = object(frame)->contentBounds().centerX() - centre;
    if (std::abs(off) > centre / 2) {
      h.drag(centre + 400, 830, centre + 400 - off, 830, 1000);
      h.wait(1500);
    }
    h.tapObject(frame);
    h.wait(1800);
    ASSERT_EQ(overlay(), book::overlayPath("slide2")) << "entry " << i;
    h.tapObject("navBack");
    h.wait(700);
    ASSERT_EQ(overlay(), "") << "entry " << i;
  }
  // The ribbon, and the discover face settled after the dissolve.
  void ribbonHome() {
    h.tapObject("_bmBtn");
    ASSERT_TRUE(homeSettled()) << h.state();
  }
};

TEST_P(FguideWalkTest, SevenEntriesCompleteTheTaskAndTheFaceCelebratesOnce) {
  h.start();
  h.gal().isVoOn = GetParam().narration;
  ASSERT_TRUE(homeSettled());
  pages_test::walkToDiscoverFace(h, [this] { return homeSettled(); });
  if (HasFatalFailure()) return;

  openGuide();
  for (int i = 1; i <= 7; ++i) {
    openAndClose(i);
    EXPECT_EQ(h.gal().zekoTasks[1].current, i);
  }
  EXPECT_NE(h.state().find(" tasks=0/3,7/7,0/3,0/12"), std::string::npos);
  EXPECT_FALSE(h.gal().zekoTasks[1].done);

  const auto chimesBefore = plays("chimes").size();
  ribbonHome();
  EXPECT_FALSE(h.gal().cover);
  ASSERT_TRUE(object("zeko_2"));
  EXPECT_TRUE(object("zeko_2")->isVisible);
  EXPECT_TRUE(h.gal().zekoTasks[1].done);
  const double faceAt = plays("cover_popUp").back();
  h.wait(std::max(0.0, faceAt + 520 - h.now()));
  const auto chimes = plays("chimes");
  ASSERT_EQ(chimes.size(), chimesBefore + 1);
  EXPECT_NEAR(chimes.back() - faceAt, 500, 20);
  EXPECT_FALSE(plays("cover_zeko").empty());
  bool sparks = false;
  for (const auto& child : h.platform.stage.scenes->children())
    if (auto* view = dynamic_cast<platform::Group*>(child.get()))
      for (const auto& shown : view->children())
        if (auto* image = dynamic_cast<platform::Image*>(shown.get()))
          sparks = sparks || image->path == "images/shared/star.png";
  EXPECT_TRUE(sparks);

  // The next visit shows the sticker without a sound.
  h.wait(1500);
  openGuide();
  ribbonHome();
  h.wait(1500);
  EXPECT_TRUE(object("zeko_2")->isVisible);
  EXPECT_EQ(plays("chimes").size(), chimesBefore + 1);
  EXPECT_EQ(h.gal().zekoTasks[1].current, 7);
}

INSTANTIATE_TEST_SUITE_P(Narration, FguideWalkTest, testing::ValuesIn(kFguideWalkRows),
                         harness::rowName);

}  // namespace
