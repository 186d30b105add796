/*
 * Plays narration over looping page sounds on a simulated clock and checks what the mixer does. A
 * test starts the background, asks for narration with `vo`, advances the clock and then reads live
 * channel volumes or the recorded mixer calls. Narration on channel 1 lowers the other sounds to a
 * quarter, its end brings them back, and a counter shows whether the page's completion ran. The
 * later tests start from one busy scene and apply fades, `dispose` and `globlDispose` to it, to
 * show which channels are touched. Requests count as made on a live page while `gal.scChange` is
 * true; false means the page is changing.
 */
#include <set>

#include "audiolist_fixture.hpp"
#include "harness/row_names.hpp"

namespace book {
namespace {

// Page 9, part 1: the crickets loop on channel 3 at 0.5, the narration after 1000 ms.
class NarrationTest : public AudiolistTest {
 public:
  // The length is a parameter because the tests compute their checkpoints from it: with 3000 the
  // narration sounds from 1000 to 4000 ms, and the others are back at full volume by 5000.
  // Crickets loop, so channel 3 stays active however long a test runs.
  void startPage9(double narrationMs = 3000) {
    writeNarration("eng_9_1", narrationMs);
    start("p_9", 2000);
    sounds->play({.name = "crickets", .channel = 3, .volume = 0.5, .loop = true});
  }
  void narrate(const std::string& name = "eng_9_1") {
    sounds->vo({.name = name, .complete = [this] { ++completions; }});
  }
  int completions = 0;
};

// Two checks bracket the delay: silent at 990 ms, playing at 1020. The duck takes crickets from
// 0.5 to 0.5 / 4 = 0.125 in one 1000 ms fade, and the end at 4000 starts a second fade back to
// 0.5.
TEST_F(NarrationTest, Page9Timeline) {
  startPage9();
  narrate();
  EXPECT_EQ(sounds->loaded().at("eng_9_1").audio->path, "audio/eng/eng_9_1.ogg");
  runtime.advance(990);
  EXPECT_FALSE(audio.isActive(1));
  runtime.advance(30);
  ASSERT_TRUE(audio.isPlaying(1));
  auto duck = records("fade", 3);
  ASSERT_EQ(duck.size(), 1u);
  EXPECT_EQ(duck[0].value, 0.125);
  EXPECT_EQ(duck[0].ms, 1000);
  runtime.advance(1000);
  EXPECT_NEAR(audio.volume(3), 0.125, 1e-9);
  EXPECT_EQ(completions, 0);

  runtime.advance(2100);  // the narration has ended by itself
  EXPECT_EQ(completions, 1);
  auto back = records("fade", 3);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].value, 0.5);
  EXPECT_EQ(back[1].ms, 1000);
  runtime.advance(1100);
  EXPECT_NEAR(audio.volume(3), 0.5, 1e-9);
  EXPECT_EQ(completions, 1);
}

// A sound fading out to its stop keeps fading: a narration that starts or ends meanwhile
// neither lowers it nor brings it back up before it stops.
TEST_F(NarrationTest, ASoundFadingOutIsLeftToItsFadeByNarration) {
  // The fade loses 0.125 per 1000 ms. At 3000 ms it stands at 0.125, which is also the ducked
  // level, so the check at 3500 is needed too: a fade left alone has reached 0.0625 there, while a
  // ducked sound would still be at 0.125.
  startPage9(1500);
  sounds->fadeOut({.time = 4000, .name = "crickets"});
  narrate();  // starts at 1000, ends at 2500
  runtime.advance(1020);
  EXPECT_NEAR(audio.volume(3), 0.5 * 3 / 4, 0.01);
  runtime.advance(1980);  // 3000: the narration has ended
  ASSERT_EQ(completions, 1);
  EXPECT_NEAR(audio.volume(3), 0.5 / 4, 0.01);
  runtime.advance(500);
  EXPECT_LT(audio.volume(3), 0.07);
  runtime.advance(600);
  EXPECT_FALSE(audio.isActive(3));
}

