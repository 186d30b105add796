/*
 * Drives the sound manager through loading, channel choice, starting volumes, sequences, sync
 * groups and completions, using generated sound files and a simulated clock. A test loads its
 * lists with `start`, makes requests, advances the clock and compares the mixer's record, the
 * channel each name holds and the log lines. Sounds of the global list last 300 ms and page sounds
 * 2000 ms unless a test says otherwise, and the checkpoints are computed from that. Many tests
 * turn on what happens later: a sequence step waiting for its delay, or a completion that arrives
 * after the page has changed.
 */
#include <unistd.h>

#include <set>

#include "audiolist_fixture.hpp"
#include "framework/sounds_line.hpp"
#include "harness/book_harness.hpp"
#include "harness/row_names.hpp"

namespace book {
namespace {

using Paths = std::vector<std::string>;

// --- Loading -------------------------------------------------------------------------

struct LoadCase {
  const char* name;
  bool apple;
  const char* list;
  const char* sound;
  const char* path;
};

class LoadTable : public AudiolistTest, public testing::WithParamInterface<LoadCase> {};

// `at` throws for a name that is not loaded, so a missing record fails the row before any path is
// compared.
TEST_P(LoadTable, LoadsTheRecordsFile) {
  const LoadCase& c = GetParam();
  start(c.list, 2000, c.apple);
  EXPECT_EQ(sounds->loaded().at(c.sound).audio->path, c.path);
}

const LoadCase kLoadRows[] = {
    {.name = "ChirpOnApple",
     .apple = true,
     .list = "p_9",
     .sound = "chirp1",
     .path = "audio/zeko_chirp1.m4a"},
    {.name = "ChirpElsewhere",
     .apple = false,
     .list = "p_9",
     .sound = "chirp1",
     .path = "audio/zeko_chirp1.ogg"},
    {.name = "WavOnApple",
     .apple = true,
     .list = "p_9",
     .sound = "flute3",
     .path = "audio/zeko_flute3.wav"},
    {.name = "WavElsewhere",
     .apple = false,
     .list = "p_9",
     .sound = "flute3",
     .path = "audio/zeko_flute3.wav"},
    {.name = "Flute7",
     .apple = false,
     .list = "p_9",
     .sound = "flute7",
     .path = "audio/zeko_flute7.ogg"},
    {.name = "Flute8SharesFlute7",
     .apple = false,
     .list = "p_9",
     .sound = "flute8",
     .path = "audio/zeko_flute7.ogg"},
    {.name = "Excite1",
     .apple = false,
     .list = "p_9",
     .sound = "excite1",
     .path = "audio/zeko_alert1.ogg"},
    {.name = "Away", .apple = true, .list = "p_9", .sound = "away", .path = "audio/fall1.wav"},
    {.name = "TapSound",
     .apple = false,
     .list = "p_9",
     .sound = "btn_select",
     .path = "audio/btn_select.wav"},
    {.name = "PageSound",
     .apple = false,
     .list = "p_9",
     .sound = "crickets",
     .path = "audio/pg9_crickets.ogg"},
    {.name = "PageSoundOnApple",
     .apple = true,
     .list = "p_cover",
     .sound = "tui",
     .path = "audio/cover_tui.m4a"},
};
INSTANTIATE_TEST_SUITE_P(Files, LoadTable, testing::ValuesIn(kLoadRows), harness::rowName);

TEST_F(AudiolistTest, GlobalListHoldsItsRecordsAndLoadsOnce) {
  start();
  int global = 0;
  for (const auto& [name, sound] : sounds->loaded()) global += sound.focus == "global";
  // Counts the records of the global list; adding or removing one changes this number and the
  // count of repeated lines below.
  EXPECT_EQ(global, 47);
  EXPECT_EQ(sounds->loaded().at("crickets").focus, "local");

  // Gives btn_select a channel and a volume first, so that the second `create` has state it could
  // wrongly reset.
  sounds->play({.name = "btn_select", .channel = 12, .volume = 0.5});
  std::size_t before = audio.record().size();
  log.clearCaptured();
  sounds->create({.list = "global"});
  EXPECT_EQ(log.count("AUDIO ALREADY LOADED "), 47);
  EXPECT_EQ(log.captured().front(), "AUDIO ALREADY LOADED btn_select");
  EXPECT_EQ(audio.record().size(), before);
  EXPECT_EQ(channelOf("btn_select"), 12);
  EXPECT_EQ(sounds->loaded().at("btn_select").volOrig, 0.5);
}

TEST_F(AudiolistTest, EveryPageListExistsAndUnknownListsLoadNothing) {
  start();
  for (std::string page : {"p_cover", "p_fguide", "p_game", "p_interact"}) {
    EXPECT_TRUE(soundLists().count(page)) << page;
  }
  for (int page = 1; page <= 21; ++page) {
    EXPECT_TRUE(soundLists().count("p_" + std::to_string(page))) << page;
  }
  std::size_t loaded = sounds->loaded().size();
  // A list name that does not exist and a request with no name end the same way: one line in the
  // log and nothing loaded.
  sounds->create({.list = "p_12ways"});
  sounds->create({});
  EXPECT_EQ(log.count("** NO AUDIO, audioList is empty **"), 2);
  EXPECT_EQ(sounds->loaded().size(), loaded);
}

struct CarryOverCase {
  const char* name;
  const char* list;
  const char* sound;
};

// These sounds are listed with a page but must outlive it, so their records carry both the global
// focus and the mark for all scenes.
class CarryOverRecords : public AudiolistTest, public testing::WithParamInterface<CarryOverCase> {};

TEST_P(CarryOverRecords, AreGlobalForAllScenes) {
  start(GetParam().list);
  const LoadedSound& sound = sounds->loaded().at(GetParam().sound);
  EXPECT_EQ(sound.focus, "global");
  EXPECT_TRUE(sound.allScenes);
}

const CarryOverCase kCarryOverRows[] = {
    {.name = "Page1Music", .list = "p_1", .sound = "music1"},
    {.name = "Page14Music", .list = "p_14", .sound = "music1"},
    {.name = "Page3MusicOut", .list = "p_3", .sound = "music_out"},
};
INSTANTIATE_TEST_SUITE_P(Lists, CarryOverRecords, testing::ValuesIn(kCarryOverRows),
                         harness::rowName);

TEST_F(AudiolistTest, StreamsOpenAtEachPlay) {
  start("p_3");
  // A stream has no audio object until it is played, and a second play opens a new one instead of
  // reusing the first. Code that keeps the old pointer would be holding the previous play.
  EXPECT_EQ(sounds->loaded().at("music").audio, nullptr);
  sounds->play({.name = "music", .channel = 2});
  auto first = sounds->loaded().at("music").audio;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->path, "audio/pg3_music.ogg");
  EXPECT_TRUE(first->stream);
  sounds->play({.name = "music", .channel = 2});
  EXPECT_NE(sounds->loaded().at("music").audio, first);
}

// --- Channels --------------------------------------------------------------------------

TEST_F(AudiolistTest, FreeChannelRule) {
  start();
  // The search for a free channel starts at 10. A channel counts as taken while it is active, and
  // also while a sound that has ended still names it, which is why btn_bm gets 11.
  sounds->play({.name = "btn_select"});
  EXPECT_EQ(channelOf("btn_select"), 10);
  runtime.advance(500);  // it has ended but still names channel 10
  ASSERT_FALSE(audio.isActive(10));
  sounds->play({.name = "btn_bm"});
  EXPECT_EQ(channelOf("btn_bm"), 11);
  sounds->play({.name = "btn_select"});  // gives 10 up for a new channel
  EXPECT_EQ(channelOf("btn_select"), 12);
  sounds->play({.name = "btn_clicks"});
  // Nothing names channel 10 any more since btn_select moved to 12, so it is the lowest free one
  // again.
  EXPECT_EQ(channelOf("btn_clicks"), 10);

  sounds->play({.name = "crickets", .channel = 3, .loop = true});
  // A requested channel that is busy is not taken over; the request moves to the first free one,
  // 13, and the crickets keep playing.
  sounds->play({.name = "rustle", .channel = 3});
  EXPECT_EQ(channelOf("rustle"), 13);
  EXPECT_EQ(audio.soundOn(3), sounds->loaded().at("crickets").audio);
  EXPECT_TRUE(audio.isPlaying(3));
}

TEST_F(AudiolistTest, NoFreeChannelDropsTheRequestWithALine) {
  start();
  // Fills every channel the free search may use. Channels 1 to 9 are idle, yet btn_select is
  // dropped: they are given out only when a request names them, as "appear" does with 5.
  for (int channel = 10; channel <= kChannels; ++channel) {
    sounds->play({.name = "crickets", .channel = channel, .loop = true});
  }
  std::size_t before = records("play").size();
  sounds->play({.name = "btn_select"});
  sounds->play({.name = "appear", .channel = 5});
  sounds->play({.name = "rustle", .channel = 5});  // channel 5 busy, none free
  EXPECT_EQ(records("play").size(), before + 1);
  EXPECT_EQ(log.count("** NO FREE CHANNEL FOR = btn_select **"), 1);
  EXPECT_EQ(log.count("** NO FREE CHANNEL FOR = rustle **"), 1);
}

// The check covers `play`, the entries of a sync and `stopList`. A refused request reaches the
// mixer with no call and leaves the sound without a channel.
TEST_F(AudiolistTest, ChannelOutsideTheMixerIsRefused) {
  start();
  sounds->play({.name = "crickets", .channel = kChannels + 1});
  sounds->play({.name = "crickets", .channel = 0});
  sounds->play({.sync = {{.name = "appear", .channel = 99}}});
  sounds->stopList(-2);
  EXPECT_TRUE(records("play").empty());
  EXPECT_TRUE(records("stop").empty());
  EXPECT_EQ(log.count("** NO SUCH CHANNEL = 17 **"), 1);
  EXPECT_EQ(log.count("** NO SUCH CHANNEL = 0 **"), 1);
  EXPECT_EQ(log.count("** NO SUCH CHANNEL = 99 **"), 1);
  EXPECT_EQ(log.count("** NO SUCH CHANNEL = -2 **"), 1);
  EXPECT_EQ(channelOf("crickets"), 0);
}

// `channelSlam` differs from `channel`: it takes the channel even when a sound is playing there.
TEST_F(AudiolistTest, ChannelSlamPlaysOverABusyChannel) {
  start();
  sounds->play({.name = "crickets", .channel = 3, .loop = true});
  sounds->play({.name = "appear", .channelSlam = 3});
  EXPECT_EQ(audio.soundOn(3), sounds->loaded().at("appear").audio);
  EXPECT_EQ(channelOf("appear"), 3);
}

TEST_F(AudiolistTest, ARequestMovedOffABusyChannelSetsTheVolumeOfTheOneItPlaysOn) {
  start();
  sounds->play({.name = "crickets", .channel = 3, .volume = 0.5, .loop = true});
  sounds->play({.name = "rustle", .channel = 3, .volume = 0.8});
  // A list step is moved in the same way as a single sound, and its volume must follow it to
  // channel 11. Setting it on the requested channel would change the crickets instead.
  sounds->play({.channel = 3, .volume = 0.3, .list = {"btn_select"}});
  runtime.advance(20);
  EXPECT_DOUBLE_EQ(audio.volume(3), 0.5);
  EXPECT_EQ(channelOf("rustle"), 10);
  EXPECT_DOUBLE_EQ(audio.volume(10), 0.8);
  EXPECT_EQ(channelOf("btn_select"), 11);
  EXPECT_DOUBLE_EQ(audio.volume(11), 0.3);
}

TEST(AudiolistChannels, EveryGlobalAndLargestPageSoundFindsAFreeChannel) {
  harness::BookHarness book;
  book.start();
  // While the flag is false `play` returns without a line, and the zero count below would then
  // prove nothing.
  ASSERT_TRUE(book.gal().scChange);
  book.book->audiolist.create({.list = "p_19"});
  for (const std::string list : {"global", "p_19"}) {
    for (const SoundRecord& record : soundLists().at(list)) {
      book.book->audiolist.play({.name = record.name});
    }
  }
  book.wait(100);
  EXPECT_EQ(book.platform.log.count("** NO FREE CHANNEL FOR"), 0);
  for (const std::string list : {"global", "p_19"}) {
    for (const SoundRecord& record : soundLists().at(list)) {
      EXPECT_TRUE(book.book->audiolist.loaded().at(record.name).channel) << record.name;
    }
  }
}

TEST_F(AudiolistTest, UnloadedSoundPrintsBothLinesAndPlaysNothing) {
  start();
  std::size_t before = records("play").size();
  sounds->play({.name = "nightingale"});
  // Compares the whole log, so the two lines must come in this order and with nothing else.
  EXPECT_EQ(log.captured(), (Paths{"** SOUND NOT FOUND = nightingale **",
                                   "** PLAYLIST SOUND NOT FOUND = nightingale **"}));
  EXPECT_EQ(records("play").size(), before);
}

TEST_F(AudiolistTest, NothingPlaysWhileThePageIsChanging) {
  start();
  gal.scChange = false;
  sounds->play({.name = "crickets", .channel = 3});
  EXPECT_TRUE(records("play").empty());
  EXPECT_TRUE(log.captured().empty());

  // `playRaw` ignores the page flag, which lets the page curl sound during the change itself. It
  // uses a free channel but does not record it on the sound.
  sounds->playRaw({.name = "page_curl"});
  EXPECT_EQ(playedOn(10), (Paths{"audio/page_curl.wav"}));
  EXPECT_EQ(channelOf("page_curl"), 0);
}

TEST_F(AudiolistTest, PauseAndIsChannelPlaying) {
  start();
  // The answer is false for a loaded sound without a channel, for an unknown name and, further
  // down, for a paused sound.
  EXPECT_FALSE(sounds->isChannelPlaying({.name = "crickets"}));
  EXPECT_FALSE(sounds->isChannelPlaying({.name = "nightingale"}));
  sounds->pause({.name = "crickets"});  // no channel yet: nothing
  sounds->play({.name = "crickets", .channel = 3, .loop = true});
  EXPECT_TRUE(sounds->isChannelPlaying({.name = "crickets"}));
  sounds->pause({.name = "crickets"});
  EXPECT_FALSE(sounds->isChannelPlaying({.name = "crickets"}));
  EXPECT_TRUE(audio.isPaused(3));
}

// --- Volumes under narration -------------------------------------------------------------

struct NarrationRuleCase {
  const char* name;
  bool voExcept;
  // Either a length in ms or a bool; empty means that the request has no fade.
  std::optional<FadeInArg> fadeIn;
  double expected;
};

class NarrationRuleAtStart : public AudiolistTest,
                             public testing::WithParamInterface<NarrationRuleCase> {};

TEST_P(NarrationRuleAtStart, SetsTheStartingVolume) {
  writeNarration("eng_9_1", 5000);
  start();
  sounds->vo({.name = "eng_9_1", .delay = 1});
  runtime.advance(50);
  // Without a narration already playing, every row would end at 0.5 and the quartered ones would
  // fail for the wrong reason.
  ASSERT_TRUE(audio.isPlaying(1));
  sounds->play({.name = "crickets",
                .channel = 3,
                .volume = 0.5,
                .loop = true,
                .fadeIn = GetParam().fadeIn,
                .voExcept = GetParam().voExcept});
  // Longer than the longest fade of the rows, 1000 ms, and short enough for the 5000 ms narration
  // to be still playing.
  runtime.advance(1500);
  EXPECT_NEAR(audio.volume(3), GetParam().expected, 1e-9);
}

const NarrationRuleCase kNarrationRuleRows[] = {
    {.name = "Quartered", .voExcept = false, .fadeIn = std::nullopt, .expected = 0.125},
    {.name = "Spared", .voExcept = true, .fadeIn = std::nullopt, .expected = 0.5},
    {.name = "FadesToTheQuarter", .voExcept = false, .fadeIn = 500.0, .expected = 0.125},
    {.name = "SparedFade", .voExcept = true, .fadeIn = 500.0, .expected = 0.5},
    {.name = "FadeAsTrueTakesOneSecond", .voExcept = false, .fadeIn = true, .expected = 0.125},
};
INSTANTIATE_TEST_SUITE_P(Rule, NarrationRuleAtStart, testing::ValuesIn(kNarrationRuleRows),
                         harness::rowName);

TEST_F(AudiolistTest, FadeInAsTrueLastsOneSecond) {
  start();
  // `true` stands for 1000 ms, so halfway the volume is 0.8 / 2 = 0.4, give or take a frame.
  sounds->play({.name = "crickets", .channel = 3, .volume = 0.8, .loop = true, .fadeIn = true});
  auto fades = records("fade", 3);
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0].ms, 1000);
  EXPECT_EQ(fades[0].value, 0.8);
  runtime.advance(500);
  EXPECT_NEAR(audio.volume(3), 0.4, 0.02);
}

