/*
 * Plays sounds through SDL_mixer on behalf of the base class, which numbers each play and calls
 * the voice methods here. decode() enters a sound in loaded_, with a finished chunk or with a
 * stream still decoding; startVoice() then sounds the chunk at once or parks the request in
 * waiting_, which takeDecodedStreams() serves in a later frame. Ends arrive in onVoiceDone(),
 * which can run on the mixer thread, so the play numbers in ends_ are guarded by a mutex and the
 * end is posted to the frame loop.
 */
#include "platform/audio/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/audio/sound_file.hpp"

namespace platform {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferSamples = 1024;

// An effect that leaves the samples as they are. Registered for each play, its "done" hook
// tells us, with our own data, when that voice ends or is halted.
void leaveSamples(int, void*, int, void*) {}

}  // namespace

// A failure undoes what was opened before it, in reverse, so a null result leaves no audio
// subsystem held by this call.
std::unique_ptr<SdlAudio> SdlAudio::open(Runtime& runtime, Log& log, const ContentRoot& content,
                                         int channelCount) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.print(std::string("** AUDIO DEVICE UNAVAILABLE = ") + SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferSamples) != 0) {
    log.print(std::string("** AUDIO DEVICE UNAVAILABLE = ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<SdlAudio>(new SdlAudio(runtime, log, content, channelCount));
}

SdlAudio::SdlAudio(Runtime& runtime, Log& log, const ContentRoot& content, int channelCount)
    : Mixer(runtime, log, content, channelCount) {
  // this-> picks the base's count over the parameter of the same name, so mixer channels, play
  // numbers and waiting slots are sized alike.
  Mix_AllocateChannels(this->channelCount());
  ends_.playOn.assign(static_cast<std::size_t>(this->channelCount()), 0);
  ends_.mixer = this;
  waiting_.resize(static_cast<std::size_t>(this->channelCount()));
  frameListener_ = runtime_.addFrameListener([this](double) { takeDecodedStreams(); });
}

// The order matters: first no frame can take streams any more, then the decoder thread is joined
// while SDL_mixer is still open, then closing mutes the end reports that halting the channels sets
// off. Chunks are freed only after the halt, since a sounding chunk must not be.
SdlAudio::~SdlAudio() {
  runtime_.removeFrameListener(frameListener_);
  decoder_.reset();
  {
    std::lock_guard lock(ends_.mutex);
    ends_.closing = true;
  }
  Mix_HaltChannel(-1);
  for (const auto& entry : loaded_) Mix_FreeChunk(entry.chunk);
  loaded_.clear();  // streams decoded but never taken are freed while the mixer is open
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<double> SdlAudio::decode(const SoundHandle& sound,
                                       const std::filesystem::path& file) {
  freeUnheldChunks();
  if (sound->stream) {
    // The headers tell whether the file will decode; the decoding itself goes on meanwhile.
    SoundFileLength length = readSoundFileLength(file);
    if (length.status == SoundFileLength::Status::Unreadable) return std::nullopt;
    loaded_.push_back({.sound = sound, .decoding = decoder_->decode(file)});
    return length.ms;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (chunk == nullptr) return std::nullopt;
  loaded_.push_back({.sound = sound, .chunk = chunk});
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  double bytesPerSecond = static_cast<double>(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  // Mix_LoadWAV has converted the samples to the device's format, so that format gives the length:
  // at 44100 Hz, 2 channels and 16 bits a second takes 176400 bytes, and 88200 bytes last 500 ms.
  return bytesPerSecond > 0 ? chunk->alen * 1000.0 / bytesPerSecond : 0.0;
}

void SdlAudio::freeUnheldChunks() {
  std::erase_if(loaded_, [](const Loaded& entry) {
    if (!entry.sound.expired()) return false;
    Mix_FreeChunk(entry.chunk);
    return true;
  });
}

void SdlAudio::release(const Sound& sound) {
  std::erase_if(loaded_, [&sound](const Loaded& entry) {
    if (entry.sound.lock().get() != &sound) return false;
    Mix_FreeChunk(entry.chunk);
    return true;
  });
}

// A parked request counts as started; if its stream then fails to decode, takeDecodedStreams()
// reports the end instead.
bool SdlAudio::startVoice(int channel, const Sound& sound, int loops, std::uint64_t play) {
  auto entry = std::find_if(loaded_.begin(), loaded_.end(), [&sound](const Loaded& each) {
    return each.sound.lock().get() == &sound;
  });
  if (entry == loaded_.end()) return false;
  if (entry->decoding) {
    waiting_[static_cast<std::size_t>(channel - 1)] =
        Waiting{.sound = &sound, .loops = loops, .play = play};
    return true;
  }
  return this->sound(channel, entry->chunk, loops, play);
}

bool SdlAudio::sound(int channel, Mix_Chunk* chunk, int loops, std::uint64_t play) {
  if (chunk == nullptr) return false;
  int mixerChannel = channel - 1;
  {
    std::lock_guard lock(ends_.mutex);
    ends_.playOn[static_cast<std::size_t>(mixerChannel)] = play;
  }
  // Registered before the play starts, so even the shortest sound cannot end unseen.
  Mix_RegisterEffect(mixerChannel, leaveSamples, onVoiceDone, &ends_);
  if (Mix_PlayChannel(mixerChannel, chunk, loops) != -1) return true;
  {
    std::lock_guard lock(ends_.mutex);
    ends_.playOn[static_cast<std::size_t>(mixerChannel)] = 0;
  }
  // Unregistering runs the done hook as well; with the play number already back at 0 it reports
  // nothing, and the caller learns of the failure from the result alone.
  Mix_UnregisterEffect(mixerChannel, leaveSamples);
  return false;
}

void SdlAudio::takeDecodedStreams() {
  for (Loaded& entry : loaded_) {
    if (!entry.decoding || !entry.decoding->take(entry.chunk)) continue;
    entry.decoding.reset();
    // Null when nobody holds the sound any more, which matches no waiting voice; the chunk then
    // stays in its entry until freeUnheldChunks().
    auto sound = entry.sound.lock();
    for (int channel = 1; channel <= channelCount(); ++channel) {
      auto& waiting = waiting_[static_cast<std::size_t>(channel - 1)];
      if (!waiting || waiting->sound != sound.get()) continue;
      Waiting voice = *std::exchange(waiting, std::nullopt);
      if (!this->sound(channel, entry.chunk, voice.loops, voice.play)) {
        // A stream that did not decode ends at once, as a missing sound does.
        postVoiceEnded(channel, voice.play);
      } else if (voice.paused) {
        Mix_Pause(channel - 1);
      }
    }
  }
}

void SdlAudio::onVoiceDone(int mixerChannel, void* data) {
  auto& ends = *static_cast<Ends*>(data);
  std::lock_guard lock(ends.mutex);
  if (ends.closing || mixerChannel < 0 ||
      static_cast<std::size_t>(mixerChannel) >= ends.playOn.size()) {
    return;
  }
  // Clearing the number as it is read lets a play be reported once at most; 0 stands for no play,
  // as after a failed start.
  std::uint64_t play = std::exchange(ends.playOn[static_cast<std::size_t>(mixerChannel)], 0);
  if (play != 0) ends.mixer->postVoiceEnded(mixerChannel + 1, play);
}

void SdlAudio::haltVoice(int channel) {
  // Without this, takeDecodedStreams() would start the halted voice once its stream is ready.
  waiting_[static_cast<std::size_t>(channel - 1)].reset();
  Mix_HaltChannel(channel - 1);
}

void SdlAudio::pauseVoice(int channel) {
  if (auto& waiting = waiting_[static_cast<std::size_t>(channel - 1)]) waiting->paused = true;
  Mix_Pause(channel - 1);
}

void SdlAudio::resumeVoice(int channel) {
  if (auto& waiting = waiting_[static_cast<std::size_t>(channel - 1)]) waiting->paused = false;
  Mix_Resume(channel - 1);
}

void SdlAudio::setVoiceGain(int channel, double gain) {
  // A gain of 0.5 becomes 64, as MIX_MAX_VOLUME is 128.
  Mix_Volume(channel - 1, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

}  // namespace platform