TEST_F(NarrationTest, APausedChannelIsDuckedAndReturnedLikeAPlayingOne) {
  startPage9();
  sounds->pause({.name = "crickets"});
  narrate();
  // The duck runs from 1000 to 2000 ms, so it has finished here although the channel was paused
  // before the narration began.
  runtime.advance(2100);
  EXPECT_TRUE(audio.isPaused(3));
  EXPECT_NEAR(audio.volume(3), 0.125, 1e-9);
  runtime.advance(3100);  // the narration ended at 4000; the return takes 1000 ms
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(audio.isPaused(3));
  EXPECT_NEAR(audio.volume(3), 0.5, 1e-9);
}

TEST_F(NarrationTest, UndecodableNarrationCountsAsEndedAtOnce) {
  writeList("global", 300, true);
  writeList("p_9", 2000, true);
  // WAV data under an .m4a name gives a file that exists but can't be decoded, unlike the missing
  // file of the next test.
  writeWav(root_ / "audio/eng/eng_9_1.m4a", 3000);
  device.isApple = true;
  // The manager is built by hand here, after `isApple` is set and the files are written, instead
  // of through `start`.
  sounds.emplace(audio, runtime, log, gal, device);
  sounds->create({.list = "p_9"});
  narrate();
  EXPECT_EQ(sounds->loaded().at("eng_9_1").audio->path, "audio/eng/eng_9_1.m4a");
  EXPECT_EQ(log.count("eng_9_1.m4a"), 1);
  runtime.advance(1100);
  EXPECT_EQ(completions, 1);
}

// No file is written for eng_9_2, yet its completion must run within 1100 ms; a page waiting for
// that callback would otherwise stay stuck.
TEST_F(NarrationTest, MissingNarrationStillLetsThePageGoOn) {
  start();
  narrate("eng_9_2");
  runtime.advance(1100);
  EXPECT_EQ(completions, 1);
}

// Switching narration off (and on again) at different moments of part 1.
struct SwitchCase {
  const char* name;
  bool voOnAtStart;
  // Empty means that no switch happens midway, and `voStop` is not called before the replay.
  std::optional<double> offAt;  // ms after `vo`
  int completionsBeforeOff;
  bool narrationHeard;  // channel 1 played before the switch
};

class NarrationSwitch : public NarrationTest, public testing::WithParamInterface<SwitchCase> {};

// Whatever the moment of the switch, the completion count ends at 1: run by `vo` itself, by
// `voStop`, or by the natural end that came before `voStop`. The replay afterwards must leave the
// count alone.
TEST_P(NarrationSwitch, CompletionRunsOnceAndTheReplayRunsNone) {
  const SwitchCase& c = GetParam();
  startPage9(2000);  // the narration plays from 1000 to 3000 ms
  gal.isVoOn = c.voOnAtStart;
  narrate();
  if (!c.voOnAtStart) {
    EXPECT_EQ(completions, 1);  // before `vo` returned
  }
  double elapsed = 0;
  if (c.offAt) {
    runtime.advance(*c.offAt);
    elapsed = *c.offAt;
    EXPECT_EQ(completions, c.completionsBeforeOff);
    // Marks the end of the mixer's record, so the lookups below see the calls made by `voStop` and
    // not the earlier duck.
    std::size_t from = audio.record().size();
    bool sounding = audio.isActive(1);
    gal.isVoOn = false;
    sounds->voStop();
    EXPECT_EQ(completions, 1);
    // When the narration is cut while sounding, `voStop` fades channel 1 out over 500 ms and sends
    // crickets back to 0.5. During the delay or after the end there is nothing to fade.
    if (sounding) {
      EXPECT_EQ(records("fade", 3, from).at(0).value, 0.5);
      EXPECT_EQ(records("fade", 1, from).at(0).value, 0);
      EXPECT_EQ(records("fade", 1, from).at(0).ms, 500);
      runtime.advance(520);
      EXPECT_FALSE(audio.isActive(1));
    }
  }
  runtime.advance(4000 - elapsed);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(!playedOn(1).empty(), c.narrationHeard);

  std::size_t before = playedOn(1).size();
  gal.isVoOn = true;
  sounds->voReplay();
  EXPECT_EQ(playedOn(1).size(), before + 1);
  // A cut narration leaves channel 1 at volume 0, so the replay has to reset it to be heard.
  EXPECT_NEAR(audio.volume(1), 1, 1e-9);
  runtime.advance(3000);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(audio.volume(3), 0.5, 1e-9);
}