// The channel keeps the lowered 0.8 / 4 = 0.2 after the sound has ended, because with narration
// switched off its end brings nothing back. The next play must aim for the requested 0.8 and not
// for that leftover level.
TEST_F(AudiolistTest, AReducedSoundPlayedAgainWithoutNarrationRisesToItsVolume) {
  writeNarration("eng_9_1", 500);
  start();
  sounds->vo({.name = "eng_9_1", .delay = 1});
  runtime.advance(50);
  sounds->play({.name = "appear", .channel = 3, .volume = 0.8});
  ASSERT_NEAR(audio.volume(3), 0.2, 1e-9);
  gal.isVoOn = false;  // the narration ends with no return
  runtime.advance(3000);
  ASSERT_NEAR(audio.volume(3), 0.2, 1e-9);
  sounds->play({.name = "appear", .channel = 3, .volume = 0.8, .fadeIn = 500.0});
  runtime.advance(1000);
  EXPECT_NEAR(audio.volume(3), 0.8, 1e-9);
}

// Here the first narration did return the sound to 0.8. A later play with `voExcept` must reach
// the same level under a second narration, untouched by what the first duck and return left
// behind.
TEST_F(AudiolistTest, AReturnedSoundSparedUnderALaterNarrationRisesToItsVolume) {
  writeNarration("eng_9_1", 500);
  writeNarration("eng_9_2", 5000);
  start();
  sounds->play({.name = "appear", .channel = 3, .volume = 0.8});
  sounds->vo({.name = "eng_9_1", .delay = 1});
  runtime.advance(1700);  // ducked, then returned
  ASSERT_NEAR(audio.volume(3), 0.8, 1e-9);
  runtime.advance(800);  // "appear" has ended
  ASSERT_FALSE(audio.isActive(3));
  sounds->vo({.name = "eng_9_2", .delay = 1});
  runtime.advance(50);
  sounds->play({.name = "appear", .channel = 3, .volume = 0.8, .fadeIn = 200.0, .voExcept = true});
  runtime.advance(500);
  EXPECT_NEAR(audio.volume(3), 0.8, 1e-9);
}

