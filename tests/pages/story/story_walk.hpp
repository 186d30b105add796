#pragma once

// A story page opened through the page machine over the book's content, with narration and
// sound files of known lengths, and the looks a walkthrough takes at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/sound_lists.hpp"
#include "pages/page_rig.hpp"

namespace pages_test {

class StoryWalk : public testing::Test {
 protected:
  static constexpr double kFrame = 1000.0 / 60;

  ContentFolder content;
  std::unique_ptr<harness::BookHarness> h;

  // Writes every file of a sound list, each `ms` long.
  void writeList(const std::string& list, double ms) {
    for (const book::SoundRecord& record : book::soundLists().at(list))
      content.writeSound(record.file + record.format.value_or(".ogg"), ms);
  }

  // Boots the book on the cover of a screen of that size and turns to `page` with the
  // reader's switches set.
  void open(int page, bool voOn, bool textOn = true, int pixelWidth = 1024, int pixelHeight = 768) {
    auto options = optionsFor(content.path());
    options.pixelWidth = pixelWidth;
    options.pixelHeight = pixelHeight;
    h = std::make_unique<harness::BookHarness>(options);
    h->start();
    h->gal().isVoOn = voOn;
    h->gal().isTextOn = textOn;
    // The page after this one stands aside, so that a turn onto it is seen and goes no further.
    h->book->pages.remove(book::pageModulePath(std::to_string(page + 1)));
    h->control().changePage(book::PageId(page));
    ASSERT_TRUE(
        waitFor([&] { return part() == 1 && h->gal().pageCur == book::PageId(page); }, 5000))
        << h->state();
  }

  // Lets frames pass until `done` holds, at most `ms`; false when it never did.
  bool waitFor(const std::function<bool()>& done, double ms) {
    for (double spent = 0; spent < ms; spent += kFrame) {
      if (done()) return true;
      h->wait(kFrame);
    }
    return done();
  }
  // The moment `done` first holds, at most `ms` from now; -1 when it never did.
  double whenHolds(const std::function<bool()>& done, double ms) {
    return waitFor(done, ms) ? h->now() : -1;
  }
  void waitUntil(double at) {
    if (at > h->now()) h->wait(at - h->now());
  }

  int part() { return h->gal().part ? std::get<int>(*h->gal().part) : 0; }
  bool takesTaps(const std::string& name) {
    auto object = h->find(name);
    return object && object->hasTouchListener();
  }
  // The alpha of the object of that name on stage; -1 when there is none.
  double alphaOf(const std::string& name) {
    auto object = h->find(name);
    return object ? object->alpha : -1;
  }

  // The plays of the mixer's record on a channel, by the sound's file name without folder
  // and extension; any channel when `channel` is 0.
  std::vector<std::string> playsOn(int channel) {
    std::vector<std::string> plays;
    for (const auto& record : h->mixer())
      if (record.what == "play" && (channel == 0 || record.channel == channel))
        plays.push_back(std::filesystem::path(record.sound).stem().string());
    return plays;
  }
  // The first play of that sound's file, in ms on the clock; -1 when none.
  double playedAt(const std::string& file) {
    for (const auto& record : h->mixer())
      if (record.what == "play" && std::filesystem::path(record.sound).stem() == file)
        return record.time;
    return -1;
  }
  // The first play on a channel, in ms on the clock; -1 when none.
  double firstPlayOn(int channel) {
    for (const auto& record : h->mixer())
      if (record.what == "play" && record.channel == channel) return record.time;
    return -1;
  }
  int timesPlayed(const std::string& file) {
    auto plays = playsOn(0);
    return static_cast<int>(std::count(plays.begin(), plays.end(), file));
  }
  // A stop of the channel, in ms on the clock; -1 when none.
  double stoppedAt(int channel) {
    for (const auto& record : h->mixer())
      if (record.what == "stop" && record.channel == channel) return record.time;
    return -1;
  }

  // Turns asked of the page machine onto `page`: it is shown, or the machine said that it has
  // no module for it.
  int turnsTo(int page) {
    std::string line = "changePage: no page module pages.page_" + std::to_string(page);
    auto missing = std::count(h->log().begin(), h->log().end(), line);
    bool shown = h->gal().pageCur == book::PageId(page);
    return static_cast<int>(missing) + (shown ? 1 : 0);
  }

  // One phase of a finger's touch, delivered by a frame of its own.
  void touch(platform::TouchPhase phase, double x, double y) {
    h->platform.runtime.post([this, phase, x, y] { h->platform.touches.touch(phase, x, y); });
    h->platform.runtime.frame();
  }

  // Opens the navigation panel, holds it open for `ms`, looks at the page with `whileOpen`,
  // and closes it.
  void holdPanel(double ms, const std::function<void()>& whileOpen = {}) {
    h->tapObject("_bmBtn");
    h->wait(ms);
    ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Open);
    if (whileOpen) whileOpen();
    h->tapObject("_touchScreen");
    h->wait(300);
    ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Closed);
  }
};

}  // namespace pages_test