// The moments are chosen around a narration that plays from 1000 to 3000 ms: 500 is in the delay,
// 1500 in the middle, 3500 after the end. Designated initializers must follow the order in which
// the members are declared.
const SwitchCase kSwitchRows[] = {
    {.name = "OffFromTheStart",
     .voOnAtStart = false,
     .completionsBeforeOff = 1,
     .narrationHeard = false},
    {.name = "OffDuringTheDelay",
     .voOnAtStart = true,
     .offAt = 500.0,
     .completionsBeforeOff = 0,
     .narrationHeard = false},
    {.name = "OffWhilePlaying",
     .voOnAtStart = true,
     .offAt = 1500.0,
     .completionsBeforeOff = 0,
     .narrationHeard = true},
    {.name = "OffAfterTheEnd",
     .voOnAtStart = true,
     .offAt = 3500.0,
     .completionsBeforeOff = 1,
     .narrationHeard = true},
};
INSTANTIATE_TEST_SUITE_P(Moments, NarrationSwitch, testing::ValuesIn(kSwitchRows),
                         harness::rowName);

// The second duck quarters the already lowered level: 0.5 / 4 / 4 = 0.03125. The new narration
// plays from 3500 to 5500 ms, and its end returns crickets straight to 0.5, not to the 0.125 they
// had when it began.
TEST_F(NarrationTest, ACutNarrationLowersTheOthersToASixteenthUntilTheNewOneEnds) {
  writeNarration("eng_9_2", 2000);
  startPage9(5000);
  narrate();
  runtime.advance(2500);
  ASSERT_NEAR(audio.volume(3), 0.125, 1e-9);
  narrate("eng_9_2");
  runtime.advance(2100);
  EXPECT_NEAR(audio.volume(3), 0.5 / 16, 1e-9);
  EXPECT_EQ(completions, 0);  // the cut one ends by a stop
  runtime.advance(2200);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(audio.volume(3), 0.5, 1e-9);
}

TEST_F(NarrationTest, CompletionDoesNotRunDuringAPageChange) {
  startPage9(1000);
  narrate();
  runtime.advance(1500);
  // The flag drops at 1500 ms, in the middle of a narration that ends at 2000, so the end arrives
  // while the page is changing.
  gal.scChange = false;
  runtime.advance(1000);
  EXPECT_EQ(completions, 0);
  sounds->voStop();
  EXPECT_EQ(completions, 0);  // the natural end cleared it
}

// --- Fades --------------------------------------------------------------------------------

// Page sounds on 3 and 4, a global sound on 12, a carry-over on 5, narration on 1.
class FadeTest : public NarrationTest {
 public:
  // Leaves a settled mix for the tests: with the narration playing from the first frame, the duck
  // is over by 1200 ms and channels 3, 4, 5 and 12 stand at 0.125, 0.25, 0.25 and 0.125. The
  // narration lasts 10000 ms so that it does not end by itself in the middle of a fade check.
  void SetUp() override {
    writeNarration("eng_14_1", 10000);
    writeList("p_14", 5000);
    startPage9();
    sounds->create({.list = "p_14"});
    sounds->play({.name = "appear", .channel = 4, .loop = true});
    sounds->play({.name = "chirp1", .channel = 12, .volume = 0.5, .loop = true});
    sounds->play({.name = "music1", .channel = 5, .loop = true});
    sounds->vo({.name = "eng_14_1", .delay = 1});
    runtime.advance(1200);
  }
  std::set<int> fadedOut(std::size_t from) const {
    std::set<int> channels;
    // Channel 0 asks for the records of every channel.
    for (const auto& record : records("fadeOut", 0, from)) channels.insert(record.channel);
    return channels;
  }
};