// --- Sequences ----------------------------------------------------------------------------

TEST_F(AudiolistTest, ListWithLoopAlternatesUntilStopped) {
  start();
  sounds->play({.channel = 6, .loop = true, .list = {"btn_select", "btn_bm"}});
  runtime.advance(1500);  // 300 ms sounds, 1 ms apart
  auto played = playedOn(6);
  ASSERT_GE(played.size(), 4u);
  for (std::size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i], i % 2 ? "audio/btn_bm.wav" : "audio/btn_select.wav");
  }
  // Ends both the sound that is playing and the sequence behind it. The 2000 ms that follow would
  // hold several more steps if one were still scheduled.
  sounds->stopList(6);
  EXPECT_FALSE(audio.isActive(6));
  std::size_t count = playedOn(6).size();
  runtime.advance(2000);
  EXPECT_EQ(playedOn(6).size(), count);
}

TEST_F(AudiolistTest, StopListStopsAStepWaitingForItsDelay) {
  start();
  // The delay applies before every step: after the first sound ends at 2300 ms the second is due
  // at 4300. The channel is silent at 2400, so `stopList` has to cancel a waiting step and not
  // just a sound.
  sounds->play({.channel = 6, .delay = 2000, .list = {"btn_select", "btn_bm"}});
  runtime.advance(2400);  // the first sound played from 2000 to 2300; the second waits
  ASSERT_EQ(playedOn(6), (Paths{"audio/btn_select.wav"}));
  sounds->stopList(6);
  // A new list on the channel sets a mark of its own, which the stopped step does not share.
  sounds->play({.channel = 6, .delay = 1, .list = {"btn_box"}});
  runtime.advance(3000);
  EXPECT_EQ(playedOn(6), (Paths{"audio/btn_select.wav", "audio/btn_box.wav"}));
}

