/*
 * Taps at random on each overlay in turn and checks that the book survives, does not end up
 * paused, and opens no road through the gate without its code. A listener on the key events
 * collects the digits typed since the overlay was last shown, and the loop compares them with the
 * gate's target to count passes. Whenever no overlay is left, the loop shows the row's overlay
 * again and starts a new collection.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "harness/row_names.hpp"
#include "pages/menus/overlay_pgate.hpp"
#include "pages/overlay_fixture.hpp"

namespace book::testing_support {
namespace {

struct TapRow {
  std::string name;
  std::string overlay;
  OverlayParams params;
};
const TapRow kTapRows[] = {
    {.name = "gateVantle", .overlay = "pgate", .params = {.page = "vantle"}},
    {.name = "gateRuvo", .overlay = "pgate", .params = {.page = "ruvo"}},
    {.name = "lang", .overlay = "lang"},
    {.name = "pages", .overlay = "pages", .params = {.navWidth = 306}},
    {.name = "credits", .overlay = "credits"},
    {.name = "help", .overlay = "help"},
};

class RandomTapsTest : public MenuOverlayTest, public testing::WithParamInterface<TapRow> {};

// 2000 taps at random points and random intervals, the overlay shown again whenever it has
// gone. The gate lets nobody through without its code: each road it opened follows three
// keys that typed its target.
TEST_P(RandomTapsTest, NeverCrashNorLeaveTheBookPausedNorPassTheGateWithoutItsCode) {
  const TapRow& row = GetParam();
  start();
  h.control().changePage(PageId(3));
  h.wait(1000);
  // A fixed seed repeats the same taps and pauses on each run, so that a failure can be
  // reproduced.
  std::mt19937 random(14);
  std::uniform_real_distribution<double> x(0, h.book->device.screenWidth);
  std::uniform_real_distribution<double> y(0, h.book->device.screenHeight);
  std::uniform_int_distribution<int> pause(1, 400);

  std::vector<int> typed;
  int keys = 0;
  GateDigits target{};
  auto listener = h.platform.runtime.events.addListener("code", [&](const platform::Event& event) {
    typed.push_back(gateKeyDigit(std::stoi(event.target->name)));
    ++keys;
  });
  int passes = 0, stores = 0, informations = 0;
  auto open = [&] {
    // A random tap may have turned the page, so the overlay is opened from page 3 again.
    if (pageIdText(h.gal().pageCur) != "3") {
      h.control().changePage(PageId(3));
      h.wait(1000);
    }
    h.book->overlays.show(overlayPath(row.overlay), overlayRequest(row.overlay, row.params));
    typed.clear();
    // Each showing has a target of its own, so it is read again here. Rows with other overlays
    // leave it as it was.
    if (auto* gate = dynamic_cast<OverlayPgate*>(h.book->overlays.shown())) target = gate->target();
  };
  open();
  for (int tap = 0; tap < 2000; ++tap) {
    h.tap(x(random), y(random));
    // The added -1 makes the size 4, so one entry cannot be counted again on the following taps.
    if (typed.size() == 3 && std::equal(typed.begin(), typed.end(), target.begin())) {
      ++passes;
      typed.push_back(-1);  // counted once
    }
    h.wait(pause(random));
    if (overlay() == overlayPath("vantle")) {
      ++informations;
      // The information overlay is taken away by hand, which leaves no overlay and lets the check
      // below show the gate again.
      h.book->overlays.hide(0);
      h.wait(100);
    }
    if (overlay().empty()) {
      h.wait(300);
      open();
    }
  }
  stores = static_cast<int>(h.system().calls("storePopup").size());
  // Not an equality: a right code followed by a tap on the exit counts as a pass but opens no
  // road.
  EXPECT_LE(informations + stores, passes);
  EXPECT_FALSE(h.gal().isPaused);
  if (row.overlay == "pgate") {
    // Guards against an empty success, in which the random taps hardly ever hit a key.
    EXPECT_GT(keys, 10) << keys;
  }
  // The listener holds references to locals of this test, so it must go before they do. The checks
  // above are EXPECTs, which do not return early.
  h.platform.runtime.events.removeListener(listener);
}

INSTANTIATE_TEST_SUITE_P(Overlays, RandomTapsTest, testing::ValuesIn(kTapRows), harness::rowName);

}  // namespace
}  // namespace book::testing_support
