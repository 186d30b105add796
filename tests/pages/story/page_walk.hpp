#pragma once

// A story page opened through the page machine over the book's own content, with narration
// and sound files of known lengths, and what a walk through it looks at.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pages/page_rig.hpp"

namespace pages_test {

struct PageWalk : testing::Test {
  ContentFolder content;
  std::unique_ptr<harness::BookHarness> h;
  double partStart = 0;  // when the part last seen by `waitForPart` began

  static constexpr double kFrame = 1000.0 / 60;

  // The walk ends on the cover, so that no tween of the page outlives the book: the platform
  // would otherwise free a skeleton held by a running tween after the book is gone.
  void TearDown() override {
    if (!h || h->gal().pageCur == book::PageId("cover")) return;
    leaveTo("cover");
    h->wait(1000);
  }

  // Boots the book and turns to `page` with the reader's switches as given; returns once
  // part 1 runs.
  void open(int page, bool voOn, bool textOn = true) {
    h = std::make_unique<harness::BookHarness>(optionsFor(content.path()));
    h->start();
    h->gal().isVoOn = voOn;
    h->gal().isTextOn = textOn;
    // The page after this one stands aside, so that a turn onto it is seen and goes no further.
    h->book->pages.remove(book::pageModulePath(std::to_string(page + 1)));
    h->control().changePage(book::PageId(page));
    ASSERT_TRUE(
        waitFor([&] { return h->gal().pageCur == book::PageId(page) && part() == 1; }, 5000))
        << h->state();
    partStart = h->now();
  }

  // Lets frames pass until `done` holds, at most `ms`; false when it never did.
  bool waitFor(const std::function<bool()>& done, double ms) {
    for (double spent = 0; spent < ms; spent += kFrame) {
      if (done()) return true;
      h->wait(kFrame);
    }
    return done();
  }
  bool waitForPart(int n, double ms) {
    bool reached = waitFor([&] { return part() == n; }, ms);
    if (reached) partStart = h->now();
    return reached;
  }
  // Waits until `ms` after the current part began.
  void waitUntil(double ms) { h->wait(std::max(0.0, partStart + ms - h->now())); }

  int part() { return h->gal().part ? std::get<int>(*h->gal().part) : 0; }
  bool takesTaps(const std::string& name) {
    auto target = h->find(name);
    return target && target->hasTouchListener();
  }
  // The first frame from now in which `name` takes taps, at most `ms` on; -1: none.
  double gateOpensAt(const std::string& name, double ms) {
    return waitFor([&] { return takesTaps(name); }, ms) ? h->now() : -1;
  }

  // When the mixer played a sound whose path holds `sound`, optionally on one channel.
  std::vector<double> plays(const std::string& sound, int channel = 0) {
    std::vector<double> at;
    for (const auto& record : h->mixer())
      if (record.what == "play" && record.sound.find(sound) != std::string::npos &&
          (channel == 0 || record.channel == channel))
        at.push_back(record.time);
    return at;
  }
  std::vector<double> stops(int channel) {
    std::vector<double> at;
    for (const auto& record : h->mixer())
      if (record.what == "stop" && record.channel == channel) at.push_back(record.time);
    return at;
  }
  std::vector<std::string> narrationsPlayed() {
    std::vector<std::string> played;
    for (const auto& record : h->mixer())
      if (record.what == "play" && record.channel == 1) played.push_back(record.sound);
    return played;
  }
  // The page machine's line for a turn to a page that has no module.
  long turnsTo(int page) {
    return std::count(h->log().begin(), h->log().end(),
                      "changePage: no page module pages.page_" + std::to_string(page));
  }
  // Leaves through the page machine, as the page grid does.
  void leaveTo(const std::string& page) { h->control().changePage(book::PageId(page)); }

  void openPanel() {
    h->tapObject("_bmBtn");
    h->wait(800);
  }
  void closePanel() {
    h->tapObject("_touchScreen");
    h->wait(300);
  }
};

}  // namespace pages_test