TEST_F(AudiolistTest, AnEndlessListKeepsNoFinishedStepTimer) {
  start();
  sounds->play({.channel = 6, .loop = true, .list = {"btn_select", "btn_bm"}});
  // Weak pointers don't keep a timer alive, so a sample that has not expired is one the program
  // still holds. If each step kept the one before it, a list that loops for hours would grow
  // without end.
  std::vector<std::weak_ptr<platform::Timer>> steps;
  for (int second = 0; second < 60; ++second) {
    runtime.advance(1000);
    steps.push_back(gal.timer("rand"));
  }
  ASSERT_GE(playedOn(6).size(), 150u);
  int held = 0;
  for (const auto& step : steps) held += !step.expired();
  EXPECT_LE(held, 1);  // the latest, which the stash holds
}

// With a delay of 100 the steps play at about 100 to 400 ms and 500 to 800 ms, and nothing follows
// in the remaining time.
TEST_F(AudiolistTest, ListWithoutLoopEndsAfterItsLastSound) {
  start();
  sounds->play({.channel = 6, .delay = 100, .list = {"btn_select", "btn_bm"}});
  runtime.advance(50);
  EXPECT_TRUE(playedOn(6).empty());  // each step waits its delay
  runtime.advance(3000);
  EXPECT_EQ(playedOn(6), (Paths{"audio/btn_select.wav", "audio/btn_bm.wav"}));
}