struct FadeOutCase {
  const char* name;
  FadeOutRequest request;
  std::set<int> channels;
  double ms;
};

class FadeOutTable : public FadeTest, public testing::WithParamInterface<FadeOutCase> {};

// Checks both sides of the choice: the chosen channels fade and stop, and the rest of the five are
// still active afterwards. A sound that was faded out still names its channel.
TEST_P(FadeOutTable, FadesTheChosenChannelsAndStopsThem) {
  std::size_t from = audio.record().size();
  sounds->fadeOut(GetParam().request);
  EXPECT_EQ(fadedOut(from), GetParam().channels);
  for (const auto& record : records("fadeOut", 0, from)) EXPECT_EQ(record.ms, GetParam().ms);
  runtime.advance(GetParam().ms + 50);
  for (int channel : {1, 3, 4, 5, 12}) {
    EXPECT_EQ(audio.isActive(channel), !GetParam().channels.count(channel)) << channel;
  }
  EXPECT_EQ(channelOf("crickets"), 3);
}

// A request without a time fades over 1000 ms. Without a name or channel it takes the page sounds
// and the narration; `global` adds channels 5 and 12. An unknown name touches nothing.
const FadeOutCase kFadeOutRows[] = {
    {.name = "ByName", .request = {.name = "crickets"}, .channels = {3}, .ms = 1000},
    {.name = "ByNames",
     .request = {.time = 500, .name = std::vector<std::string>{"crickets", "chirp1"}},
     .channels = {3, 12},
     .ms = 500},
    {.name = "UnknownName", .request = {.name = "nightingale"}, .ms = 1000},
    {.name = "ByChannel", .request = {.channel = 4}, .channels = {4}, .ms = 1000},
    {.name = "ByChannels",
     .request = {.time = 2000, .channel = std::vector<int>{3, 4}},
     .channels = {3, 4},
     .ms = 2000},
    {.name = "AllPageSoundsAndNarration", .channels = {1, 3, 4}, .ms = 1000},
    {.name = "AllWithGlobal",
     .request = {.global = true},
     .channels = {1, 3, 4, 5, 12},
     .ms = 1000},
};
INSTANTIATE_TEST_SUITE_P(Choices, FadeOutTable, testing::ValuesIn(kFadeOutRows), harness::rowName);

TEST_F(FadeTest, FadeInBringsPageSoundsUpFromSilence) {
  sounds->play({.name = "rustle", .channel = 6, .volume = 0.5, .loop = true, .voExcept = true});
  std::size_t from = audio.record().size();
  // Without arguments `fadeIn` takes 2000 ms and skips the narration and the global sounds.
  // Channels 3 and 4 rise to their own volumes, 0.5 and 1, even though the narration is still
  // playing and had lowered them.
  sounds->fadeIn();
  std::set<int> faded;
  for (const auto& record : records("fade", 0, from)) {
    faded.insert(record.channel);
    EXPECT_EQ(record.ms, 2000);
  }
  EXPECT_EQ(faded, (std::set<int>{3, 4, 6}));
  EXPECT_NEAR(audio.volume(6), 0, 1e-9);
  runtime.advance(1000);
  EXPECT_NEAR(audio.volume(6), 0.25, 0.01);
  runtime.advance(1100);
  EXPECT_NEAR(audio.volume(3), 0.5, 1e-9);
  EXPECT_NEAR(audio.volume(4), 1, 1e-9);
  EXPECT_NEAR(audio.volume(1), 1, 1e-9);

  from = audio.record().size();
  sounds->fadeIn({.time = 300, .global = true});
  faded.clear();
  for (const auto& record : records("fade", 0, from)) faded.insert(record.channel);
  EXPECT_EQ(faded, (std::set<int>{3, 4, 5, 6, 12}));
}

