/*
 * Follows the discover instructions through time: the box that fills in steps, the sticker that
 * appears when it is full, the entry and its sound, and the two ways the cycle ends. Times are
 * counted from the moment show() records, and the tests move the clock to points just before or
 * after a change. State is read from the named objects, the overlay's own count of tenths and the
 * mixer's record of sounds.
 */
#include "pages/menus/overlay_discover.hpp"

#include <gtest/gtest.h>

#include "book/test_pages.hpp"
#include "framework/overlays.hpp"

namespace book {
namespace {

using testing_pages::WholeBookTest;

// The instructions shown over a test page, as the home page shows them.
class OverlayDiscoverTest : public WholeBookTest {
 protected:
  void show() {
    start();
    h.book->overlays.show(overlayPath("discover"), overlayRequest("discover"));
    h.wait(1);
    shownAt = h.now();
  }
  OverlayDiscover* overlay() const {
    return dynamic_cast<OverlayDiscover*>(h.book->overlays.shown());
  }
  platform::ObjectPtr object(const std::string& name) const {
    auto& registry = h.book->plist.registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
  }
  double progress() const { return object("_inner2")->effectParams.at("progress"); }
  double stickerAlpha() const { return object("_zeko")->alpha; }
  // Waits up to a point measured from the show, not for a length: 3010 after 2710 waits 300 ms.
  // Successive calls therefore need rising times.
  void waitUntil(double msAfterShow) { h.wait(shownAt + msAfterShow - h.now()); }

  double shownAt = 0;
};

TEST_F(OverlayDiscoverTest, TheBoxFillsByTenthsShowsItsStickerAndStartsAgain) {
  show();
  ASSERT_NE(overlay(), nullptr);
  EXPECT_EQ(h.platform.scenes->overlayName(), "pages.overlay_discover");
  EXPECT_EQ(object("_inner2")->effectParams.at("directionY"), -1);
  EXPECT_EQ(progress(), 0);

  // A tenth is added every 300 ms, so nine are in at 2700 and the tenth comes at 3000. The full
  // box then holds until 5000.
  waitUntil(2710);
  EXPECT_EQ(overlay()->tenths(), 9);
  EXPECT_DOUBLE_EQ(progress(), 0.9);
  EXPECT_EQ(stickerAlpha(), 0);
  waitUntil(3010);
  EXPECT_EQ(overlay()->tenths(), 10);
  EXPECT_EQ(progress(), 1);  // whole tenths: exactly full
  EXPECT_EQ(stickerAlpha(), 1);
  waitUntil(4990);
  EXPECT_EQ(stickerAlpha(), 1);
  waitUntil(5010);
  EXPECT_EQ(progress(), 0);
  EXPECT_EQ(stickerAlpha(), 0);
  // The cycle goes on every 5 s.
  waitUntil(5000 + 3010);
  EXPECT_EQ(progress(), 1);
  EXPECT_EQ(stickerAlpha(), 1);
  waitUntil(10010);
  EXPECT_EQ(progress(), 0);
}

TEST_F(OverlayDiscoverTest, EntryDropsThePanelInAndSoundsAfter300Ms) {
  show();
  auto frame = h.find("gp.frame");
  ASSERT_TRUE(frame);
  // One millisecond in, the frame is still above the centre it drops to.
  EXPECT_LT(frame->y, h.book->device.screenCenterY);
  EXPECT_EQ(frame->xScale, h.book->device.scale);
  EXPECT_EQ(h.find("_outer")->parent(), h.find("gp.zeko").get());
  EXPECT_EQ(h.find("gp.zeko")->parent(), frame.get());
  waitUntil(600);
  EXPECT_NEAR(frame->y, h.book->device.screenCenterY, 1e-6);
  EXPECT_EQ(frame->alpha, 1);
  bool appeared = false;
  for (const auto& r : h.mixer())
    if (r.what == "play" && r.sound.find("btn_appear") != std::string::npos) {
      appeared = true;
      EXPECT_NEAR(r.time - shownAt, 300, 20);
    }
  EXPECT_TRUE(appeared);
}

TEST_F(OverlayDiscoverTest, ATapDuringTheEntryClosesItAndStopsTheCycle) {
  show();
  waitUntil(100);
  h.tap(h.book->device.screenCenterX, h.book->device.screenCenterY);
  EXPECT_TRUE(overlay()->closing());
  const double tappedAt = h.now();
  h.wait(1000);
  EXPECT_EQ(h.book->overlays.shown(), nullptr);
  EXPECT_EQ(h.platform.scenes->overlayName(), "");
  // Stays at -1 if the sound never plays, which makes the check below fail.
  double away = -1;
  for (const auto& r : h.mixer())
    if (r.what == "play" && r.sound.find("fall1") != std::string::npos) away = r.time;
  EXPECT_NEAR(away - tappedAt, 250, 20);
  // The fill is read after the close and again 6 s later; a whole cycle takes 5 s, so a running
  // one would have shown.
  const double before = progress();
  h.wait(6000);
  EXPECT_EQ(progress(), before);
  EXPECT_FALSE(h.gal().timer("discoverTicks") && h.gal().timer("discoverTicks")->pending());
  EXPECT_FALSE(h.gal().timer("discoverHold") && h.gal().timer("discoverHold")->pending());
}

TEST_F(OverlayDiscoverTest, LeavingThePageStopsTheCycle) {
  show();
  waitUntil(1000);
  // The fill is held by its pointer, so it can still be read after the page change has closed the
  // overlay.
  auto fill = object("_inner2");
  const double before = progress();
  go(3);
  EXPECT_EQ(h.book->overlays.shown(), nullptr);
  h.wait(6000);
  EXPECT_EQ(fill->effectParams.at("progress"), before);
}

}  // namespace
}  // namespace book