TEST_F(AudiolistTest, RandomWithoutLoopPlaysAsManyPicksAsNames) {
  start();
  std::vector<std::string> names{"chirp3", "chirp4", "chirp5", "chirp6", "chatter4"};
  sounds->play({.channel = 8, .random = names});
  runtime.advance(5000);
  auto played = playedOn(8);
  // Five names give five picks, but a name may be drawn twice, so the loop below checks that each
  // path belongs to the set and not that all five appear.
  EXPECT_EQ(played.size(), 5u);
  std::set<std::string> files;
  for (const auto& name : names) files.insert(sounds->loaded().at(name).audio->path);
  for (const auto& path : played) EXPECT_TRUE(files.count(path)) << path;
}

TEST_F(AudiolistTest, ListStepOnABusyChannelMovesAndTheSequenceEnds) {
  start();
  sounds->play({.channel = 6, .delay = 100, .list = {"btn_select", "btn_bm", "btn_box"}});
  // Takes channel 6 before the first step is due at 100 ms. That step moves to channel 10 and
  // plays there, but the sequence does not go on: btn_bm and btn_box are not heard.
  sounds->play({.name = "crickets", .channel = 6, .loop = true});
  runtime.advance(3000);
  EXPECT_EQ(playedOn(10), (Paths{"audio/btn_select.wav"}));
  EXPECT_EQ(playedOn(6), (Paths{"audio/pg9_crickets.ogg"}));
}

