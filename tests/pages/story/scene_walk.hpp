#pragma once

// A story page opened through the page machine on a book over a content folder of its own,
// with the reader's steps and the mixer's record read the way the page tests need them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "pages/page_rig.hpp"
#include "pages/story/page_template.hpp"

namespace pages_test {

class SceneWalk : public testing::Test {
 protected:
  ContentFolder content;
  std::unique_ptr<harness::BookHarness> h;

  // Boots the book and waits on the cover, before any page is opened.
  void boot() {
    h = std::make_unique<harness::BookHarness>(optionsFor(content.path()));
    h->start();
    ASSERT_TRUE(
        waitFor([&] { return h->find("start") && h->find("start")->hasTouchListener(); }, 20000))
        << h->state();
  }
  // Stands the page skeleton in for page `n`, so that a turn onto it can be seen.
  void standIn(int n) {
    h->book->pages.add(book::pageModulePath(std::to_string(n)),
                       [n](const book::EngineServices& services) {
                         return std::make_unique<book::PageTemplate>(services, n);
                       });
  }
  // Opens page `n` from the cover with the reader's switches, and waits for its first part.
  void open(int n, bool voOn, bool textOn = true) {
    if (!h) boot();
    h->gal().isVoOn = voOn;
    h->gal().isTextOn = textOn;
    h->control().changePage(book::PageId(n));
    ASSERT_TRUE(waitFor([&] { return onPage(n) && part() == 1; }, 5000)) << h->state() << "\n"
                                                                         << logText();
  }

  // Lets frames pass until `done` holds, at most `ms`; false when it never did.
  bool waitFor(const std::function<bool()>& done, double ms) {
    for (double spent = 0; spent < ms; spent += 1000.0 / 60) {
      if (done()) return true;
      h->wait(1000.0 / 60);
    }
    return done();
  }
  // Waits until `ms` after `since` on the clock.
  void waitUntil(double since, double ms) { h->wait(std::max(0.0, since + ms - h->now())); }

  bool onPage(int n) { return h->gal().pageCur == book::PageId(n); }
  int part() { return h->gal().part ? std::get<int>(*h->gal().part) : 0; }
  bool takesTaps(const std::string& name) {
    auto object = h->find(name);
    return object && object->hasTouchListener();
  }
  double alphaOf(const std::string& name) { return h->find(name)->alpha; }

  // One phase of a finger (the mouse is finger 0) on the screen, delivered in a frame of its own.
  void finger(platform::TouchPhase phase, double x, double y, int id = 0) {
    h->platform.runtime.post(
        [this, phase, x, y, id] { h->platform.touches.touch(phase, x, y, id); });
    h->platform.runtime.frame();
  }
  // Two whole taps delivered in one frame.
  void doubleTap(const std::string& name) {
    platform::Bounds box = h->find(name)->contentBounds();
    for (int n = 0; n < 2; ++n)
      for (auto phase : {platform::TouchPhase::Began, platform::TouchPhase::Ended})
        h->platform.runtime.post(
            [this, phase, box] { h->platform.touches.touch(phase, box.centerX(), box.centerY()); });
    h->platform.runtime.frame();
  }

  // Mixer records of a kind whose sound path holds `sound` (any sound when empty).
  long mixerCount(const std::string& what, const std::string& sound, int channel = 0) {
    return std::count_if(h->mixer().begin(), h->mixer().end(), [&](const auto& record) {
      return record.what == what && record.sound.find(sound) != std::string::npos &&
             (channel == 0 || record.channel == channel);
    });
  }
  // A tap by a second finger on a registered object, while the first may be held down.
  void secondFingerTap(const std::string& name) {
    platform::Bounds box = h->book->plist.registry().at(name)->contentBounds();
    finger(platform::TouchPhase::Began, box.centerX(), box.centerY(), 1);
    finger(platform::TouchPhase::Ended, box.centerX(), box.centerY(), 1);
  }
  double volume(int channel) { return h->platform.audio->volume(channel); }
  std::string logText() {
    std::string all;
    for (const auto& line : h->log()) all += line + "\n";
    return all;
  }
  long logged(const std::string& line) {
    return std::count(h->log().begin(), h->log().end(), line);
  }
};

}  // namespace pages_test
