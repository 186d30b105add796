#pragma once

// The whole book with its own home page and bird page, opened on the bird page, with the
// steps its tests take: the intro's end, drags on the drag surface, the keyboard and more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/object_fields.hpp"
#include "framework/overlays.hpp"
#include "pages/activities/overlay_voice.hpp"
#include "pages/activities/page_interact.hpp"
#include "pages/home/page_cover.hpp"
#include "pages/page_rig.hpp"
#include "platform/scene/scene_manager.hpp"

namespace interact_test {

using book::PageInteract;
using platform::TouchPhase;

// A point on the drag surface that nothing in front of it takes.
inline constexpr double kDragY = 700;

class InteractRig {
 public:
  InteractRig() {
    h.start();
    EXPECT_TRUE(pages_test::waitFor(
        h, [this] { return home() && home()->settled(); }, 10000));
  }

  book::PageCover* home() {
    return dynamic_cast<book::PageCover*>(h.book->pageMachine.currentModule());
  }
  PageInteract* page() { return dynamic_cast<PageInteract*>(h.book->pageMachine.currentModule()); }
  // Turns onto the bird page and waits for its setup (its "harp"); `setupAt` is then.
  void open() {
    const std::size_t harps = plays("interact_harp").size();
    h.control().changePage(std::string("interact"));
    ASSERT_TRUE(pages_test::waitFor(
        h, [&] { return page() && plays("interact_harp").size() > harps; }, 3000))
        << h.state();
    setupAt = plays("interact_harp").back().time;
  }
  // Waits until `ms` after the setup.
  void at(double ms) { pages_test::waitUntil(h, setupAt, ms); }
  void endIntro() { at(PageInteract::kIntroMs + 20); }

  platform::ObjectPtr object(const std::string& name) const {
    auto& registry = h.book->plist.registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
  }
  platform::ObjectPtr layer(const std::string& key) const { return h.find("gp." + key); }
  std::string tag(const std::string& name) const {
    auto found = object(name);
    return found && book::fields(*found).tag ? book::fields(*found).tag->text() : "";
  }
  // The plays of a sound file (the sound lists' file names).
  std::vector<platform::MixerRecord> plays(const std::string& file) const {
    std::vector<platform::MixerRecord> out;
    for (const auto& r : h.mixer())
      if (r.what == "play" && r.sound.find("/" + file + ".") != std::string::npos) out.push_back(r);
    return out;
  }
  void touch(TouchPhase phase, double x, int id = 0) {
    h.platform.touches.touch(phase, x, kDragY, id);
  }
  // One drag step: a touch that begins at x and moves by dx, then ends; and the lock's wait.
  void stroke(double dx, double x = 1024) {
    touch(TouchPhase::Began, x);
    touch(TouchPhase::Moved, x + dx);
    touch(TouchPhase::Ended, x + dx);
    h.wait(100);
  }
  std::string overlay() const { return h.platform.scenes->overlayName(); }
  book::OverlayVoice* panel() const {
    return dynamic_cast<book::OverlayVoice*>(h.book->overlays.shown());
  }
  int task1() { return h.gal().zekoTasks[0].current; }
  // Opens the keyboard and waits until it and more stand still.
  void openKeyboard() {
    h.tapObject("tab");
    h.wait(2600);
  }

  harness::BookHarness h{pages_test::optionsFor(pages_test::kBookAssets)};
  double setupAt = 0;
};

}  // namespace interact_test
