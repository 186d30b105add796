#pragma once

// A whole book over the book's own content folder, or over a folder of its own that copies the
// book's content and adds the narration files a test writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/audiolist_fixture.hpp"
#include "harness/book_harness.hpp"

namespace pages_test {

namespace fs = std::filesystem;

inline const fs::path kBookAssets = fs::path(BOOK_FIXTURES) / ".." / ".." / "assets";

// A content folder for one test: copies of the book's own folders (the content root refuses
// links that lead out of it), and the sounds the test writes.
class ContentFolder {
 public:
  ContentFolder()
      : path_(fs::temp_directory_path() /
              ("pages_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(path_);
    fs::create_directories(path_);
    for (const char* folder : {"lang", "spineData", "text", "fonts"})
      fs::copy(kBookAssets / folder, path_ / folder, fs::copy_options::recursive);
  }
  ~ContentFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  void writeNarration(const std::string& name, double ms) {
    book::writeOgg(path_ / "audio" / "eng" / (name + ".ogg"), ms);
  }
  void writeSound(const std::string& file, double ms) {
    book::writeSound(path_ / "audio" / file, ms);
  }

 private:
  fs::path path_;
};

inline platform::PlatformOptions optionsFor(const fs::path& assets) {
  auto options = harness::headlessOptions();
  options.assets = assets;
  return options;
}

// The book started on the cover, with the page module `make` standing as page 1.
inline void standAsPage1(
    harness::BookHarness& h,
    std::function<std::unique_ptr<book::PageModule>(const book::EngineServices&)> make) {
  h.book->pages.add(book::pageModulePath("1"), std::move(make));
}

// Lets frames pass until `done` holds, at most `ms`; false when it never did.
inline bool waitFor(harness::BookHarness& h, const std::function<bool()>& done, double ms) {
  constexpr double kFrame = 1000.0 / 60;
  for (double spent = 0; spent < ms; spent += kFrame) {
    if (done()) return true;
    h.wait(kFrame);
  }
  return done();
}

// Lets time pass up to `ms` after the moment `from`.
inline void waitUntil(harness::BookHarness& h, double from, double ms) {
  h.wait(std::max(0.0, from + ms - h.now()));
}

// The part story page `page` is in; 0 on another page or before the page's first part.
inline int partOf(harness::BookHarness& h, const std::string& page) {
  if (book::pageIdText(h.gal().pageCur) != page || !h.gal().part) return 0;
  return std::get<int>(*h.gal().part);
}

// A page standing in for page `id` that counts the turns onto it in `turns`.
inline void countTurnsOnto(harness::BookHarness& h, const std::string& id, int& turns) {
  struct TurnCounter : book::PageModule {
    explicit TurnCounter(int& turns) : turns(turns) {}
    void create(const book::CreateArgs&) override { ++turns; }
    void setup() override {}
    int& turns;
  };
  h.book->pages.add(book::pageModulePath(id), [&turns](const book::EngineServices&) {
    return std::make_unique<TurnCounter>(turns);
  });
}

// The reader's narration switch as the book menu works it.
inline void switchNarration(harness::BookHarness& h, bool on) {
  h.gal().isVoOn = on;
  if (on)
    h.book->audiolist.voReplay();
  else
    h.book->audiolist.voStop();
}

}  // namespace pages_test
