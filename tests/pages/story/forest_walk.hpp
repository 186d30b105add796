#pragma once

// A story page read through the whole book: its sounds written with known lengths, the page
// opened through the page machine, and the reads a walkthrough makes of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "framework/object_fields.hpp"
#include "framework/sound_lists.hpp"
#include "pages/page_rig.hpp"

namespace pages_test {

class ForestWalk : public testing::Test {
 protected:
  static constexpr double kFrame = 1000.0 / 60;

  ContentFolder content;
  std::unique_ptr<harness::BookHarness> h;

  // Writes every sound of a list, each `ms` long.
  void writeList(const std::string& list, double ms) {
    for (const book::SoundRecord& record : book::soundLists().at(list))
      content.writeSound(record.file + record.format.value_or(".ogg"), ms);
  }

  // Boots the book and turns to `page`, with the reader's switches set before the turn;
  // returns once part 1 runs.
  // The page after the one opened stands aside, so that a turn onto it is seen and goes no
  // further; a walk that reads on into the next page sets this false.
  bool nextStandsAside = true;

  void open(int page, bool voOn = true, bool textOn = true, std::uint64_t seed = 0,
            int pixelWidth = 1024, int pixelHeight = 768) {
    auto options = optionsFor(content.path());
    options.seed = seed;
    options.pixelWidth = pixelWidth;
    options.pixelHeight = pixelHeight;
    h = std::make_unique<harness::BookHarness>(options);
    h->start();
    h->gal().isVoOn = voOn;
    h->gal().isTextOn = textOn;
    if (nextStandsAside) h->book->pages.remove(book::pageModulePath(std::to_string(page + 1)));
    h->control().changePage(page);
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
  // Waits until `ms` after `since` on the clock.
  void waitUntil(double since, double ms) { h->wait(std::max(0.0, since + ms - h->now())); }

  // When a tap made now touches down: in the first of its two frames.
  double touchAt() const { return h->now() + kFrame; }

  int part() const {
    const auto& p = h->gal().part;
    return p && std::holds_alternative<int>(*p) ? std::get<int>(*p) : 0;
  }
  bool takesTaps(const std::string& name) const {
    auto object = h->find(name);
    return object && object->hasTouchListener();
  }
  double alphaOf(const std::string& name) const { return h->find(name)->alpha; }

  // The animation a skeleton plays on a track; "" for none.
  std::string animationOf(const std::string& name, int track = 0) const {
    auto holder = h->find(name);
    if (!holder) return "";
    auto spine = book::fields(*holder).spine;
    if (!spine || !spine->state) return "";
    const auto* entry = spine->state->current(track);
    return entry ? entry->name() : "";
  }

  // The time of the first mixer record of this kind on the channel (0: any) whose sound path
  // holds `sound` ("" for any), in the frame of `from` or later; -1 when none.
  double firstRecord(const std::string& what, int channel, const std::string& sound,
                     double from = 0) const {
    for (const auto& record : h->mixer())
      if (record.what == what && record.time > from - 0.5 &&
          (channel == 0 || record.channel == channel) &&
          record.sound.find(sound) != std::string::npos)
        return record.time;
    return -1;
  }
  // The channel the latest play of a sound went to; 0 for none.
  int channelOf(const std::string& sound) const {
    int channel = 0;
    for (const auto& record : h->mixer())
      if (record.what == "play" && record.sound.find(sound) != std::string::npos)
        channel = record.channel;
    return channel;
  }

  // The mixer's record as text, one line a record.
  std::vector<std::string> mixerLines() const {
    std::vector<std::string> lines;
    for (const auto& r : h->mixer())
      lines.push_back(std::to_string(r.time) + " " + r.what + " " + std::to_string(r.channel) +
                      " " + r.sound + " " + std::to_string(r.value));
    return lines;
  }
  // Where the twinkles of a layer stand.
  std::vector<std::pair<double, double>> placesIn(const std::string& layerName) const {
    std::vector<std::pair<double, double>> places;
    if (auto layer = std::dynamic_pointer_cast<platform::Group>(h->find(layerName)))
      for (const auto& child : layer->children()) places.emplace_back(child->x, child->y);
    return places;
  }

  // Narration switched off while each part is told: the first part's target comes on at once,
  // the second part's `waitOff` ms later. `toPart2` taps the first target.
  void expectSwitchedOffNarrationOpensEachGate(int page, const std::string& first,
                                               const std::function<double()>& toPart2,
                                               const std::string& second, double waitOff) {
    open(page);
    h->wait(1500);
    switchNarration(*h, false);
    EXPECT_TRUE(takesTaps(first));
    switchNarration(*h, true);
    double part2 = toPart2();
    waitUntil(part2, 1500);
    switchNarration(*h, false);
    double off = h->now();
    waitUntil(off, waitOff - 2 * kFrame);
    EXPECT_FALSE(takesTaps(second));
    waitUntil(off, waitOff + 2 * kFrame);
    EXPECT_TRUE(takesTaps(second));
    EXPECT_EQ(part(), 2);
  }

  // Two runs of one seed draw alike, into part 2 and 4 s on: the same calls at the same times
  // and the same twinkle places in `layerName`; a run of another seed draws otherwise.
  void expectOneSeedOneRun(int page, const std::function<double()>& toPart2,
                           const std::string& layerName) {
    struct Run {
      std::vector<std::string> mixer;
      std::vector<std::pair<double, double>> places;
    };
    auto run = [&](std::uint64_t seed) {
      open(page, false, true, seed);
      toPart2();
      h->wait(4000);
      return Run{mixerLines(), placesIn(layerName)};
    };
    Run first = run(7), again = run(7), other = run(8);
    ASSERT_FALSE(first.places.empty());
    EXPECT_EQ(first.mixer, again.mixer);
    EXPECT_EQ(first.places, again.places);
    EXPECT_NE(first.places, other.places);
    EXPECT_NE(first.mixer, other.mixer);
  }

  long logged(const std::string& line) const {
    return std::count(h->log().begin(), h->log().end(), line);
  }
  // The story page on show, 0 for another.
  int pageNow() const {
    const auto* page = std::get_if<int>(&h->gal().pageCur);
    return page ? *page : 0;
  }
  long turnsTo(int page) const {
    return logged("changePage: no page module pages.page_" + std::to_string(page));
  }

  // The navigation panel opened from the ribbon (the book pauses at once; the panel's items
  // take taps once it has slid in), and closed again.
  void openPanel() {
    h->tapObject("_bmBtn");
    ASSERT_TRUE(waitFor([&] { return h->gal().isPaused; }, 200));
  }
  void openPanelFully() {
    openPanel();
    h->wait(800);
  }
  void closePanel() {
    h->tapObject("_touchScreen");
    ASSERT_TRUE(waitFor([&] { return !h->gal().isPaused; }, 1000));
  }
};

}  // namespace pages_test
