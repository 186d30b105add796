#pragma once

#include <optional>
#include <vector>

#include "platform/audio/mixer.hpp"
#include "platform/runtime/lifetime.hpp"

namespace platform {

// The mixer of headless runs and tests: nothing sounds, but every sound lasts its file's real
// length (read from its headers) and ends on the runtime's clock. A file of a kind whose
// length is not read lasts the stand-in length. Like the ends of a real device's voices, ends
// are handled with the platform events at the start of a frame.
class SimulatedAudio final : public Mixer {
 public:
  SimulatedAudio(Runtime& runtime, Log& log, const ContentRoot& content, int channelCount,
                 double standInLengthMs = 1000);
  ~SimulatedAudio() override;

 private:
  struct Voice {
    std::uint64_t play = 0;
    double runMs = 0;  // one run of the sound
    int loops = 0;
    double startedAt = 0;  // the clock time at which it would have started, pauses left out
    std::optional<double> pausedAt;
  };

  std::optional<double> decode(const SoundHandle& sound,
                               const std::filesystem::path& file) override;
  void release(const Sound&) override {}
  bool startVoice(int channel, const Sound& sound, int loops, std::uint64_t play) override;
  void haltVoice(int channel) override { voice(channel).reset(); }
  void pauseVoice(int channel) override;
  void resumeVoice(int channel) override;
  void setVoiceGain(int, double) override {}

  std::optional<Voice>& voice(int channel) {
    return voices_[static_cast<std::size_t>(channel - 1)];
  }
  void endVoices(double now);

  double standInLengthMs_;
  std::vector<std::optional<Voice>> voices_;
  int frameListener_ = 0;
  Lifetime lifetime_;
};

}  // namespace platform
