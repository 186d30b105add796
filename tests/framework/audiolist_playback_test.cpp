#include <unistd.h>

#include <set>

#include "audiolist_fixture.hpp"

namespace book {
namespace {

using Paths = std::vector<std::string>;

// --- Loading -------------------------------------------------------------------------

struct LoadCase {
  const char* label;
  bool apple;
  const char* list;
  const char* sound;
  const char* path;
};
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.label;
}

class LoadTable : public AudiolistTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTable, LoadsTheRecordsFile) {
  const LoadCase& c = GetParam();
  start(c.list, 2000, c.apple);
  EXPECT_EQ(sounds->loaded().at(c.sound).audio->path, c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadTable,
    testing::Values(LoadCase{"ChirpOnApple", true, "p_9", "chirp1", "audio/zeko_chirp1.m4a"},
                    LoadCase{"ChirpElsewhere", false, "p_9", "chirp1", "audio/zeko_chirp1.ogg"},
                    LoadCase{"WavOnApple", true, "p_9", "flute3", "audio/zeko_flute3.wav"},
                    LoadCase{"WavElsewhere", false, "p_9", "flute3", "audio/zeko_flute3.wav"},
                    LoadCase{"Flute7", false, "p_9", "flute7", "audio/zeko_flute7.ogg"},
                    LoadCase{"Flute8SharesFlute7", false, "p_9", "flute8", "audio/zeko_flute7.ogg"},
                    LoadCase{"Excite1", false, "p_9", "excite1", "audio/zeko_alert1.ogg"},
                    LoadCase{"Away", true, "p_9", "away", "audio/fall1.wav"},
                    LoadCase{"TapSound", false, "p_9", "btn_select", "audio/btn_select.wav"},
                    LoadCase{"PageSound", false, "p_9", "crickets", "audio/pg9_crickets.ogg"},
                    LoadCase{"PageSoundOnApple", true, "p_cover", "tui", "audio/cover_tui.m4a"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AudiolistTest, GlobalListHoldsItsRecordsAndLoadsOnce) {
  start();
  int global = 0;
  for (const auto& [name, sound] : sounds->loaded()) global += sound.focus == "global";
  EXPECT_EQ(global, 47);
  EXPECT_EQ(sounds->loaded().at("crickets").focus, "local");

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
  sounds->create({.list = "p_12ways"});
  sounds->create({});
  EXPECT_EQ(log.count("** NO AUDIO, audioList is empty **"), 2);
  EXPECT_EQ(sounds->loaded().size(), loaded);
}

struct CarryOverCase {
  const char* list;
  const char* sound;
};
void PrintTo(const CarryOverCase& c, std::ostream* os) {
  *os << c.list;
}

class CarryOverRecords : public AudiolistTest, public testing::WithParamInterface<CarryOverCase> {};

TEST_P(CarryOverRecords, AreGlobalForAllScenes) {
  start(GetParam().list);
  const LoadedSound& sound = sounds->loaded().at(GetParam().sound);
  EXPECT_EQ(sound.focus, "global");
  EXPECT_TRUE(sound.allScenes);
}

INSTANTIATE_TEST_SUITE_P(Lists, CarryOverRecords,
                         testing::Values(CarryOverCase{"p_1", "music1"},
                                         CarryOverCase{"p_14", "music1"},
                                         CarryOverCase{"p_3", "music_out"}));

TEST_F(AudiolistTest, StreamsOpenAtEachPlay) {
  start("p_3");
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
  sounds->play({.name = "btn_select"});
  EXPECT_EQ(channelOf("btn_select"), 10);
  runtime.advance(500);  // it has ended but still names channel 10
  ASSERT_FALSE(audio.isActive(10));
  sounds->play({.name = "btn_bm"});
  EXPECT_EQ(channelOf("btn_bm"), 11);
  sounds->play({.name = "btn_select"});  // gives 10 up for a new channel
  EXPECT_EQ(channelOf("btn_select"), 12);
  sounds->play({.name = "btn_clicks"});
  EXPECT_EQ(channelOf("btn_clicks"), 10);

  sounds->play({.name = "crickets", .channel = 3, .loop = true});
  sounds->play({.name = "rustle", .channel = 3});
  EXPECT_EQ(channelOf("rustle"), 13);
  EXPECT_EQ(audio.soundOn(3), sounds->loaded().at("crickets").audio);
  EXPECT_TRUE(audio.isPlaying(3));
}

TEST_F(AudiolistTest, NoFreeChannelDropsTheRequestWithALine) {
  start();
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

TEST_F(AudiolistTest, ChannelSlamPlaysOverABusyChannel) {
  start();
  sounds->play({.name = "crickets", .channel = 3, .loop = true});
  sounds->play({.name = "appear", .channelSlam = 3});
  EXPECT_EQ(audio.soundOn(3), sounds->loaded().at("appear").audio);
  EXPECT_EQ(channelOf("appear"), 3);
}

TEST_F(AudiolistTest, UnloadedSoundPrintsBothLinesAndPlaysNothing) {
  start();
  std::size_t before = records("play").size();
  sounds->play({.name = "nightingale"});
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

  sounds->playRaw({.name = "page_curl"});
  EXPECT_EQ(playedOn(10), (Paths{"audio/page_curl.wav"}));
  EXPECT_EQ(channelOf("page_curl"), 0);
}

TEST_F(AudiolistTest, PauseAndIsChannelPlaying) {
  start();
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
  const char* label;
  bool voExcept;
  std::optional<FadeInArg> fadeIn;
  double expected;
};
void PrintTo(const NarrationRuleCase& c, std::ostream* os) {
  *os << c.label;
}

class NarrationRuleAtStart : public AudiolistTest,
                             public testing::WithParamInterface<NarrationRuleCase> {};

TEST_P(NarrationRuleAtStart, SetsTheStartingVolume) {
  writeNarration("eng_9_1", 5000);
  start();
  sounds->vo({.name = "eng_9_1", .delay = 1});
  runtime.advance(50);
  ASSERT_TRUE(audio.isPlaying(1));
  sounds->play({.name = "crickets",
                .channel = 3,
                .volume = 0.5,
                .loop = true,
                .fadeIn = GetParam().fadeIn,
                .voExcept = GetParam().voExcept});
  runtime.advance(1500);
  EXPECT_NEAR(audio.volume(3), GetParam().expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, NarrationRuleAtStart,
    testing::Values(NarrationRuleCase{"Quartered", false, std::nullopt, 0.125},
                    NarrationRuleCase{"Spared", true, std::nullopt, 0.5},
                    NarrationRuleCase{"FadesToTheQuarter", false, 500.0, 0.125},
                    NarrationRuleCase{"SparedFade", true, 500.0, 0.5},
                    NarrationRuleCase{"FadeAsTrueTakesOneSecond", false, true, 0.125}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AudiolistTest, FadeInAsTrueLastsOneSecond) {
  start();
  sounds->play({.name = "crickets", .channel = 3, .volume = 0.8, .loop = true, .fadeIn = true});
  auto fades = records("fade", 3);
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0].ms, 1000);
  EXPECT_EQ(fades[0].value, 0.8);
  runtime.advance(500);
  EXPECT_NEAR(audio.volume(3), 0.4, 0.02);
}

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
  sounds->stopList(6);
  EXPECT_FALSE(audio.isActive(6));
  std::size_t count = playedOn(6).size();
  runtime.advance(2000);
  EXPECT_EQ(playedOn(6).size(), count);
}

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
  EXPECT_EQ(played.size(), 5u);
  std::set<std::string> files;
  for (const auto& name : names) files.insert(sounds->loaded().at(name).audio->path);
  for (const auto& path : played) EXPECT_TRUE(files.count(path)) << path;
}

TEST_F(AudiolistTest, ListStepOnABusyChannelMovesAndTheSequenceEnds) {
  start();
  sounds->play({.channel = 6, .delay = 100, .list = {"btn_select", "btn_bm", "btn_box"}});
  sounds->play({.name = "crickets", .channel = 6, .loop = true});
  runtime.advance(3000);
  EXPECT_EQ(playedOn(10), (Paths{"audio/btn_select.wav"}));
  EXPECT_EQ(playedOn(6), (Paths{"audio/pg9_crickets.ogg"}));
}

TEST_F(AudiolistTest, SequenceStepsPlayAtTheRequestsVolumeAndShareOneTimerKey) {
  start();
  sounds->play({.channel = 4, .volume = 0.6, .loop = true, .random = {"chirp4", "male3"}});
  sounds->play({.channel = 5, .loop = true, .list = {"btn_select"}});
  runtime.advance(20);
  EXPECT_NEAR(audio.volume(4), 0.6, 1e-9);
  EXPECT_EQ(gal.timerStash().count("rand"), 1u);
}

// --- Sync -------------------------------------------------------------------------------

TEST_F(AudiolistTest, SyncEntriesKeepTheirOwnVolumesChannelsAndFades) {
  start("p_cover");
  sounds->play({.fadeIn = 400.0,
                .sync = {{.name = "harp", .channel = 3, .volume = 0.2},
                         {.name = "tui", .channel = 4, .volume = 0.5, .loop = true},
                         {.name = "popUp", .volume = 0.9, .fadeIn = false}}});
  EXPECT_EQ(channelOf("popUp"), 10);
  EXPECT_TRUE(records("fade", 10).empty());
  EXPECT_EQ(records("fade", 3).at(0).value, 0.2);
  EXPECT_EQ(records("fade", 4).at(0).value, 0.5);
  EXPECT_EQ(records("play", 4).at(0).value, -1);
  runtime.advance(500);
  EXPECT_NEAR(audio.volume(3), 0.2, 1e-9);
  EXPECT_NEAR(audio.volume(4), 0.5, 1e-9);
  EXPECT_NEAR(audio.volume(10), 0.9, 1e-9);
}

TEST_F(AudiolistTest, SyncEntriesWithoutChannelsTakeDistinctFreeChannels) {
  start("p_cover");
  int ends = 0;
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
  const char* label;
  LoopArg loop;
  std::function<void(AudiolistTest&, Audiolist&, platform::Audio&, Gal&)> meanwhile;
  int completions;
};
void PrintTo(const CompletionCase& c, std::ostream* os) {
  *os << c.label;
}

class Completions : public AudiolistTest, public testing::WithParamInterface<CompletionCase> {};

TEST_P(Completions, RunOnlyAtANaturalEndOfALivePage) {
  start();
  int ends = 0;
  sounds->play(
      {.name = "crickets", .channel = 3, .loop = GetParam().loop, .onComplete = [&] { ++ends; }});
  runtime.advance(500);
  if (GetParam().meanwhile) GetParam().meanwhile(*this, *sounds, audio, gal);
  runtime.advance(6000);
  EXPECT_EQ(ends, GetParam().completions);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, Completions,
    testing::Values(
        CompletionCase{"NaturalEnd", {}, nullptr, 1}, CompletionCase{"LoopOnceMore", 1, nullptr, 1},
        CompletionCase{"EndlessLoop", true, nullptr, 0},
        CompletionCase{"Stopped", {}, [](auto&, auto&, auto& a, auto&) { a.stop(3); }, 0},
        CompletionCase{
            "FadedOut", {}, [](auto&, auto& s, auto&, auto&) { s.fadeOut({.channel = 3}); }, 0},
        CompletionCase{"ListStopped", {}, [](auto&, auto& s, auto&, auto&) { s.stopList(3); }, 0},
        CompletionCase{"PageLeft", {}, [](auto&, auto&, auto&, auto& g) { g.scChange = false; }, 0},
        CompletionCase{"Disposed", {}, [](auto&, auto& s, auto&, auto&) { s.dispose(); }, 0},
        CompletionCase{
            "FreedWhilePlaying",
            {},
            [](auto&, auto& s, auto& a, auto&) { a.dispose(s.loaded().at("crickets").audio); },
            0},
        CompletionCase{
            "ManagerGone", {}, [](auto& t, auto&, auto&, auto&) { t.destroyManager(); }, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AudiolistTest, LoopOnePlaysTwiceAndCompletesOnce) {
  start();
  int ends = 0;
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
  sounds->play({.name = "flute8", .volume = 0.3, .loop = true});
  sounds->play({.name = "flute7", .channel = 4, .loop = true});
  sounds->pause({.name = "flute7"});
  EXPECT_EQ(soundsLine(*sounds, audio),
            "sounds 3:crickets@0.50 4:flute7@1.00 paused 10:flute8@0.30");
}

}  // namespace
}  // namespace book