TEST_F(AudiolistTest, SequenceStepsPlayAtTheRequestsVolumeAndShareOneTimerKey) {
  start();
  // A request's volume holds for the steps of its sequence too, including those picked at random.
  sounds->play({.channel = 4, .volume = 0.6, .loop = true, .random = {"chirp4", "male3"}});
  sounds->play({.channel = 5, .loop = true, .list = {"btn_select"}});
  runtime.advance(20);
  EXPECT_NEAR(audio.volume(4), 0.6, 1e-9);
  EXPECT_EQ(gal.timerStash().count("rand"), 1u);
}

// --- Sync -------------------------------------------------------------------------------

TEST_F(AudiolistTest, SyncEntriesKeepTheirOwnVolumesChannelsAndFades) {
  start("p_cover");
  // The fade of the request is the default for its entries: harp and tui take the 400 ms, while
  // popUp turns it off with its own `false`.
  sounds->play({.fadeIn = 400.0,
                .sync = {{.name = "harp", .channel = 3, .volume = 0.2},
                         {.name = "tui", .channel = 4, .volume = 0.5, .loop = true},
                         {.name = "popUp", .volume = 0.9, .fadeIn = false}}});
  EXPECT_EQ(channelOf("popUp"), 10);
  EXPECT_TRUE(records("fade", 10).empty());
  EXPECT_EQ(records("fade", 3).at(0).value, 0.2);
  EXPECT_EQ(records("fade", 4).at(0).value, 0.5);
  // In a play record the value is the number of extra runs; `true` becomes -1, an endless loop.
  EXPECT_EQ(records("play", 4).at(0).value, -1);
  runtime.advance(500);
  EXPECT_NEAR(audio.volume(3), 0.2, 1e-9);
  EXPECT_NEAR(audio.volume(4), 0.5, 1e-9);
  EXPECT_NEAR(audio.volume(10), 0.9, 1e-9);
}