// Two calls with 0.5 give 0.0625, half of the 0.125 crickets had before the first, not 0.03125.
// The same snapshot lets a call with 1 restore the level after a call with 0. Narration is scaled
// along with the page sounds.
TEST_F(FadeTest, FadeLocalScalesTheSnapshotNotTheLastValue) {
  runtime.advance(1000);  // the duck has settled
  double crickets = audio.volume(3);
  sounds->fadeLocal(0.5);
  sounds->fadeLocal(0.5);
  EXPECT_NEAR(audio.volume(3), crickets / 2, 1e-9);
  EXPECT_NEAR(audio.volume(1), 0.5, 1e-9);
  EXPECT_NEAR(audio.volume(12), 0.125, 1e-9);  // global sounds keep their volume
  sounds->fadeLocal(0);
  EXPECT_NEAR(audio.volume(3), 0, 1e-9);
  EXPECT_NEAR(audio.volume(4), 0, 1e-9);
  EXPECT_NEAR(audio.volume(5), 0.25, 1e-9);
  sounds->fadeLocal(1);
  EXPECT_NEAR(audio.volume(3), crickets, 1e-9);
}

// --- Release and page change ------------------------------------------------------------

TEST_F(FadeTest, DisposeFreesPageSoundsAndKeepsCarryOvers) {
  sounds->dispose();
  EXPECT_FALSE(gal.scChange);
  EXPECT_FALSE(sounds->loaded().count("crickets"));
  EXPECT_FALSE(sounds->loaded().count("eng_14_1"));
  EXPECT_FALSE(audio.isActive(1));
  EXPECT_FALSE(audio.isActive(3));
  EXPECT_FALSE(audio.isActive(4));
  EXPECT_TRUE(audio.isPlaying(12));
  EXPECT_TRUE(audio.isPlaying(5));
  // chirp1 plays on but has lost its channel, which is why the `fadeOut` by name below finds
  // nothing to fade; music1, a sound for all scenes, keeps its own.
  EXPECT_EQ(channelOf("chirp1"), 0);
  EXPECT_EQ(channelOf("music1"), 5);
  EXPECT_FALSE(sounds->loaded().at("music1").volOrig);
  EXPECT_FALSE(sounds->loaded().at("music1").volSet);
  EXPECT_NEAR(audio.volume(3), 1, 1e-9);
  EXPECT_NEAR(audio.volume(1), 1, 1e-9);
  EXPECT_NEAR(audio.volume(5), 0.25, 1e-9);  // still playing: keeps its volume

  gal.scChange = true;
  std::size_t from = audio.record().size();
  sounds->fadeOut({.name = "chirp1"});
  EXPECT_TRUE(records("fadeOut", 0, from).empty());
  sounds->voReplay();  // no narration on the new page yet
  EXPECT_TRUE(records("play", 1, from).empty());

  // Releasing a carry-over does not stop it. It becomes a page sound, and the next `dispose` stops
  // and frees it.
  sounds->globlDispose(std::string("music1"));
  EXPECT_TRUE(audio.isPlaying(5));
  sounds->dispose();
  EXPECT_FALSE(audio.isActive(5));
  EXPECT_FALSE(sounds->loaded().count("music1"));
}

// The turn to a page: the page change, then the black step's fadeLocal in the frame the
// page starts, then the page's own requests.
TEST_F(FadeTest, ACarryOverReleasedByTheIncomingPageKeepsItsLevelThroughItsFadeIn) {
  sounds->dispose();
  gal.scChange = true;
  double level = audio.volume(5);
  sounds->fadeLocal(1);
  sounds->globlDispose(std::string("music1"));
  std::size_t from = audio.record().size();
  // music1 counts as a page sound by now, but `fadeIn` must leave it alone: starting it again from
  // silence would be heard as a gap in music that has been playing since the last page.
  sounds->fadeIn();
  EXPECT_TRUE(records("volume", 5, from).empty());
  EXPECT_TRUE(records("fade", 5, from).empty());
  runtime.advance(500);
  EXPECT_NEAR(audio.volume(5), level, 1e-9);
  EXPECT_TRUE(audio.isPlaying(5));
}

