#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "platform/audio/audio.hpp"
#include "platform/platform.hpp"
#include "platform/runtime/lifetime.hpp"
#include "platform/runtime/log.hpp"
#include "platform/runtime/runtime.hpp"

namespace book {

// true or -1: endless; N: N more runs after the first. Absent or false: once.
using LoopArg = std::variant<std::monostate, bool, int>;
// A fade-in time in ms, or true for the default time; false: no fade.
using FadeInArg = std::variant<bool, double>;

// One sound of a synchronous set; absent keys take the request's values.
struct SyncEntry {
  std::string name;
  std::optional<int> channel;
  std::optional<double> volume;
  std::optional<FadeInArg> fadeIn;
  LoopArg loop;
};

// The argument of `play`. The mode is the first of `list`, `random` and `sync` that is
// given (not empty), else a single sound by `name`.
struct SoundRequest {
  std::optional<std::string> name;
  std::optional<int> channel;
  std::optional<double> volume;  // default 1
  LoopArg loop;
  std::optional<double> delay;  // ms before each step of a sequence, default 1
  std::optional<FadeInArg> fadeIn;
  std::function<void()> onComplete;  // at a natural end while the page is live
  std::vector<std::string> list;
  std::vector<std::string> random;
  std::vector<SyncEntry> sync;
  std::optional<int> channelSlam;
  bool voExcept = false;
};

struct RawRequest {
  std::string name;
  std::optional<int> channel;
  std::optional<double> volume;  // default 1
  LoopArg loop;
};

struct ListRequest {
  std::string list;
};
struct NameRequest {
  std::string name;
};

struct NarrationRequest {
  std::string name;
  std::optional<double> delay;  // ms, default 1000
  std::function<void()> complete;
};

struct FadeOutRequest {
  std::optional<double> time;  // ms, default 1000
  std::variant<std::monostate, std::string, std::vector<std::string>> name;
  std::variant<std::monostate, int, std::vector<int>> channel;
  bool global = false;
};

struct FadeInRequest {
  std::optional<double> time;  // ms, default 2000
  bool global = false;
};

using GloblArg = std::variant<std::monostate, std::string, std::vector<std::string>>;

// A sound in the table of loaded sounds.
struct LoadedSound {
  platform::SoundHandle audio;  // for a stream: the one its latest play opened
  std::vector<platform::SoundHandle> earlierStreams;  // replaced by later plays, freed with it
  std::string type;                                   // "sound" or "stream"
  std::string file, format;                           // streams only
  std::string focus;                                  // "global", "local", "" (narration)
  bool allScenes = false;
  std::optional<int> channel;     // of its latest play
  std::optional<double> volOrig;  // kept volume
  std::optional<double> volSet;   // reduced volume under narration
  bool voExcept = false;
  // Fading out to its stop since its latest play: narration neither lowers it nor brings it
  // back up.
  bool fadingOut = false;
  // A carry-over that the page now showing released to be one of its own: it keeps the
  // level it plays at when the page fades its sounds in.
  bool released = false;
};

// The book's sound manager: sound lists, the channel plan, playback, narration on
// channel 1 with ducking of the other channels, fades and the page-change reset.
class Audiolist {
 public:
  static constexpr int kNarrationChannel = 1;
  static constexpr int kReservedChannels = 10;
  static constexpr int kFirstFreeChannel = 10;

  Audiolist(platform::Platform& platform, Gal& gal, const Device& device);
  Audiolist(platform::Audio& audio, platform::Runtime& runtime, platform::Log& log, Gal& gal,
            const Device& device);
  Audiolist(const Audiolist&) = delete;
  Audiolist& operator=(const Audiolist&) = delete;

  // Playback.
  void create(const ListRequest& request);  // loads a sound list
  void play(const SoundRequest& request);
  void playRaw(const RawRequest& request);
  void pause(const NameRequest& request);
  bool isChannelPlaying(const NameRequest& request) const;
  void stopList(int channel);

  // Narration, ducking, fades and the page-change reset.
  void vo(const NarrationRequest& request);
  void voReplay();  // replays the last narration of the page from its start
  void voStop();
  void volReturn();
  void fadeOut(const FadeOutRequest& request);
  void fadeIn(const FadeInRequest& request = {});
  void fadeLocal(double factor);
  void globlDispose(const GloblArg& arg = {});
  void dispose();

  const std::map<std::string, LoadedSound>& loaded() const { return loaded_; }
  const std::string& deviceExtension() const { return extension_; }
  // The first channel from 10 up that no loaded sound names and that is idle; 0: none.
  int freeChannel() const;

 private:
  struct Sequence;
  struct StepPlay {
    std::string name;
    int* channel;  // the request's channel; a busy one is replaced by a free one
    double volume;
    std::optional<double> fadeInMs;
    int loops = 0;
    bool voExcept = false;
    bool syncEntry = false;
    std::optional<int> channelSlam;
    std::function<void()> onEnd;
  };
  struct VoCompletion {
    std::function<void()> complete;
    bool ran = false;
    void run();
  };

  void playStep(const StepPlay& step);
  // Makes a sound one of the page's own, to be freed at the next page change.
  static void release(LoadedSound& sound);
  void runSequenceStep(const std::shared_ptr<Sequence>& sequence);
  // The list mark of the sequence's channel is still the one it was started under.
  bool markStands(const Sequence& sequence) const;
  void playSync(const SoundRequest& request, double volume);
  bool validChannel(int channel) const;
  void refuseChannel(int channel) const;
  void noFreeChannel(const std::string& name) const;
  platform::SoundHandle openStream(LoadedSound& sound);
  void duck();
  void onNarrationEnd(const std::shared_ptr<VoCompletion>& completion);
  void startNarration(const std::string& name, const std::shared_ptr<VoCompletion>& completion);

  platform::Audio& audio_;
  platform::Runtime& runtime_;
  platform::Log& log_;
  Gal& gal_;
  std::string extension_;
  std::map<std::string, LoadedSound> loaded_;
  // Channel to list mark; `stopList` and the page change take marks down, a new request on
  // a channel without one sets a new mark.
  std::map<int, std::uint64_t> listMarks_;
  std::uint64_t lastMark_ = 0;
  std::optional<std::string> lastVo_;
  std::shared_ptr<VoCompletion> pending_;
  bool snapshot_ = true;
  // The callbacks handed to the mixer and the timers: ended when the page's sounds are reset,
  // so nothing a page asked for runs on the next one.
  platform::Lifetime page_;
};

}  // namespace book
