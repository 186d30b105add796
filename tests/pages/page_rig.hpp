#pragma once

// A whole book over the book's own content folder, or over a folder of its own that copies the
// book's content and adds the narration files a test writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/audiolist_fixture.hpp"
#include "framework/object_fields.hpp"
#include "framework/sound_lists.hpp"
#include "harness/book_harness.hpp"
#include "pages/story/page_template.hpp"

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

// A story page opened through the page machine on a book over a content folder of its own,
// with sound files of known lengths, the reader's steps, and the reads a walk makes of the
// page and of the mixer's record.
class StoryRig : public testing::Test {
 public:
  static constexpr double kFrame = 1000.0 / 60;

 protected:
  ContentFolder content;
  std::unique_ptr<harness::BookHarness> h;

  // How the next book boots: its seed and screen. With `coverFirst` the boot waits on the
  // cover until its START takes taps.
  std::optional<std::uint64_t> seed;
  int pixelWidth = 1024, pixelHeight = 768;
  std::string model;  // the device's model name; empty: the harness's own
  bool coverFirst = false;
  // The page after the one opened stands aside, so that a turn onto it is seen and goes no
  // further; a walk that reads on into the next page sets this false.
  bool nextStandsAside = true;
  double part1At = 0;    // when the opened page's part 1 began
  double partStart = 0;  // when the part last seen by `open` or `waitForPart` began

  // The walk ends on the cover, so that no tween of the page outlives the book: the platform
  // would otherwise free a skeleton held by a running tween after the book is gone.
  void TearDown() override {
    if (!h || h->gal().pageCur == book::PageId("cover")) return;
    leaveTo("cover");
    h->wait(1000);
  }

  // Run between making the book and starting it: page modules standing in, turn counters.
  virtual void beforeStart() {}

  // Writes every sound of a list, each `ms` long.
  void writeList(const std::string& list, double ms) {
    for (const book::SoundRecord& record : book::soundLists().at(list))
      content.writeSound(record.file + record.format.value_or(".ogg"), ms);
  }
  // Writes the sounds of those names (".ogg" files), each `ms` long.
  void writeSounds(std::initializer_list<std::string> names, double ms) {
    for (const std::string& name : names) content.writeSound(name + ".ogg", ms);
  }

  // Boots a book on the cover; the next `open` turns from it.
  void boot() {
    auto options = optionsFor(content.path());
    options.seed = seed;
    options.pixelWidth = pixelWidth;
    options.pixelHeight = pixelHeight;
    if (!model.empty()) options.model = model;
    h = std::make_unique<harness::BookHarness>(options);
    beforeStart();
    h->start();
    booted_ = true;
    if (coverFirst) {
      ASSERT_TRUE(waitFor([&] { return takesTaps("start"); }, 20000)) << h->state();
    }
  }
  // Stands the page skeleton in for page `n`, so that a turn onto it can be seen.
  void standIn(int n) {
    h->book->pages.add(book::pageModulePath(std::to_string(n)),
                       [n](const book::EngineServices& services) {
                         return std::make_unique<book::PageTemplate>(services, n);
                       });
  }
  // Turns to `page` with the reader's switches set before the turn, on the book just booted
  // or on a new one; returns once part 1 runs.
  void open(int page, bool voOn = true, bool textOn = true) {
    if (!booted_) boot();
    booted_ = false;
    h->gal().isVoOn = voOn;
    h->gal().isTextOn = textOn;
    if (nextStandsAside) h->book->pages.remove(book::pageModulePath(std::to_string(page + 1)));
    h->control().changePage(book::PageId(page));
    ASSERT_TRUE(waitFor([&] { return onPart(page, 1); }, 5000)) << h->state() << "\n" << logText();
    part1At = partStart = h->now();
  }