TEST_F(FadeTest, AFadeLocalDuringASoundsFadeInKeepsTheLevelItWasAskedFor) {
  sounds->play({.name = "rustle",
                .channel = 6,
                .volume = 0.6,
                .loop = true,
                .fadeIn = 1000.0,
                .voExcept = true});
  runtime.advance(100);
  // At 100 ms the fade has reached only about 0.06. `fadeLocal` must scale the requested 0.6
  // instead, or the sound would stay almost silent.
  sounds->fadeLocal(1);
  EXPECT_NEAR(audio.volume(6), 0.6, 1e-9);
  sounds->fadeLocal(0.5);
  EXPECT_NEAR(audio.volume(6), 0.3, 1e-9);
}

TEST_F(FadeTest, DisposeSparesACarryOverThatTookAPageSoundsChannel) {
  sounds->play({.name = "cross", .channel = 7, .volume = 0.3});
  sounds->fadeOut({.time = 100, .name = "cross"});
  runtime.advance(200);
  sounds->globlDispose();  // every carry-over so far becomes a page sound
  EXPECT_EQ(sounds->loaded().at("music1").focus, "local");
  EXPECT_FALSE(sounds->loaded().at("music1").allScenes);
  writeList("p_3", 5000);
  sounds->create({.list = "p_3"});
  sounds->play({.name = "music_out", .channel = 7, .loop = true});
  // Two names now hold channel 7: cross, which has stopped, and music_out, which is playing.
  // Freeing cross must not stop the channel under the other sound.
  ASSERT_EQ(channelOf("cross"), 7);
  sounds->dispose();
  EXPECT_TRUE(audio.isPlaying(7));
  EXPECT_FALSE(audio.isActive(5));
  EXPECT_EQ(channelOf("music_out"), 7);
  EXPECT_FALSE(sounds->loaded().count("cross"));
}

TEST_F(FadeTest, GloblDisposeByName) {
  log.clearCaptured();
  sounds->globlDispose(std::string("nightingale"));
  EXPECT_EQ(
      log.captured(),
      (std::vector<std::string>{"WARNING! Global nightingaleNot found in audioClip to dispose"}));
  // In a list an unknown name is passed over without a line, and the names after it are still
  // released.
  sounds->globlDispose(std::vector<std::string>{"nightingale", "chirp1"});
  EXPECT_EQ(log.captured().size(), 1u);
  EXPECT_EQ(sounds->loaded().at("chirp1").focus, "local");
  EXPECT_EQ(sounds->loaded().at("music1").focus, "global");
  // As a released sound chirp1 is stopped here, while in the test above, unreleased, it played on
  // through `dispose`.
  sounds->dispose();
  EXPECT_FALSE(audio.isActive(12));
  EXPECT_FALSE(sounds->loaded().count("chirp1"));
}

TEST_F(FadeTest, VoStopWhilePlayingSilencesChannelOneAndAReplayResetsIt) {
  // Asks for the narration again because the request in `SetUp` carries no completion to count.
  narrate("eng_14_1");
  runtime.advance(1100);
  gal.isVoOn = false;
  sounds->voStop();
  EXPECT_EQ(completions, 1);
  runtime.advance(600);
  EXPECT_FALSE(audio.isActive(1));
  EXPECT_NEAR(audio.volume(1), 0, 1e-9);
  gal.isVoOn = true;
  sounds->voReplay();
  EXPECT_NEAR(audio.volume(1), 1, 1e-9);
  EXPECT_TRUE(audio.isPlaying(1));
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace book