TEST_F(AudiolistTest, SyncEntriesWithoutChannelsTakeDistinctFreeChannels) {
  start("p_cover");
  int ends = 0;
  // The completion belongs to the whole request but runs once per entry, so two sounds give two
  // calls.
  sounds->play({.onComplete = [&] { ++ends; },
                .sync = {{.name = "chimes", .volume = 0.5}, {.name = "zeko"}}});
  EXPECT_EQ(channelOf("chimes"), 10);
  EXPECT_EQ(channelOf("zeko"), 11);
  EXPECT_NEAR(audio.volume(10), 0.5, 1e-9);
  EXPECT_NEAR(audio.volume(11), 1, 1e-9);
  runtime.advance(3000);
  EXPECT_EQ(ends, 2);
}

// --- Completions ------------------------------------------------------------------------

struct CompletionCase {
  const char* name;
  LoopArg loop;
  // Applied 500 ms into the sound. It is empty for the rows that let the sound run on, and calling
  // an empty `std::function` would throw, hence the test before the call.
  std::function<void(AudiolistTest&, Audiolist&, platform::Audio&, Gal&)> meanwhile;
  int completions;
};

class Completions : public AudiolistTest, public testing::WithParamInterface<CompletionCase> {};

TEST_P(Completions, RunOnlyAtANaturalEndOfALivePage) {
  start();
  int ends = 0;
  sounds->play(
      {.name = "crickets", .channel = 3, .loop = GetParam().loop, .onComplete = [&] { ++ends; }});
  runtime.advance(500);
  if (GetParam().meanwhile) GetParam().meanwhile(*this, *sounds, audio, gal);
  // Brings the clock to 6500 ms, past the 4000 ms that two runs of the 2000 ms sound take, so a
  // late completion would be counted.
  runtime.advance(6000);
  EXPECT_EQ(ends, GetParam().completions);
}

// The rows that interrupt the sound expect 0, whichever way it was stopped or its owner went away.
// `ManagerGone` destroys the object that its second argument refers to, so it works through the
// fixture alone.
const CompletionCase kCompletionRows[] = {
    {.name = "NaturalEnd", .completions = 1},
    {.name = "LoopOnceMore", .loop = 1, .completions = 1},
    {.name = "EndlessLoop", .loop = true, .completions = 0},
    {.name = "Stopped",
     .meanwhile = [](auto&, auto&, auto& a, auto&) { a.stop(3); },
     .completions = 0},
    {.name = "FadedOut",
     .meanwhile = [](auto&, auto& s, auto&, auto&) { s.fadeOut({.channel = 3}); },
     .completions = 0},
    {.name = "ListStopped",
     .meanwhile = [](auto&, auto& s, auto&, auto&) { s.stopList(3); },
     .completions = 0},
    {.name = "PageLeft",
     .meanwhile = [](auto&, auto&, auto&, auto& g) { g.scChange = false; },
     .completions = 0},
    {.name = "Disposed",
     .meanwhile = [](auto&, auto& s, auto&, auto&) { s.dispose(); },
     .completions = 0},
    {.name = "FreedWhilePlaying",
     .meanwhile = [](auto&, auto& s, auto& a,
                     auto&) { a.dispose(s.loaded().at("crickets").audio); },
     .completions = 0},
    {.name = "ManagerGone",
     .meanwhile = [](auto& t, auto&, auto&, auto&) { t.destroyManager(); },
     .completions = 0},
};
INSTANTIATE_TEST_SUITE_P(Ends, Completions, testing::ValuesIn(kCompletionRows), harness::rowName);

// A request of page 1 whose sound ends just after page 2 was shown: the page is left and the
// next one shown in the last frame before the sound's end is handled.
struct AcrossPagesCase {
  const char* name;
  const char* list;
  std::function<void(Audiolist&, std::function<void()> done)> onPage1;
  // When the sound of `onPage1` ends, in ms from the request. The page is changed just before this
  // moment, so a value that is off by more than a frame misses the case.
  double endsAt;
  std::function<void(Audiolist&)> onPage2;
  Paths playsOnPage2;
};

class CompletionsAcrossPages : public AudiolistTest,
                               public testing::WithParamInterface<AcrossPagesCase> {};