  // Lets frames pass until `done` holds, at most `ms`; false when it never did.
  bool waitFor(const std::function<bool()>& done, double ms) {
    return pages_test::waitFor(*h, done, ms);
  }
  // The moment `done` first holds, at most `ms` from now; -1 when it never did.
  double whenHolds(const std::function<bool()>& done, double ms) {
    return waitFor(done, ms) ? h->now() : -1;
  }
  bool waitForPart(int n, double ms) {
    bool reached = waitFor([&] { return part() == n; }, ms);
    if (reached) partStart = h->now();
    return reached;
  }
  // Waits until the moment `at` on the clock, or until `ms` after `since`.
  void waitUntil(double at) { h->wait(std::max(0.0, at - h->now())); }
  void waitUntil(double since, double ms) { waitUntil(since + ms); }
  // When a tap made now touches down: in the first of its two frames.
  double touchAt() const { return h->now() + kFrame; }

  int part() const {
    const auto& p = h->gal().part;
    return p && std::holds_alternative<int>(*p) ? std::get<int>(*p) : 0;
  }
  bool onPage(int n) const { return h->gal().pageCur == book::PageId(n); }
  bool onPart(int page, int n) const { return onPage(page) && part() == n; }
  // The story page on show, 0 for another.
  int pageNow() const {
    const auto* page = std::get_if<int>(&h->gal().pageCur);
    return page ? *page : 0;
  }
  // Leaves through the page machine, as the page grid does.
  void leaveTo(const std::string& page) { h->control().changePage(book::PageId(page)); }

  // The object registered under that name; none when there is none.
  platform::ObjectPtr registered(const std::string& name) const {
    auto& registry = h->book->plist.registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
  }
  bool takesTaps(const std::string& name) const {
    auto object = h->find(name);
    return object && object->hasTouchListener();
  }
  // The first frame from now in which `name` takes taps, at most `ms` on; -1: none.
  double gateOpensAt(const std::string& name, double ms) {
    return waitFor([&] { return takesTaps(name); }, ms) ? h->now() : -1;
  }
  // The target is off until `at` and takes taps from then on.
  void expectGate(const std::string& name, double at) {
    if (at - 100 > h->now()) {
      waitUntil(at - 100);
      EXPECT_FALSE(takesTaps(name)) << name << " before its gate";
    }
    waitUntil(at + 100);
    EXPECT_TRUE(takesTaps(name)) << name << " after its gate";
  }
  // The alpha of the object of that name on stage; -1 when there is none.
  double alphaOf(const std::string& name) const {
    auto object = h->find(name);
    return object ? object->alpha : -1;
  }
  // The animation a skeleton plays on a track; "" for none.
  std::string animationOf(const std::string& name, int track = 0) const {
    auto holder = h->find(name);
    if (!holder) return "";
    auto spine = book::fields(*holder).spine;
    if (!spine || !spine->state) return "";
    const auto* entry = spine->state->current(track);
    return entry ? entry->name() : "";
  }
  // Where the children of a layer stand.
  std::vector<std::pair<double, double>> placesIn(const std::string& layerName) const {
    std::vector<std::pair<double, double>> places;
    if (auto layer = std::dynamic_pointer_cast<platform::Group>(h->find(layerName)))
      for (const auto& child : layer->children()) places.emplace_back(child->x, child->y);
    return places;
  }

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
  // A tap by a second finger on a registered object, while the first may be held down.
  void secondFingerTap(const std::string& name) {
    platform::Bounds box = h->book->plist.registry().at(name)->contentBounds();
    finger(platform::TouchPhase::Began, box.centerX(), box.centerY(), 1);
    finger(platform::TouchPhase::Ended, box.centerX(), box.centerY(), 1);
  }

