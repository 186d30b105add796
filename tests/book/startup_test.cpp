/*
 * Boots the book and checks what start-up leaves behind: a silenced log, the defaults, the
 * rectangles above the scenes, the state line, and the voice file chosen for a part. Each test
 * builds its own platform or harness, so no state passes from one to the next. Test pages that
 * keep a journal stand in for real ones, and results are read from gal, the state line and the
 * platform's records.
 */
#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "platform/audio/audio.hpp"
#include "test_pages.hpp"

namespace book {
namespace {

using testing_pages::addPage;
using testing_pages::addWholeBook;
using testing_pages::Journal;

TEST(StartupTest, SilencesTheLogAfterTheScreenLine) {
  platform::Platform platform(harness::headlessOptions());
  // Opened by hand first, so the silence found at the end can only come from the Book constructor.
  platform.log.setSilenced(false);
  Book book(platform);
  ASSERT_FALSE(platform.log.captured().empty());
  EXPECT_EQ(platform.log.captured().back(), "Android screen is big");
  EXPECT_TRUE(platform.log.silenced());
}

TEST(StartupTest, DefaultsObjectsAndFirstPage) {
  harness::BookHarness h;
  h.book->pages.clear();
  auto journal = std::make_shared<Journal>();
  // What the first page sees while it is built, before its show sets the life-cycle flags.
  std::optional<bool> scChangeAtCreate, isPausedAtCreate;
  // Registered before addWholeBook, which passes over a path that already has a page.
  addPage(*h.book, "cover", journal, {.showBM = false, .onCreate = [&](Book& b, const CreateArgs&) {
                                        scChangeAtCreate = b.gal.scChange;
                                        isPausedAtCreate = b.gal.isPaused;
                                      }});
  addWholeBook(*h.book, journal);
  Gal& gal = h.gal();
  // Values that start-up has to overwrite: pageNum 3 must become 21, lang reo must become eng, and
  // a field left alone would fail below.
  gal.firstRun = false;
  gal.audioOn = false;
  h.platform.audio->setMasterVolume(0.3);
  gal.lang = "reo";
  gal.scChange = true;
  gal.isPaused = true;
  gal.isTextOn = false;
  gal.isVoOn = false;
  gal.discover = false;
  gal.cover = false;
  gal.pageCur = 7;
  gal.pageLast = 6;
  gal.part = 2;
  gal.pageNum = 3;
  h.start();

  EXPECT_TRUE(gal.firstRun);
  EXPECT_TRUE(gal.audioOn);
  EXPECT_EQ(h.platform.audio->masterVolume(), 1);
  EXPECT_EQ(gal.lang, "eng");
  // An optional that was never filled differs from false, so this also proves that create ran.
  EXPECT_EQ(scChangeAtCreate, false);
  EXPECT_EQ(isPausedAtCreate, false);
  EXPECT_TRUE(gal.isTextOn);
  EXPECT_TRUE(gal.isVoOn);
  EXPECT_TRUE(gal.discover);
  EXPECT_TRUE(gal.cover);
  EXPECT_EQ(gal.pageCur, PageId(std::string("cover")));
  EXPECT_EQ(gal.pageLast, PageId(std::string("cover")));
  EXPECT_FALSE(gal.part.has_value());
  EXPECT_EQ(gal.pageNum, 21);
  // Off while the cover was being built, as checked above, and on once it is shown.
  EXPECT_TRUE(gal.scChange);
  EXPECT_FALSE(gal.isPaused);
  EXPECT_EQ(h.system().calls("statusBar").size(), 1u);

  // The rectangles above every scene: testIdle below blackScreen.
  const auto& top = h.platform.stage.top;
  auto testIdle = top->findByName("testIdle");
  auto black = top->findByName("_gal.blackScreen");
  ASSERT_TRUE(testIdle && black);
  EXPECT_LT(top->indexOf(testIdle.get()), top->indexOf(black.get()));
  EXPECT_FALSE(testIdle->isVisible);
  EXPECT_TRUE(testIdle->isHitTestable);
  EXPECT_EQ(black->alpha, 0);
  EXPECT_EQ(black->width(), h.book->device.screenWidth);
  // The same object, not a copy, so a fade through gal moves the rectangle on the stage.
  EXPECT_EQ(gal.blackScreen, black);

  EXPECT_EQ(journal->whats(), (std::vector<std::string>{"create cover", "setup cover"}));
}

TEST(StartupTest, StateLine) {
  harness::BookHarness h;
  h.book->pages.clear();
  addWholeBook(*h.book, std::make_shared<Journal>());
  h.start();
  EXPECT_EQ(h.state(),
            "state page=cover last=cover part=- lang=eng text=1 vo=1 audio=1 paused=0 "
            "scene=scene_1 overlay=- tasks=0/3,0/7,0/3,0/12");
  h.control().changePage(3);
  h.wait(1000);
  h.control().partPlay();
  EXPECT_EQ(h.state(),
            "state page=3 last=cover part=1 lang=eng text=1 vo=1 audio=1 paused=0 "
            "scene=scene_2 overlay=- tasks=0/3,0/7,0/3,0/12");
}

TEST(StartupTest, ScriptStateStep) {
  harness::BookHarness h;
  addWholeBook(*h.book, std::make_shared<Journal>());
  h.start();
  ASSERT_TRUE(h.runner.run("wait 500\nstate\nsounds\n").ok);
  // The wait step prints nothing, which leaves one line for state and one for sounds.
  ASSERT_EQ(h.printed.size(), 2u);
  EXPECT_NE(h.printed[0].find("state page=cover last=cover part=-"), std::string::npos);
  EXPECT_EQ(h.printed[1], "sounds");
}

struct NarrationCase {
  const char* name;
  const char* lang;
  int page;
  int part;
  const char* narration;
};

class NarrationTest : public testing::TestWithParam<NarrationCase> {};

TEST_P(NarrationTest, NamedByLanguagePageAndPartCounter) {
  const NarrationCase& c = GetParam();
  harness::BookHarness h;
  h.book->pages.clear();  // the test's own pages stand in for the book's
  auto journal = std::make_shared<Journal>();
  auto speak = [](Book& b) { b.pageMachine.voPlay({}); };
  h.book->pages.clear();  // test pages only, in place of the book's own
  addPage(*h.book, std::to_string(c.page), journal, {.partBodies = {speak, speak}});
  addWholeBook(*h.book, journal);
  h.start();
  h.control().changePage(c.page);
  h.wait(1000);
  // Set after the page is up, so the language has to be read when the part runs or later, not when
  // the page is made.
  h.gal().lang = c.lang;
  // Each call moves the part counter on by one, so two calls reach part 2.
  for (int n = 0; n < c.part; ++n) h.control().partPlay();
  const double asked = h.now();
  // The voice starts 1000 ms after it is asked for, and 1100 leaves room for the frame it lands
  // in.
  h.wait(1100);

  std::vector<platform::MixerRecord> plays;
  for (const auto& record : h.platform.audio->record())
    if (record.what == "play" && record.channel == 1) plays.push_back(record);
  ASSERT_FALSE(plays.empty());
  // The last play belongs to the last part asked for. The closing dot ends the file name, so
  // reo/reo_12_2. cannot match a name such as reo_12_20.
  EXPECT_NE(plays.back().sound.find(std::string(c.lang) + "/" + c.narration + "."),
            std::string::npos)
      << plays.back().sound;
  EXPECT_NEAR(plays.back().time - asked, 1000, platform::Runtime::kFrameMs);
}

const NarrationCase kNarrations[] = {
    {.name = "FirstPartInEnglish", .lang = "eng", .page = 9, .part = 1, .narration = "eng_9_1"},
    {.name = "SecondPartInMaori", .lang = "reo", .page = 12, .part = 2, .narration = "reo_12_2"},
};

INSTANTIATE_TEST_SUITE_P(Names, NarrationTest, testing::ValuesIn(kNarrations), harness::rowName);

}  // namespace
}  // namespace book
