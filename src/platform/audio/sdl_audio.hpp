#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/mixer.hpp"

struct Mix_Chunk;

namespace platform {

// The mixer of windowed runs, on SDL_mixer: the book's channel n is mixer channel n - 1.
// Fades are our own volume ramps, stepped once a frame; the ends of voices come from the
// mixer thread and are handed to the frame loop.
class SdlAudio final : public Mixer {
 public:
  // Opens the audio device; nothing, with a diagnostic line, when it cannot be opened.
  static std::unique_ptr<SdlAudio> open(Runtime& runtime, Log& log, const ContentRoot& content,
                                        int channelCount);
  ~SdlAudio() override;

 private:
  SdlAudio(Runtime& runtime, Log& log, const ContentRoot& content, int channelCount);

  // Shared with the mixer thread, which reports the end of each voice here.
  struct Ends {
    std::mutex mutex;
    std::vector<std::uint64_t> playOn;  // per mixer channel: the play sounding there, or 0
    bool closing = false;
    SdlAudio* mixer = nullptr;
  };
  struct Loaded {
    std::weak_ptr<Sound> sound;
    Mix_Chunk* chunk = nullptr;
  };

  std::optional<double> decode(const SoundHandle& sound,
                               const std::filesystem::path& file) override;
  void release(const Sound& sound) override;
  bool startVoice(int channel, const Sound& sound, int loops, std::uint64_t play) override;
  void haltVoice(int channel) override;
  void pauseVoice(int channel) override;
  void resumeVoice(int channel) override;
  void setVoiceGain(int channel, double gain) override;

  static void onVoiceDone(int mixerChannel, void* ends);
  // Frees the chunks of sounds nobody holds any more; no channel can be playing them.
  void freeUnheldChunks();

  Ends ends_;
  std::vector<Loaded> loaded_;
};

}  // namespace platform
