/*
 * Checks a simulated mixer on a clock that the tests advance themselves, and an SDL mixer on real
 * time. Sound files are built byte by byte and written to a temporary content root, so their
 * lengths are known in advance. Tests make a request, step the runtime and then look at the
 * completions gathered so far, since a completion is delivered by a later frame and not from
 * inside the request. Tables of rows hold the variants of one behaviour, and FrameRecorder checks
 * the order of events within a frame for both mixers.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness/row_names.hpp"
#include "platform/audio/sdl_audio.hpp"
#include "platform/audio/simulated_audio.hpp"
#include "platform/audio/sound_file.hpp"
#include "platform/runtime/bounded_record.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Appends the lowest `size` bytes of the value, low byte first; higher bytes are dropped. 8000 is
// 0x1F40, so in four bytes it becomes 40 1F 00 00. `size` may be at most 8, the width of the
// value.
void putLittleEndian(Bytes& bytes, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void putText(Bytes& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// A mono 16-bit PCM file of silence.
Bytes wavFile(double ms, int rate = 8000) {
  // The fraction of a sample is cut off: 375 ms at 22050 Hz is 8268.75 samples, so 8268 are
  // written and the sound lasts about 374.97 ms. Length checks need a tolerance for this.
  auto samples = static_cast<std::uint64_t>(ms * rate / 1000.0);
  Bytes bytes;
  putText(bytes, "RIFF");
  // The RIFF size counts what follows this field: 36 bytes up to the samples, then two bytes for
  // each sample. The header is 44 bytes in all.
  putLittleEndian(bytes, 36 + samples * 2, 4);
  putText(bytes, "WAVEfmt ");
  // Size of the format chunk, which the next six fields must fill exactly: 2 + 2 + 4 + 4 + 2 + 2 =
  // 16.
  putLittleEndian(bytes, 16, 4);
  putLittleEndian(bytes, 1, 2);  // PCM
  putLittleEndian(bytes, 1, 2);  // mono
  putLittleEndian(bytes, static_cast<std::uint64_t>(rate), 4);
  // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from one
  // channel of two bytes and must change together.
  putLittleEndian(bytes, static_cast<std::uint64_t>(rate) * 2, 4);
  putLittleEndian(bytes, 2, 2);
  putLittleEndian(bytes, 16, 2);
  putText(bytes, "data");
  putLittleEndian(bytes, samples * 2, 4);
  bytes.resize(bytes.size() + samples * 2, 0);
  return bytes;
}

// Writes a page with a single segment, whose length has to fit the one byte of the segment table.
// A packet must stay below 255 bytes, because 255 there means that the packet goes on in another
// segment. The packets used here have 30, 200 and 100 bytes.
void putOggPage(Bytes& bytes, std::uint64_t granule, const Bytes& packet) {
  putText(bytes, "OggS");
  bytes.push_back(0);  // version
  bytes.push_back(0);  // flags
  putLittleEndian(bytes, granule, 8);
  putLittleEndian(bytes, 0x5eed, 4);  // stream serial
  putLittleEndian(bytes, 0, 4);       // page number
  putLittleEndian(bytes, 0, 4);       // checksum, which the reader does not check
  bytes.push_back(1);
  bytes.push_back(static_cast<unsigned char>(packet.size()));
  bytes.insert(bytes.end(), packet.begin(), packet.end());
}

// An Ogg stream with a codec header, a page of filler and a last page at `lastGranule`.
Bytes oggFile(const std::string& codecMagic, std::uint64_t rate, std::uint64_t lastGranule) {
  Bytes header;
  putText(header, codecMagic);
  putLittleEndian(header, 0, 4);  // version
  header.push_back(1);            // channels
  putLittleEndian(header, rate, 4);
  header.resize(30, 0);
  Bytes bytes;
  putOggPage(bytes, 0, header);
  putOggPage(bytes, lastGranule / 2, Bytes(200, 0x4f));
  // The length follows from this last granule position: 72000 at a rate of 48000 is 1500 ms. The
  // filler page stands at half of it, so a reader that took its position instead would report 750
  // ms.
  putOggPage(bytes, lastGranule, Bytes(100, 0x53));
  return bytes;
}

// A content root of its own for each test, with the files the test writes into it.
class AudioFiles {
 public:
  // Needs a running test, because the folder is named after it; outside a test there is no current
  // test info. The process id keeps apart runs that go on at the same time.
  AudioFiles() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    // Parameterised tests have slashes in their names, as in Ends/HowASoundEnds, and these would
    // split the folder name into nested folders.
    std::replace(name.begin(), name.end(), '/', '_');
    root_ = fs::temp_directory_path() / ("audio_test_" + name + "_" + std::to_string(getpid()));
    fs::create_directories(root_ / "audio");
  }
  ~AudioFiles() {
    // With an error code the removal does not throw, which a destructor must not do.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The destructor deletes the folder, so a copy would take the files away from the object it was
  // copied from.
  AudioFiles(const AudioFiles&) = delete;
  AudioFiles& operator=(const AudioFiles&) = delete;

  // Creates no folders: `relative` has to lie in the root itself or in its audio folder.
  void write(const std::string& relative, const Bytes& bytes) const {
    std::ofstream out(root_ / relative, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

struct Ended {
  double at = -1;
  SoundCompletion completion;
};

// Fixture with eight channels and two sounds, one of 1000 ms and one of 250 ms. Time passes when a
// test calls advance or frame, so moments can be predicted to within a frame.
class SimulatedMixer : public testing::Test {
 protected:
  SimulatedMixer() {
    // Silencing keeps the expected complaints out of the test output, while the capture still lets
    // tests count the lines.
    log.setSilenced(true);
    log.startCapture();
    files.write("audio/second.wav", wavFile(1000));
    files.write("audio/tick.wav", wavFile(250));
  }

  // Plays and keeps every completion with the clock time it arrived at.
  int playKeepingEnds(const SoundHandle& sound, int channel, int loops = 0) {
    // Returns what play returns, the channel used. `loops` counts the repeats after the first run:
    // 0 plays once and -1 repeats without end.
    return audio.play(
        sound, {.channel = channel, .loops = loops, .onComplete = [this](const SoundCompletion& c) {
                  ends.push_back({runtime.now(), c});
                }});
  }

  // The order matters: content is built from the root of `files`, and the mixer from runtime, log
  // and content, so each must be declared after what it uses. `ends` is destroyed before the
  // mixer, so the mixer must not deliver completions while it is being destroyed.
  AudioFiles files;
  Log log;
  ContentRoot content{files.root()};
  Runtime runtime;
  SimulatedAudio audio{runtime, log, content, 8};
  std::vector<Ended> ends;
};

// A channel is active as long as it holds a sound, and playing when it is also not paused. A stop
// takes the sound off the channel, so both become false.
TEST_F(SimulatedMixer, PlayingExcludesPausedChannelsWhileActiveIncludesThem) {
  auto sound = audio.loadSound("audio/second.wav");
  playKeepingEnds(sound, 2);
  EXPECT_TRUE(audio.isPlaying(2));
  EXPECT_TRUE(audio.isActive(2));
  EXPECT_EQ(audio.soundOn(2), sound);

  audio.pause(2);
  EXPECT_FALSE(audio.isPlaying(2));
  EXPECT_TRUE(audio.isActive(2));
  EXPECT_TRUE(audio.isPaused(2));

  audio.resume(2);
  EXPECT_TRUE(audio.isPlaying(2));
  EXPECT_FALSE(audio.isPaused(2));

  audio.stop(2);
  EXPECT_FALSE(audio.isActive(2));
  EXPECT_EQ(audio.soundOn(2), nullptr);
}

TEST_F(SimulatedMixer, PauseKeepsThePositionAndRewindStartsOver) {
  auto sound = audio.loadSound("audio/second.wav");
  playKeepingEnds(sound, 2);
  runtime.advance(400);
  audio.pause(2);
  runtime.advance(2000);
  EXPECT_TRUE(ends.empty());
  audio.resume(2);  // at 2400, with 600 ms left
  // This leaves 100 ms to play, so without the rewind the sound would end at 3000. The check at
  // 3899 finds no completion, and the one at 3919 finds the end due at 3900.
  runtime.advance(500);
  audio.rewind(2);  // at 2900: a whole second again
  runtime.advance(999);
  EXPECT_TRUE(ends.empty());
  runtime.advance(20);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NEAR(ends[0].at, 3900, Runtime::kFrameMs);
  EXPECT_TRUE(ends[0].completion.completed);
}

struct EndCase {
  const char* name;
  // Empty when the sound is left to end by itself; the test checks for this, because calling an
  // empty function throws.
  std::function<void(Audio&, const SoundHandle&)> afterHalfASecond;
  bool completed;
  double endsAt;  // clock time at which the completion arrives
};

class HowASoundEnds : public SimulatedMixer, public testing::WithParamInterface<EndCase> {};

TEST_P(HowASoundEnds, CompletionTellsAnEndFromAStop) {
  auto sound = audio.loadSound("audio/second.wav");
  playKeepingEnds(sound, 3);
  runtime.advance(500);
  if (GetParam().afterHalfASecond) GetParam().afterHalfASecond(audio, sound);
  // Runs well past every expected end, so that a second completion would show up in the count. It
  // also lets the replacing play, which starts at 500 without a callback, end at 1500 and leave
  // the channel idle for the last check.
  runtime.advance(2000);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].completion.completed, GetParam().completed);
  EXPECT_EQ(ends[0].completion.channel, 3);
  EXPECT_EQ(ends[0].completion.sound, sound);
  EXPECT_NEAR(ends[0].at, GetParam().endsAt, Runtime::kFrameMs + 1e-6);
  EXPECT_FALSE(audio.isActive(3));
}

// Each action happens at 500 ms on channel 3, the one the test plays on. A stop, a replacement or
// a dispose is reported then; a fade-out of 200 ms is reported when it is over, at 700. Channel 0
// in a stop means every channel. Only the sound that runs out, at 1000, counts as completed.
const EndCase kEndRows[] = {
    {.name = "ByItself", .afterHalfASecond = nullptr, .completed = true, .endsAt = 1000},
    {.name = "Stopped",
     .afterHalfASecond = [](Audio& a, const SoundHandle&) { a.stop(3); },
     .completed = false,
     .endsAt = 500},
    {.name = "StoppedWithEveryChannel",
     .afterHalfASecond = [](Audio& a, const SoundHandle&) { a.stop(0); },
     .completed = false,
     .endsAt = 500},
    {.name = "FadedOut",
     .afterHalfASecond = [](Audio& a, const SoundHandle&) { a.fadeOut(3, 200); },
     .completed = false,
     .endsAt = 700},
    {.name = "ReplacedByAnotherPlay",
     .afterHalfASecond = [](Audio& a, const SoundHandle& s) { a.play(s, {.channel = 3}); },
     .completed = false,
     .endsAt = 500},
    {.name = "FreedWhilePlaying",
     .afterHalfASecond = [](Audio& a, const SoundHandle& s) { a.dispose(s); },
     .completed = false,
     .endsAt = 500},
};
INSTANTIATE_TEST_SUITE_P(Ends, HowASoundEnds, testing::ValuesIn(kEndRows), harness::rowName);

// One repeat of a 250 ms sound gives two runs, so the check at 400 falls in the second run and the
// single completion comes at 500, not one at the end of each run.
TEST_F(SimulatedMixer, OneLoopGivesTwoRunsAndOneCompletion) {
  auto sound = audio.loadSound("audio/tick.wav");
  playKeepingEnds(sound, 2, 1);
  runtime.advance(400);
  EXPECT_TRUE(audio.isPlaying(2));
  runtime.advance(1000);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NEAR(ends[0].at, 500, Runtime::kFrameMs);
  EXPECT_TRUE(ends[0].completion.completed);
}

TEST_F(SimulatedMixer, EndlessLoopNeverCompletesByItself) {
  playKeepingEnds(audio.loadSound("audio/tick.wav"), 2, -1);
  runtime.advance(10000);
  EXPECT_TRUE(ends.empty());
  EXPECT_TRUE(audio.isPlaying(2));
}

TEST_F(SimulatedMixer, NewFadeReplacesARunningFade) {
  audio.fade(4, 0, 1000);
  runtime.advance(500);
  EXPECT_NEAR(audio.volume(4), 0.5, 0.02);
  // A fade starts from the level reached so far: halfway through, 0.5 + (1 - 0.5) * 250 / 500 =
  // 0.75. The last check lies at 1750, after the first fade would have reached 0 at 1000, so it
  // shows that the old fade no longer acts.
  audio.fade(4, 1, 500);  // from 0.5 up to 1
  runtime.advance(250);
  EXPECT_NEAR(audio.volume(4), 0.75, 0.02);
  runtime.advance(1000);
  EXPECT_DOUBLE_EQ(audio.volume(4), 1);
}

TEST_F(SimulatedMixer, SetVolumeCancelsARunningFade) {
  audio.fade(4, 0, 1000);
  runtime.advance(300);
  // The fade has come down to about 0.7 here and would reach 0 at 1000. The level is read at 1300,
  // when a fade that was still running would have overwritten 0.8.
  audio.setVolume(4, 0.8);
  runtime.advance(1000);
  EXPECT_DOUBLE_EQ(audio.volume(4), 0.8);
}

TEST_F(SimulatedMixer, FadeOutSilencesThenStopsAndTheChannelKeepsVolumeZero) {
  auto sound = audio.loadSound("audio/second.wav");
  // The sound repeats without end, so the completion seen below can come from the fade-out alone,
  // and it is reported as a stop.
  playKeepingEnds(sound, 2, -1);
  audio.fadeOut(2, 600);
  runtime.advance(300);
  EXPECT_NEAR(audio.volume(2), 0.5, 0.03);
  EXPECT_TRUE(audio.isPlaying(2));
  runtime.advance(400);
  EXPECT_FALSE(audio.isActive(2));
  EXPECT_DOUBLE_EQ(audio.volume(2), 0);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(ends[0].completion.completed);
}

TEST_F(SimulatedMixer, ItsRecordKeepsTheLatestRequestsWithinALimit) {
  // Makes one request more than the limit, and the master volume adds another, so the oldest
  // entries have to go while the newest stays at the back.
  for (std::size_t i = 0; i <= kRecordLimit; ++i) audio.setVolume(2, i % 2 == 0 ? 1 : 0.5);
  audio.setMasterVolume(0.5);
  EXPECT_LE(audio.record().size(), kRecordLimit);
  EXPECT_EQ(audio.record().back().what, "master");
}

TEST_F(SimulatedMixer, ASoundPlayedDuringAFadeOutIsNeitherStoppedNorFadedByIt) {
  auto sound = audio.loadSound("audio/second.wav");
  audio.setVolume(2, 0.8);
  playKeepingEnds(sound, 2, -1);
  audio.fadeOut(2, 600);
  runtime.advance(300);
  // Halfway through the fade-out the level is about 0.4. The new play drops the fade-out and
  // brings back 0.8, and the later checks at 1300 lie past 600, when the old fade-out would have
  // stopped the channel.
  playKeepingEnds(sound, 2, -1);
  // The new play owns the channel's level: the level before the fade-out, held.
  EXPECT_DOUBLE_EQ(audio.volume(2), 0.8);
  runtime.advance(1000);
  EXPECT_TRUE(audio.isPlaying(2));
  EXPECT_DOUBLE_EQ(audio.volume(2), 0.8);
}

// A change of level while a fade-out runs: the channel still stops when the fade-out ends.
struct LevelChangeCase {
  const char* name;
  std::function<void(Audio&)> duringTheFadeOut;
  double levelAtTheStop;
};

class FadeOutStop : public SimulatedMixer, public testing::WithParamInterface<LevelChangeCase> {};

// The fade-out runs from 0 to 600 and the change comes at 300. The channel must still be active at
// 580 and stopped by 620, whatever the level does meanwhile. The sound repeats without end, so it
// cannot leave the channel by itself.
TEST_P(FadeOutStop, StaysWhenALaterChangeMovesTheLevel) {
  playKeepingEnds(audio.loadSound("audio/second.wav"), 2, -1);
  audio.fadeOut(2, 600);
  runtime.advance(300);
  GetParam().duringTheFadeOut(audio);
  runtime.advance(280);
  EXPECT_TRUE(audio.isActive(2));
  runtime.advance(40);
  EXPECT_FALSE(audio.isActive(2));
  EXPECT_NEAR(audio.volume(2), GetParam().levelAtTheStop, 0.03);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(ends[0].completion.completed);
}

// The fades last 300 ms from 300 on, so they reach their target just as the channel stops at 600.
// Pause and rewind leave the level to the fade-out, which brings it to 0; a paused channel is
// stopped as well.
const LevelChangeCase kLevelChangeRows[] = {
    {.name = "FadeUp",
     .duringTheFadeOut = [](Audio& a) { a.fade(2, 1, 300); },
     .levelAtTheStop = 1},
    {.name = "FadeDown",
     .duringTheFadeOut = [](Audio& a) { a.fade(2, 0.1, 300); },
     .levelAtTheStop = 0.1},
    {.name = "SetVolume",
     .duringTheFadeOut = [](Audio& a) { a.setVolume(2, 0.8); },
     .levelAtTheStop = 0.8},
    {.name = "SetVolumeThenFadeFromSilence",
     .duringTheFadeOut =
         [](Audio& a) {
           // Silence in the middle of a fade-out must not be taken for its end: the channel goes
           // on, and the level rises from 0 to 0.6 before the stop.
           a.setVolume(2, 0);
           a.fade(2, 0.6, 300);
         },
     .levelAtTheStop = 0.6},
    {.name = "Pause", .duringTheFadeOut = [](Audio& a) { a.pause(2); }, .levelAtTheStop = 0},
    {.name = "Rewind", .duringTheFadeOut = [](Audio& a) { a.rewind(2); }, .levelAtTheStop = 0},
};
INSTANTIATE_TEST_SUITE_P(LevelChanges, FadeOutStop, testing::ValuesIn(kLevelChangeRows),
                         harness::rowName);

// With no sound on the channel there is nothing to stop later. The play at 200 neither restores
// the level nor is stopped at 300; it goes on while the level sinks to 0. This differs from a play
// that replaces a sound during its fade-out.
TEST_F(SimulatedMixer, AFadeOutOfAnIdleChannelOnlyMovesItsLevel) {
  audio.fadeOut(2, 300);
  runtime.advance(200);
  auto sound = audio.loadSound("audio/second.wav");
  playKeepingEnds(sound, 2, -1);
  runtime.advance(500);
  EXPECT_TRUE(audio.isPlaying(2));
  EXPECT_DOUBLE_EQ(audio.volume(2), 0);
}

// What happened in which frame: the frame count and a word.
using FrameOrder = std::vector<std::pair<long long, std::string>>;

// Records a timer that fires every frame, a frame listener, and the ends of sounds.
struct FrameRecorder {
  explicit FrameRecorder(Runtime& runtime) : runtime(runtime) {
    // The final 0 asks for endless repeats, so there is a timer note to compare with in whichever
    // frame the sound ends.
    timer = runtime.timers.schedule(
        1, [this](TimerEvent&) { note("timer"); }, 0);
    listener = runtime.addFrameListener([this](double) { note("listener"); });
  }
  // Both callbacks hold a pointer to this recorder, so they must be taken off the runtime, which
  // lives longer.
  ~FrameRecorder() {
    Timers::cancel(timer);
    runtime.removeFrameListener(listener);
  }
  void note(const std::string& what) { order.emplace_back(runtime.frameCount(), what); }
  // The end comes first in its frame: after the last frame's steps, before this frame's timers.
  void expectTheEndFirstInItsFrame() const {
    auto end = std::find_if(order.begin(), order.end(),
                            [](const auto& entry) { return entry.second == "end"; });
    // These checks make the steps to the neighbouring entries valid: there must be a note before
    // the end and one after it.
    ASSERT_NE(end, order.end());
    ASSERT_NE(end, order.begin());
    ASSERT_NE(end + 1, order.end());
    // For an end in frame 16 the entries around it must read (15, listener), (16, end), (16,
    // timer). A timer note of frame 16 before the end would break the first comparison.
    EXPECT_EQ(*(end - 1), std::make_pair(end->first - 1, std::string("listener")));
    EXPECT_EQ(*(end + 1), std::make_pair(end->first, std::string("timer")));
  }

  Runtime& runtime;
  TimerHandle timer;
  int listener = 0;
  FrameOrder order;
};

TEST_F(SimulatedMixer, AnEndIsHandledAtTheStartOfAFrameBeforeItsTimers) {
  FrameRecorder recorder(runtime);
  audio.play(audio.loadSound("audio/tick.wav"),
             {.channel = 2, .onComplete = [&](const SoundCompletion&) { recorder.note("end"); }});
  runtime.advance(400);
  recorder.expectTheEndFirstInItsFrame();
}

// With channels 1 to 5 reserved the search begins at 6. Channel 7 is paused but still holds its
// sound, so the next free one is 8. After that the search gives 0, and a play without a channel
// returns 0 and leaves no entry in the record.
TEST_F(SimulatedMixer, FreeChannelSearchSkipsReservedAndBusyChannels) {
  auto sound = audio.loadSound("audio/second.wav");
  audio.reserveChannels(5);
  EXPECT_EQ(audio.findFreeChannel(), 6);
  EXPECT_EQ(audio.play(sound, {}), 6);
  audio.play(sound, {.channel = 7});
  audio.pause(7);
  EXPECT_EQ(audio.play(sound, {}), 8);
  EXPECT_EQ(audio.findFreeChannel(), 0);
  EXPECT_EQ(audio.play(sound, {}), 0);
  EXPECT_EQ(audio.record().size(), 4u);  // three plays and a pause
}

struct RefusedCase {
  const char* name;
  std::function<void(Audio&, const SoundHandle&)> request;
  const char* line;
};

class OutOfRangeChannel : public SimulatedMixer, public testing::WithParamInterface<RefusedCase> {};

// A refused request must leave no trace but its one log line: no entry in the record, no active
// channel, and every level still at the initial 1.
TEST_P(OutOfRangeChannel, IsRefusedWithADiagnosticLine) {
  auto sound = audio.loadSound("audio/second.wav");
  GetParam().request(audio, sound);
  EXPECT_EQ(log.count(GetParam().line), 1);
  EXPECT_TRUE(audio.record().empty());
  for (int channel = 1; channel <= audio.channelCount(); ++channel) {
    EXPECT_FALSE(audio.isActive(channel));
    EXPECT_DOUBLE_EQ(audio.volume(channel), 1);
  }
}

// The mixer has eight channels, so 9 is the first above the range. Channel 0 is refused by fade
// and rewind, although stop accepts it as every channel.
const RefusedCase kRefusedRows[] = {
    {.name = "PlayAboveTheLast",
     .request = [](Audio& a, const SoundHandle& s) { a.play(s, {.channel = 9}); },
     .line = "** CHANNEL OUT OF RANGE = 9"},
    {.name = "PlayBelowTheFirst",
     .request = [](Audio& a, const SoundHandle& s) { a.play(s, {.channel = -1}); },
     .line = "** CHANNEL OUT OF RANGE = -1"},
    {.name = "Volume",
     .request = [](Audio& a, const SoundHandle&) { a.setVolume(12, 0.5); },
     .line = "** CHANNEL OUT OF RANGE = 12"},
    {.name = "Fade",
     .request = [](Audio& a, const SoundHandle&) { a.fade(0, 0.5, 100); },
     .line = "** CHANNEL OUT OF RANGE = 0"},
    {.name = "FadeOut",
     .request = [](Audio& a, const SoundHandle&) { a.fadeOut(9, 100); },
     .line = "** CHANNEL OUT OF RANGE = 9"},
    {.name = "Stop",
     .request = [](Audio& a, const SoundHandle&) { a.stop(9); },
     .line = "** CHANNEL OUT OF RANGE = 9"},
    {.name = "Rewind",
     .request = [](Audio& a, const SoundHandle&) { a.rewind(0); },
     .line = "** CHANNEL OUT OF RANGE = 0"},
};
INSTANTIATE_TEST_SUITE_P(Requests, OutOfRangeChannel, testing::ValuesIn(kRefusedRows),
                         harness::rowName);

TEST_F(SimulatedMixer, MissingFileIsReportedOnceAndCompletesOnTheNextFrame) {
  auto sound = audio.loadSound("audio/nothing.ogg");
  audio.loadSound("audio/nothing.ogg");
  EXPECT_EQ(log.count("** SOUND FILE NOT FOUND = audio/nothing.ogg"), 1);
  ASSERT_TRUE(sound->missing);
  // A missing sound still takes its channel until the next frame and then counts as completed,
  // even when asked to repeat without end. Code that waits for the end of a sound therefore goes
  // on when the file is absent.
  playKeepingEnds(sound, 2, -1);
  EXPECT_TRUE(audio.isActive(2));
  runtime.frame();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].completion.completed);
  EXPECT_FALSE(audio.isActive(2));
}

struct FileCase {
  const char* name;
  const char* path;
  // Empty when no file is to be written at that path.
  Bytes bytes;
  // The start of the expected log line, to which the test adds the path; an empty text means that
  // the sound loads without a report.
  const char* line;  // what is reported, if anything
  double lengthMs;   // when not missing
};

class SoundFiles : public SimulatedMixer, public testing::WithParamInterface<FileCase> {};

TEST_P(SoundFiles, LastTheirRealLengthOrAreReportedAsMissing) {
  std::string path = GetParam().path;
  if (!GetParam().bytes.empty()) files.write(path, GetParam().bytes);
  auto sound = audio.loadStream(path);
  EXPECT_TRUE(sound->stream);
  EXPECT_EQ(sound->path, path);
  std::string line = GetParam().line;
  EXPECT_EQ(sound->missing, !line.empty());
  if (!line.empty()) {
    EXPECT_EQ(log.count(line + path), 1);
    // A missing sound has no length worth comparing.
    return;
  }
  EXPECT_TRUE(log.captured().empty());
  EXPECT_NEAR(sound->lengthMs, GetParam().lengthMs, 0.5);
}

// The same 64 bytes are unreadable as wav, ogg or m4a but accepted as mp3, so the extension
// decides how a file is examined. An mp3, or an Ogg stream of another codec, lasts a fixed 1000
// ms: the second Ogg row would give 2000 ms if its granules were used. A path that leads out of
// the content root is reported like an absent file.
const FileCase kFileRows[] = {
    {.name = "Wav",
     .path = "audio/short.wav",
     .bytes = wavFile(375, 22050),
     .line = "",
     .lengthMs = 375},
    {.name = "OggVorbis",
     .path = "audio/voice.ogg",
     .bytes = oggFile("\x01vorbis", 48000, 72000),
     .line = "",
     .lengthMs = 1500},
    {.name = "OggOfAnotherCodecLastsTheStandIn",
     .path = "audio/other.ogg",
     .bytes = oggFile("OpusHead", 48000, 96000),
     .line = "",
     .lengthMs = 1000},
    {.name = "OtherKindLastsTheStandIn",
     .path = "audio/tune.mp3",
     .bytes = Bytes(64, 7),
     .line = "",
     .lengthMs = 1000},
    {.name = "BrokenWav",
     .path = "audio/broken.wav",
     .bytes = Bytes(64, 7),
     .line = "** SOUND FILE UNREADABLE = ",
     .lengthMs = 0},
    {.name = "BrokenOgg",
     .path = "audio/broken.ogg",
     .bytes = Bytes(64, 7),
     .line = "** SOUND FILE UNREADABLE = ",
     .lengthMs = 0},
    {.name = "AacIsNotDecoded",
     .path = "audio/voice.m4a",
     .bytes = Bytes(64, 7),
     .line = "** SOUND FILE UNREADABLE = ",
     .lengthMs = 0},
    {.name = "Missing",
     .path = "audio/nothing.wav",
     .bytes = {},
     .line = "** SOUND FILE NOT FOUND = ",
     .lengthMs = 0},
    {.name = "OutsideTheContentRoot",
     .path = "../elsewhere.wav",
     .bytes = {},
     .line = "** SOUND FILE NOT FOUND = ",
     .lengthMs = 0},
};
INSTANTIATE_TEST_SUITE_P(Kinds, SoundFiles, testing::ValuesIn(kFileRows), harness::rowName);

TEST_F(SimulatedMixer, WavFixtureEndsAfterItsRealLength) {
  auto sound = audio.loadSound("audio/tick.wav");
  // At 8000 Hz, 250 ms is exactly 2000 samples, so no rounding enters and the tolerance can be
  // tiny. The checks at 240 and 260 ms enclose the end.
  EXPECT_NEAR(sound->lengthMs, 250, 1e-9);
  playKeepingEnds(sound, 2);
  runtime.advance(240);
  EXPECT_TRUE(ends.empty());
  runtime.advance(20);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].completion.completed);
}

TEST_F(SimulatedMixer, RecordsEveryRequestWithItsClockTime) {
  auto sound = audio.loadSound("audio/second.wav");
  audio.play(sound, {.channel = 2, .loops = 3});
  runtime.advance(100);
  audio.setVolume(2, 0.5);
  audio.fade(2, 0.25, 300);
  audio.pause(2);
  audio.resume(2);
  audio.rewind(2);
  audio.setMasterVolume(0.6);
  audio.fadeOut(2, 400);
  audio.stop(0);
  std::vector<std::string> what;
  for (const auto& entry : audio.record()) what.push_back(entry.what);
  EXPECT_EQ(what, (std::vector<std::string>{"play", "volume", "fade", "pause", "resume", "rewind",
                                            "master", "fadeOut", "stop"}));
  // The meaning of `value` depends on the request: the repeats for a play, the target level for a
  // fade, the level for the master volume. `ms` holds the duration of a fade or fade-out. A stop
  // of every channel is one entry with channel 0.
  const auto& record = audio.record();
  EXPECT_EQ(record[0].sound, "audio/second.wav");
  EXPECT_EQ(record[0].value, 3);
  EXPECT_EQ(record[0].time, 0);
  EXPECT_NEAR(record[1].time, 100, Runtime::kFrameMs);
  EXPECT_EQ(record[2].value, 0.25);
  EXPECT_EQ(record[2].ms, 300);
  EXPECT_EQ(record[6].value, 0.6);
  EXPECT_EQ(record[7].ms, 400);
  EXPECT_EQ(record[8].channel, 0);
  EXPECT_DOUBLE_EQ(audio.masterVolume(), 0.6);
}

TEST_F(SimulatedMixer, CompletionMayPlayAgainOnItsChannel) {
  auto sound = audio.loadSound("audio/tick.wav");
  int runs = 0;
  std::function<void(const SoundCompletion&)> again = [&](const SoundCompletion& c) {
    // The channel is already free when the completion runs, so it can be taken again from inside.
    // The third end starts nothing, which gives three runs of 250 ms within the 1000 ms. The
    // function captures itself by reference and must outlive the sounds.
    if (++runs < 3) audio.play(sound, {.channel = c.channel, .onComplete = again});
  };
  audio.play(sound, {.channel = 2, .onComplete = again});
  runtime.advance(1000);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(audio.isActive(2));
}

TEST(SimulatedMixerLifetime, StopCompletionPendingAtDestructionIsDropped) {
  Log log;
  log.setSilenced(true);
  ContentRoot content{fs::temp_directory_path()};
  Runtime runtime;
  int calls = 0;
  {
    SimulatedAudio audio{runtime, log, content, 4};
    audio.play(audio.loadSound("nothing.wav"),
               {.channel = 1, .onComplete = [&](auto&) { ++calls; }});
    audio.stop(1);
  }
  runtime.frame();
  EXPECT_EQ(calls, 0);
}

// The one mixer test on real time: the dummy driver consumes samples as a device would.
class SdlMixer : public testing::Test {
 protected:
  SdlMixer() {
    log.startCapture();
    files.write("audio/blip.wav", wavFile(50, 22050));
  }

  // Runs frames until the completion arrives, for at most five seconds.
  void runUntilEnded() {
    // Returns as soon as `ends` holds anything, so it waits for the first completion of a test and
    // not for a later one. The short sleep gives the audio driver time to consume samples between
    // frames.
    Uint64 deadline = SDL_GetTicks64() + 5000;
    while (ends.empty() && SDL_GetTicks64() < deadline) {
      runtime.frame();
      if (ends.empty()) SDL_Delay(5);
    }
  }

  AudioFiles files;
  Log log;
  ContentRoot content{files.root()};
  Runtime runtime{ClockKind::Real};
  // Null when the device cannot be opened, so each test checks it before use.
  std::unique_ptr<SdlAudio> audio = SdlAudio::open(runtime, log, content, 16);
  std::vector<SoundCompletion> ends;
  std::function<void(const SoundCompletion&)> keep = [this](const SoundCompletion& c) {
    ends.push_back(c);
  };
};

TEST_F(SdlMixer, WavPlaysAndItsNaturalEndArrivesOnTheFrameLoop) {
  ASSERT_NE(audio, nullptr);  // the reason is on standard error
  auto sound = audio->loadSound("audio/blip.wav");
  ASSERT_FALSE(sound->missing);
  EXPECT_NEAR(sound->lengthMs, 50, 1);
  ASSERT_EQ(audio->play(sound, {.channel = 2, .onComplete = keep}), 2);
  EXPECT_TRUE(audio->isPlaying(2));
  runUntilEnded();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].completed);
  EXPECT_EQ(ends[0].channel, 2);
  EXPECT_FALSE(audio->isActive(2));
}

TEST_F(SdlMixer, AnEndIsHandledAtTheStartOfAFrameBeforeItsTimers) {
  ASSERT_NE(audio, nullptr);  // the reason is on standard error
  FrameRecorder recorder(runtime);
  audio->play(audio->loadSound("audio/blip.wav"),
              {.channel = 2, .onComplete = [&](const SoundCompletion& c) {
                 recorder.note("end");
                 // Needed besides the note, because runUntilEnded watches `ends`.
                 keep(c);
               }});
  // Puts a listener note into the record ahead of the end, which the comparison with the previous
  // frame relies on.
  runtime.frame();
  runUntilEnded();
  runtime.frame();
  recorder.expectTheEndFirstInItsFrame();
}

TEST_F(SdlMixer, FreeWhilePlayingIsAStop) {
  ASSERT_NE(audio, nullptr);  // the reason is on standard error
  auto sound = audio->loadSound("audio/blip.wav");
  // Repeats without end, so the completion below can come from the dispose alone.
  audio->play(sound, {.channel = 3, .loops = -1, .onComplete = keep});
  audio->dispose(sound);
  EXPECT_FALSE(audio->isActive(3));
  runtime.frame();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(ends[0].completed);
  // A freed sound has nothing left to sound: a new play of it ends at once.
  audio->play(sound, {.channel = 3, .onComplete = keep});
  runtime.frame();
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_TRUE(ends[1].completed);
}

TEST_F(SdlMixer, AStreamPlayedAsItOpensSoundsOnceDecodedAndEndsByItself) {
  ASSERT_NE(audio, nullptr);  // the reason is on standard error
  auto stream = audio->loadStream("audio/blip.wav");
  ASSERT_FALSE(stream->missing);
  EXPECT_NEAR(stream->lengthMs, 50, 1);
  audio->play(stream, {.channel = 1, .onComplete = keep});
  // The channel counts as playing from the request on, without waiting for the stream to be
  // decoded.
  EXPECT_TRUE(audio->isPlaying(1));
  runUntilEnded();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].completed);
}

TEST_F(SdlMixer, AStreamPausedWhileItDecodesStartsPaused) {
  ASSERT_NE(audio, nullptr);  // the reason is on standard error
  files.write("audio/voice.wav", wavFile(400, 22050));
  auto stream = audio->loadStream("audio/voice.wav");
  audio->play(stream, {.channel = 1, .onComplete = keep});
  audio->pause(1);
  // One second is longer than the 400 ms sound, so if the pause were lost while the stream
  // decodes, its completion would have arrived by now.
  Uint64 deadline = SDL_GetTicks64() + 1000;
  while (SDL_GetTicks64() < deadline) {
    runtime.frame();
    SDL_Delay(5);
  }
  EXPECT_TRUE(ends.empty());
  EXPECT_TRUE(audio->isPaused(1));
  // SDL_mixer counts channels from 0, so channel 1 of this mixer is its channel 0.
  EXPECT_EQ(Mix_Paused(0), 1);
  audio->resume(1);
  runUntilEnded();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].completed);
}

TEST_F(SdlMixer, AStreamFreedWhileItDecodesIsAStop) {
  ASSERT_NE(audio, nullptr);  // the reason is on standard error
  auto stream = audio->loadStream("audio/blip.wav");
  audio->play(stream, {.channel = 1, .onComplete = keep});
  // The dispose comes right after the play, and the completion must report a stop, not a natural
  // end.
  audio->dispose(stream);
  runUntilEnded();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(ends[0].completed);
  EXPECT_FALSE(audio->isActive(1));
}

TEST_F(SdlMixer, AStreamThatDoesNotDecodeEndsByItselfAtOnce) {
  ASSERT_NE(audio, nullptr);  // the reason is on standard error
  // The headers are good enough to give a length of 1500 ms, but the packets hold no Vorbis audio.
  // The play then ends as completed, as it does for a missing file, so a waiting caller is not
  // held up.
  files.write("audio/voice.ogg", oggFile("\x01vorbis", 48000, 72000));
  auto stream = audio->loadStream("audio/voice.ogg");
  ASSERT_FALSE(stream->missing);  // its headers give a length
  audio->play(stream, {.channel = 1, .onComplete = keep});
  runUntilEnded();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].completed);
}

TEST_F(SdlMixer, AacFileIsReportedAndCountsAsMissing) {
  ASSERT_NE(audio, nullptr);  // the reason is on standard error
  files.write("audio/voice.m4a", Bytes(64, 7));
  auto sound = audio->loadStream("audio/voice.m4a");
  EXPECT_TRUE(sound->missing);
  EXPECT_EQ(log.count("** SOUND FILE UNREADABLE = audio/voice.m4a"), 1);
}

}  // namespace
}  // namespace platform
