#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/runtime/content_root.hpp"
#include "platform/runtime/lifetime.hpp"
#include "platform/runtime/log.hpp"
#include "platform/runtime/runtime.hpp"

namespace platform {

// The channel logic both mixers share: channel states, reserved channels, volumes and linear
// fades stepped once a frame, the master volume, range checks, the record, and completions
// delivered on the frame loop. A backend decodes the files and sounds the voices.
//
// Every play gets a number of its own; a backend reports the end of a voice with that number,
// so an end that arrives after the channel was stopped or replayed is ignored.
class Mixer : public Audio {
 public:
  ~Mixer() override;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int channelCount() const final { return static_cast<int>(channels_.size()); }
  void reserveChannels(int count) final;
  int reservedChannels() const final { return reserved_; }
  int findFreeChannel() const final;

  SoundHandle loadSound(const std::string& path) final { return load(path, false); }
  SoundHandle loadStream(const std::string& path) final { return load(path, true); }
  void dispose(const SoundHandle& sound) final;

  int play(const SoundHandle& sound, const PlayOptions& options) final;
  void stop(int channel) final;
  void pause(int channel) final;
  void resume(int channel) final;
  void rewind(int channel) final;
  bool isPlaying(int channel) const final;
  bool isActive(int channel) const final;
  bool isPaused(int channel) const final;
  SoundHandle soundOn(int channel) const final;

  double volume(int channel) const final;
  void setVolume(int channel, double volume) final;
  void fade(int channel, double toVolume, double ms) final;
  void fadeOut(int channel, double ms) final;
  double masterVolume() const final { return master_; }
  void setMasterVolume(double volume) final;

  const std::vector<MixerRecord>& record() const final { return record_; }

 protected:
  Mixer(Runtime& runtime, Log& log, const ContentRoot& content, int channelCount);

  // The length of an existing file in ms, or nothing when it cannot be decoded.
  virtual std::optional<double> decode(const SoundHandle& sound,
                                       const std::filesystem::path& file) = 0;
  virtual void release(const Sound& sound) = 0;
  // Sounds the whole sound on the channel from its start; false when it cannot.
  virtual bool startVoice(int channel, const Sound& sound, int loops, std::uint64_t play) = 0;
  virtual void haltVoice(int channel) = 0;
  virtual void pauseVoice(int channel) = 0;
  virtual void resumeVoice(int channel) = 0;
  virtual void setVoiceGain(int channel, double gain) = 0;

  // The voice of `play` on the channel ended by itself. Call on the frame loop.
  void voiceEnded(int channel, std::uint64_t play);
  // The same from any thread: it is handled at the start of the next frame.
  void postVoiceEnded(int channel, std::uint64_t play);

  Runtime& runtime_;

 private:
  enum class State { Idle, Playing, Paused };
  struct Fade {
    double from = 0, to = 0, start = 0, ms = 0;
  };
  // The end of a fade-out: the play it stops, when, and the channel's level before it. A
  // later fade or volume change moves the channel's level but keeps the stop; a new play
  // ends the fade-out and takes the level back.
  struct Stop {
    double at = 0;
    std::uint64_t play = 0;
    double levelBefore = 1;
  };
  struct Channel {
    State state = State::Idle;
    SoundHandle sound;
    int loops = 0;
    std::function<void(const SoundCompletion&)> onComplete;
    std::uint64_t play = 0;
    double volume = 1;
    std::optional<Fade> fade;
    std::optional<Stop> stop;
  };

  SoundHandle load(const std::string& path, bool stream);
  void reportOnce(const std::string& line);
  // False, with a diagnostic line, for a channel outside 1..channelCount (0 too, unless
  // `zeroMeansEvery`).
  bool accepts(int channel, bool zeroMeansEvery) const;
  Channel& at(int channel) { return channels_[static_cast<std::size_t>(channel - 1)]; }
  const Channel& at(int channel) const { return channels_[static_cast<std::size_t>(channel - 1)]; }
  // Runs `action` on the channel, or on every channel for 0.
  template <typename Action>
  void forChannels(int channel, Action action);
  void note(const char* what, int channel, double value = 0, double ms = 0);
  void startVoiceOrEnd(int channel);
  void halt(int channel);
  void finish(int channel, bool completed);
  void applyVolume(int channel);
  void startFade(int channel, double toVolume, double ms);
  void stepFade(int channel, double now);
  void stepStop(int channel, double now);
  void stepFades(double now);

  Log& log_;
  const ContentRoot& content_;
  std::vector<Channel> channels_;
  int reserved_ = 0;
  double master_ = 1;
  std::uint64_t lastPlay_ = 0;
  std::vector<MixerRecord> record_;
  std::set<std::string> reported_;
  int frameListener_ = 0;
  // Work posted to the frame loop is guarded by it, so nothing runs after the mixer is gone.
  Lifetime lifetime_;
};

}  // namespace platform
