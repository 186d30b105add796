/*
 * Boots a whole book over a temporary set of sounds and steps its clock frame by frame, so a test
 * can compare what happens with the times it expects. The fixture writes the sounds first; `open`
 * then builds the book, turns to a page and notes when part 1 was seen, the base for a test's
 * later times. The remaining helpers wait on the book's clock or read its state, registry and
 * mixer record, so they need `open` to have run.
 */
#pragma once

// Pages 3 and 4 in the book over its own content, with their sounds and narration of known
// lengths, and a stand-in page 5 that counts the turns onto it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/object_fields.hpp"
#include "pages/page_rig.hpp"

namespace pages_test {

constexpr double kFrame = 1000.0 / 60;

struct CanoeRig : testing::Test {
  static constexpr double kNarration31 = 3000, kNarration32 = 2000;
  static constexpr double kNarration41 = 2500, kNarration42 = 1500;

  // Declared before `h`, so it is destroyed after the book that was given its path.
  ContentFolder content;
  std::unique_ptr<harness::BookHarness> h;
  int turnsToPage5 = 0;
  double part1At = 0;

  void SetUp() override {
    content.writeNarration("eng_3_1", kNarration31);
    content.writeNarration("eng_3_2", kNarration32);
    content.writeNarration("eng_4_1", kNarration41);
    content.writeNarration("eng_4_2", kNarration42);
    // A minute each outlasts the 9000 ms that the four narrations take together.
    for (const char* loop : {"pg3_forest", "pg3_music", "pg3_beach", "pg3_gulls", "pg4_beach",
                             "pg4_appear", "pg4_warriors", "music_out"})
      content.writeSound(std::string(loop) + ".ogg", 60000);
    for (const char* shortOne : {"pg3_conch", "pg3_flap", "pg4_guy1", "pg4_guy2", "pg4_guy3"})
      content.writeSound(std::string(shortOne) + ".ogg", 200);
    for (int n = 1; n <= 6; ++n) content.writeSound("zeko_chirp" + std::to_string(n) + ".ogg", 300);
  }

  // Opens page `page` from the cover, as the grid does.
  void open(int page, bool voOn, bool textOn = true) {
    h = std::make_unique<harness::BookHarness>(optionsFor(content.path()));
    countTurnsOnto(*h, "5", turnsToPage5);
    h->start();
    // Both switches are set before the turn, so the page already opens with them.
    h->gal().isVoOn = voOn;
    h->gal().isTextOn = textOn;
    h->control().changePage(page);
    ASSERT_TRUE(waitFor([&] { return onPart(page, 1); }, 5000)) << h->state();
    // Can be up to a frame late, since `waitFor` looks only between frames.
    part1At = h->now();
  }

  bool waitFor(const std::function<bool()>& done, double ms) {
    for (double spent = 0; spent < ms; spent += kFrame) {
      if (done()) return true;
      h->wait(kFrame);
    }
    // One last look, for a condition that came true during the final frame.
    return done();
  }
  void waitUntil(double at) {
    if (at > h->now()) h->wait(at - h->now());
  }
  int part() { return h->gal().part ? std::get<int>(*h->gal().part) : 0; }
  // The page is compared first, so `part()`, which throws if the part holds something other than
  // an int, is read only on the wanted page.
  bool onPart(int page, int n) { return h->gal().pageCur == book::PageId(page) && part() == n; }

  platform::ObjectPtr registered(const std::string& name) {
    auto& registry = h->book->plist.registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
  }
  // False also when nothing is registered under the name.
  bool takesTaps(const std::string& name) {
    auto target = registered(name);
    return target && target->hasTouchListener();
  }
  // The target is off until `at` and takes taps from then on; a tap before does nothing.
  void expectGate(const std::string& name, double at) {
    // The closed check needs over 100 ms of lead: for a gate at 3000 it looks at 2900 and again at
    // 3100, but when called at 2950 it makes only the later check.
    if (at - 100 > h->now()) {
      waitUntil(at - 100);
      EXPECT_FALSE(takesTaps(name)) << name << " before its gate";
    }
    waitUntil(at + 100);
    EXPECT_TRUE(takesTaps(name)) << name << " after its gate";
  }

  // `what` must match exactly, `sound` may be any part of the path: "pg4_guy" finds all three
  // guys, and "" finds every sound.
  std::vector<platform::MixerRecord> records(const std::string& what, const std::string& sound) {
    std::vector<platform::MixerRecord> found;
    for (const auto& record : h->mixer())
      if (record.what == what && record.sound.find(sound) != std::string::npos)
        found.push_back(record);
    return found;
  }
  std::vector<platform::MixerRecord> plays(const std::string& sound) {
    return records("play", sound);
  }
  // The pointer leads into the book's own table, so don't keep it across another `open`, which
  // replaces the book.
  const book::LoadedSound* loaded(const std::string& name) {
    auto& table = h->book->audiolist.loaded();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
  }
  // Empty both for a sound that isn't loaded and for one that has no channel.
  std::optional<int> channelOf(const std::string& name) {
    const book::LoadedSound* sound = loaded(name);
    return sound ? sound->channel : std::nullopt;
  }
};

}  // namespace pages_test