// The page flag alone can't pass this test: it is false and true again within a single frame, so
// by the time the sound ends the page looks live. A request has to be tied to the page that made
// it.
TEST_P(CompletionsAcrossPages, DoNothingOnTheNextPage) {
  const AcrossPagesCase& c = GetParam();
  start(c.list);
  int ran = 0;
  c.onPage1(*sounds, [&] { ++ran; });
  runtime.advance(c.endsAt - 20);
  std::size_t from = audio.record().size();
  // Scheduling the change as a timer makes it happen inside the next frame, with no frame in
  // between that could see the flag as false.
  runtime.timers.schedule(1, [&](platform::TimerEvent&) {
    gal.scChange = false;
    sounds->dispose();
    gal.scChange = true;
    if (c.onPage2) c.onPage2(*sounds);
  });
  runtime.frame();
  ASSERT_LT(runtime.now(), c.endsAt);
  runtime.advance(3000);
  EXPECT_EQ(ran, 0);
  // Channel 0 again means any channel, so a leftover step of the old list is caught even if it was
  // moved elsewhere.
  EXPECT_EQ(playedOn(0, from), c.playsOnPage2);
}

// The sounds are ones that `dispose` leaves playing, so they end naturally on the second page. The
// list row ignores `done` and is judged by what plays: btn_box and no btn_bm, although both lists
// use channel 6.
const AcrossPagesCase kAcrossPagesRows[] = {
    {.name = "GlobalSound",
     .list = "p_9",
     .onPage1 = [](Audiolist& s, auto done) { s.play({.name = "btn_select", .onComplete = done}); },
     .endsAt = 300},
    {.name = "SyncOfGlobalSounds",
     .list = "p_9",
     .onPage1 =
         [](Audiolist& s, auto done) {
           s.play({.onComplete = done, .sync = {{.name = "btn_bm"}, {.name = "btn_box"}}});
         },
     .endsAt = 300},
    {.name = "CarryOverStream",
     .list = "p_1",
     .onPage1 = [](Audiolist& s,
                   auto done) { s.play({.name = "music1", .channel = 2, .onComplete = done}); },
     .endsAt = 2000},
    {.name = "ListOnAChannelTheNextPageUsesToo",
     .list = "p_9",
     .onPage1 =
         [](Audiolist& s, auto) {
           s.play({.channel = 6, .loop = true, .list = {"btn_select", "btn_bm"}});
         },
     .endsAt = 300 + platform::Runtime::kFrameMs,  // the first step plays in the first frame
     .onPage2 = [](Audiolist& s) { s.play({.channel = 6, .list = {"btn_box"}}); },
     .playsOnPage2 = {"audio/btn_box.wav"}},
};
INSTANTIATE_TEST_SUITE_P(Requests, CompletionsAcrossPages, testing::ValuesIn(kAcrossPagesRows),
                         harness::rowName);

TEST_F(AudiolistTest, LoopOnePlaysTwiceAndCompletesOnce) {
  start();
  int ends = 0;
  // A number gives the extra runs, so 1 means two runs of 2000 ms. At 3000 ms the second is under
  // way with no completion yet, and by 4500 both are over.
  sounds->play({.name = "appear", .channel = 3, .loop = 1, .onComplete = [&] { ++ends; }});
  EXPECT_EQ(records("play", 3).at(0).value, 1);
  runtime.advance(3000);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(audio.isPlaying(3));  // the second run
  runtime.advance(1500);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(audio.isActive(3));
}

TEST_F(AudiolistTest, ASequenceSurvivesItsSoundsBeingFreed) {
  start();
  sounds->play({.channel = 6, .loop = true, .list = {"rustle", "appear"}});
  runtime.advance(100);
  // Frees both sounds of the list while the first is playing. With the page live again, the loop
  // must neither touch the freed sounds nor play the next name.
  sounds->dispose();
  gal.scChange = true;
  runtime.advance(5000);
  EXPECT_EQ(playedOn(6), (Paths{"audio/pg9_rustle.ogg"}));
}

// --- The runner's line ------------------------------------------------------------------

TEST_F(AudiolistTest, SoundsLineNamesEveryActiveChannel) {
  start();
  EXPECT_EQ(soundsLine(*sounds, audio), "sounds");
  sounds->play({.name = "crickets", .channel = 3, .volume = 0.5, .loop = true});
  // Asked for before flute7 but printed last, because the line goes by channel number and flute8
  // was given 10. A paused channel still counts as active and is marked as paused.
  sounds->play({.name = "flute8", .volume = 0.3, .loop = true});
  sounds->play({.name = "flute7", .channel = 4, .loop = true});
  sounds->pause({.name = "flute7"});
  EXPECT_EQ(soundsLine(*sounds, audio),
            "sounds 3:crickets@0.50 4:flute7@1.00 paused 10:flute8@0.30");
}

}  // namespace
}  // namespace book
