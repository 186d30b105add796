#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/mixer.hpp"
#include "platform/audio/stream_decoder.hpp"

struct Mix_Chunk;

namespace platform {

// The mixer of windowed runs, on SDL_mixer: the book's channel n is mixer channel n - 1.
// Fades are our own volume ramps, stepped once a frame; the ends of voices come from the
// mixer thread and are handed to the frame loop. Streams are decoded in the background: a
// stream played before its decoding is done starts sounding in the frame after it is.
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
    Mix_Chunk* chunk = nullptr;               // none while a stream decodes
    std::shared_ptr<DecodedStream> decoding;  // a stream not decoded yet
  };
  // A voice asked for while its stream decodes.
  struct Waiting {
    const Sound* sound = nullptr;
    int loops = 0;
    std::uint64_t play = 0;
    bool paused = false;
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
  bool sound(int channel, Mix_Chunk* chunk, int loops, std::uint64_t play);
  // Takes the streams whose decoding has finished and starts the voices waiting for them.
  void takeDecodedStreams();
  // Frees the chunks of sounds nobody holds any more; no channel can be playing them.
  void freeUnheldChunks();

  Ends ends_;
  std::vector<Loaded> loaded_;
  std::vector<std::optional<Waiting>> waiting_;  // per channel
  std::unique_ptr<StreamDecoder> decoder_ = std::make_unique<StreamDecoder>();
  int frameListener_ = 0;
};

}  // namespace platform
