// Page-turn effects on the whole book: the page machine's capture and scene switch drive them.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/audiolist_fixture.hpp"
#include "harness/row_names.hpp"
#include "platform/render/page_curl.hpp"
#include "test_pages.hpp"

namespace book {
namespace {

// Each test begins on page 2, so the first turn leads to page 3.
class PageTurnEffectsTest : public testing_pages::WholeBookTest {
 protected:
  void SetUp() override {
    start();
    go(2);
  }
  // A turn asked for begins at the next frame.
  void turn() {
    // changePage() only files the request. The single frame makes the turn begin, and after it
    // lastCapture() is the picture of the page being left.
    h.control().changePage();
    h.platform.runtime.frame();
  }
  // Counts the mixer's "play" records whose sound contains the given text, so a part of the file
  // name is enough.
  int played(const std::string& sound) const {
    return static_cast<int>(std::count_if(h.mixer().begin(), h.mixer().end(), [&](const auto& r) {
      return r.what == "play" && r.sound.find(sound) != std::string::npos;
    }));
  }
};

TEST_F(PageTurnEffectsTest, CurlTurnCurlsTheCaptureAwayAndLeavesTheFadeScreenClear) {
  // The effect has to be chosen before the turn is asked for.
  h.control().tran(book::TurnFlag::Curl);
  turn();
  const auto capture = h.book->pageMachine.lastCapture();
  ASSERT_TRUE(capture);
  EXPECT_EQ(capture->effect, platform::kPageCurlEffect);
  double lowestU = 1;
  // Steps one frame at a time because u changes as the curl runs, and its lowest value is what
  // shows that the curl went all the way.
  for (int frame = 0; frame < 40; ++frame) {
    h.platform.runtime.frame();
    // Looked up only once it is there, since operator[] on a map would add a missing key with the
    // value 0.
    if (capture->effectParams.count("u")) lowestU = std::min(lowestU, capture->effectParams["u"]);
  }
  EXPECT_LT(lowestU, -0.15);
  // The test's own pointer keeps the capture alive, so it can still be asked after it has left the
  // display.
  EXPECT_TRUE(capture->removed());
  EXPECT_EQ(h.book->scenetran.fadeScreen()->alpha, 0);
  EXPECT_EQ(h.book->scenetran.running(), Scenetran::Effect::None);
  EXPECT_EQ(played("page_curl"), 1);
  EXPECT_EQ(h.gal().pageCur, PageId(3));
}

TEST_F(PageTurnEffectsTest, BlackTurnGoesThroughTheFadeColourAndEndsClear) {
  h.control().tran(book::TurnFlag::Black, {.fadeClr = FadeColor{0, 0, 1}});
  turn();
  const auto capture = h.book->pageMachine.lastCapture();
  // The end state alone would also fit a turn that never darkened the screen, so the highest alpha
  // on the way is kept as well.
  double highest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    h.platform.runtime.frame();
    highest = std::max(highest, h.book->scenetran.fadeScreen()->alpha);
  }
  EXPECT_GT(highest, 0.9);
  EXPECT_EQ(h.book->scenetran.fadeScreen()->fill.color.b, 1);
  EXPECT_EQ(h.book->scenetran.fadeScreen()->alpha, 0);
  EXPECT_TRUE(capture->removed());
}

TEST_F(PageTurnEffectsTest, DissolveCaptureCutShortByTheNextTurnDoesNotStayOnTop) {
  turn();  // every turn dissolves unless a page asks otherwise
  const auto capture = h.book->pageMachine.lastCapture();
  h.wait(600);  // the switch is over; the capture is still fading
  // These two checks confirm that the dissolve is still running when the next turn is asked for.
  ASSERT_FALSE(capture->removed());
  ASSERT_GT(capture->alpha, 0);
  // This turn brings no effect of its own, yet it must clear away the old capture.
  h.control().tran(book::TurnFlag::NoTran);
  h.control().changePage();
  h.wait(100);
  EXPECT_EQ(h.gal().pageCur, PageId(4));
  EXPECT_TRUE(capture->removed());
}

// The sounds a page starts as it is shown keep the levels it gives them whatever the turn
// that brought it: the turn's sound fade is the page left's, and that page's sounds are gone.
struct NewPageSoundCase {
  std::string name;
  TurnFlag flag;
};

// Builds its own harness instead of using the whole-book fixture, because the book must read its
// assets from a folder that holds a sound written for the test.
class NewPageSoundTest : public testing::TestWithParam<NewPageSoundCase> {
 protected:
  static constexpr int kChannel = 12;

  // Static because it runs while the members are being initialised. The sound has to be on disk
  // before the harness is given the folder.
  static platform::PlatformOptions optionsAt(const fs::path& root) {
    writeSound(root / "audio/pg9_crickets.ogg", 60000);
    platform::PlatformOptions options = harness::headlessOptions();
    options.assets = root;
    return options;
  }
  void TearDown() override {
    // With an error code the removal reports a failure instead of throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Must stay declared before h, whose initialiser reads it. The process id keeps test programs
  // running side by side out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("new_page_sound_" + std::to_string(::getpid()));
  harness::BookHarness h{optionsAt(root)};
  std::shared_ptr<testing_pages::Journal> journal = std::make_shared<testing_pages::Journal>();
};

TEST_P(NewPageSoundTest, SoundsStartedAtSetupKeepTheirLevels) {
  h.book->pages.clear();
  testing_pages::addPage(*h.book, "3", journal, {.onSetup = [](Book& b) {
    b.audiolist.create({.list = "p_9"});
    b.audiolist.play({.name = "crickets", .channel = kChannel, .volume = 0.6, .loop = true});
  }});
  testing_pages::addWholeBook(*h.book, journal);
  h.start();
  h.control().changePage(2);
  h.wait(1000);

  // Set on page 2, so it applies to the turn that brings page 3 and its sound.
  h.control().tran(GetParam().flag);
  h.control().changePage();
  h.wait(1500);
  // Both checks come first because the volume means something only if page 3 is on show and its
  // sound is still playing.
  ASSERT_EQ(h.gal().pageCur, PageId(3));
  ASSERT_TRUE(h.platform.audio->isActive(kChannel));
  EXPECT_DOUBLE_EQ(h.platform.audio->volume(kChannel), 0.6);
}

// The expected level is the same 0.6 in every row; only the way the page arrives differs.
const NewPageSoundCase kNewPageSounds[] = {
    {"black", TurnFlag::Black},
    {"curl", TurnFlag::Curl},
    {"book", TurnFlag::Book},
    {"dissolve", TurnFlag::Dissolve},
    {"no turn effect", TurnFlag::NoTran},
};

INSTANTIATE_TEST_SUITE_P(Turns, NewPageSoundTest, testing::ValuesIn(kNewPageSounds),
                         harness::rowName);

}  // namespace
}  // namespace book