  // The mixer's records of a kind whose sound path holds `sound` ("" for any), optionally on
  // one channel (0: any).
  std::vector<platform::MixerRecord> records(const std::string& what, const std::string& sound,
                                             int channel = 0) const {
    std::vector<platform::MixerRecord> found;
    for (const auto& record : h->mixer())
      if (record.what == what && record.sound.find(sound) != std::string::npos &&
          (channel == 0 || record.channel == channel))
        found.push_back(record);
    return found;
  }
  std::vector<platform::MixerRecord> playRecords(const std::string& sound) const {
    return records("play", sound);
  }
  long mixerCount(const std::string& what, const std::string& sound, int channel = 0) const {
    return static_cast<long>(records(what, sound, channel).size());
  }
  // When the mixer played a sound whose path holds `sound`, optionally on one channel.
  std::vector<double> plays(const std::string& sound, int channel = 0) const {
    std::vector<double> at;
    for (const auto& record : records("play", sound, channel)) at.push_back(record.time);
    return at;
  }
  // The time of the first mixer record of this kind on the channel (0: any) whose sound path
  // holds `sound` ("" for any), in the frame of `from` or later; -1 when none.
  double firstRecord(const std::string& what, int channel, const std::string& sound,
                     double from = 0) const {
    for (const auto& record : records(what, sound, channel))
      if (record.time > from - 0.5) return record.time;
    return -1;
  }
  // The plays on a channel (0: any), by the sound's file name without folder and extension.
  std::vector<std::string> playsOn(int channel) const {
    std::vector<std::string> plays;
    for (const auto& record : records("play", "", channel))
      plays.push_back(std::filesystem::path(record.sound).stem().string());
    return plays;
  }
  // The first play of that sound's file, in ms on the clock; -1 when none.
  double playedAt(const std::string& file) const {
    for (const auto& record : records("play", ""))
      if (std::filesystem::path(record.sound).stem() == file) return record.time;
    return -1;
  }
  int timesPlayed(const std::string& file) const {
    auto plays = playsOn(0);
    return static_cast<int>(std::count(plays.begin(), plays.end(), file));
  }
  // The first play on a channel, or a stop of it, in ms on the clock; -1 when none.
  double firstPlayOn(int channel) const { return firstRecord("play", channel, ""); }
  double stoppedAt(int channel) const { return firstRecord("stop", channel, ""); }
  std::vector<double> stops(int channel) const {
    std::vector<double> at;
    for (const auto& record : records("stop", "", channel)) at.push_back(record.time);
    return at;
  }
  std::vector<std::string> narrationsPlayed() const {
    std::vector<std::string> played;
    for (const auto& record : records("play", "", 1)) played.push_back(record.sound);
    return played;
  }
  // The channel the latest play of a sound went to; 0 for none.
  int channelOf(const std::string& sound) const {
    auto found = records("play", sound);
    return found.empty() ? 0 : found.back().channel;
  }
  // The mixer's record as text, one line a record.
  std::vector<std::string> mixerLines() const {
    std::vector<std::string> lines;
    for (const auto& r : h->mixer())
      lines.push_back(std::to_string(r.time) + " " + r.what + " " + std::to_string(r.channel) +
                      " " + r.sound + " " + std::to_string(r.value));
    return lines;
  }
  double volume(int channel) const { return h->platform.audio->volume(channel); }
  // A sound of the page's lists as the audio list holds it; none before it is loaded.
  const book::LoadedSound* loaded(const std::string& name) const {
    auto& table = h->book->audiolist.loaded();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
  }
  std::optional<int> loadedChannel(const std::string& name) const {
    const book::LoadedSound* sound = loaded(name);
    return sound ? sound->channel : std::nullopt;
  }

  std::string logText() const {
    std::string all;
    for (const auto& line : h->log()) all += line + "\n";
    return all;
  }
  long logged(const std::string& line) const {
    return std::count(h->log().begin(), h->log().end(), line);
  }
  // Turns asked of the page machine onto `page`: it is shown, or the machine said that it has
  // no module for it.
  long turnsTo(int page) const {
    return logged("changePage: no page module pages.page_" + std::to_string(page)) +
           (onPage(page) ? 1 : 0);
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
  // Opens the panel, holds it open for `ms`, looks at the page with `whileOpen`, and closes it.
  void holdPanel(double ms, const std::function<void()>& whileOpen = {}) {
    h->tapObject("_bmBtn");
    h->wait(ms);
    ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Open);
    if (whileOpen) whileOpen();
    h->tapObject("_touchScreen");
    h->wait(300);
    ASSERT_EQ(h->book->bm.panel(), book::Bm::Panel::Closed);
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
    auto run = [&](std::uint64_t runSeed) {
      seed = runSeed;
      open(page, false, true);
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

 private:
  bool booted_ = false;
};

}  // namespace pages_test
