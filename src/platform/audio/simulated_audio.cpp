#include "platform/audio/simulated_audio.hpp"

#include "platform/audio/sound_file.hpp"

namespace platform {

namespace {

// Frame times are sums of 1000/60; this keeps a sound that ends on a frame from slipping a frame.
constexpr double kClockTolerance = 1e-6;

}  // namespace

SimulatedAudio::SimulatedAudio(Runtime& runtime, Log& log, const ContentRoot& content,
                               int channelCount, double standInLengthMs)
    : Mixer(runtime, log, content, channelCount),
      standInLengthMs_(standInLengthMs),
      voices_(static_cast<std::size_t>(this->channelCount())) {
  // Like the ends a sound device reports between frames, the ends found in one frame are
  // handled with the platform events at the start of the next, at that frame's time.
  frameListener_ = runtime_.addFrameListener(
      [this](double) { runtime_.post(lifetime_.guard([this] { endVoices(runtime_.now()); })); });
}

SimulatedAudio::~SimulatedAudio() {
  runtime_.removeFrameListener(frameListener_);
}

std::optional<double> SimulatedAudio::decode(const SoundHandle&,
                                             const std::filesystem::path& file) {
  SoundFileLength length = readSoundFileLength(file);
  switch (length.status) {
    case SoundFileLength::Status::Measured:
      return length.ms;
    case SoundFileLength::Status::Unknown:
      return standInLengthMs_;
    case SoundFileLength::Status::Unreadable:
      break;
  }
  return std::nullopt;
}

bool SimulatedAudio::startVoice(int channel, const Sound& sound, int loops, std::uint64_t play) {
  voice(channel) =
      Voice{.play = play, .runMs = sound.lengthMs, .loops = loops, .startedAt = runtime_.now()};
  return true;
}

void SimulatedAudio::pauseVoice(int channel) {
  if (voice(channel) && !voice(channel)->pausedAt) voice(channel)->pausedAt = runtime_.now();
}

void SimulatedAudio::resumeVoice(int channel) {
  auto& paused = voice(channel);
  if (!paused || !paused->pausedAt) return;
  paused->startedAt += runtime_.now() - *paused->pausedAt;
  paused->pausedAt.reset();
}

void SimulatedAudio::endVoices(double now) {
  for (int channel = 1; channel <= channelCount(); ++channel) {
    auto& sounding = voice(channel);
    if (!sounding || sounding->pausedAt || sounding->loops < 0) continue;
    double endsAt = sounding->startedAt + sounding->runMs * (sounding->loops + 1);
    if (now + kClockTolerance < endsAt) continue;
    std::uint64_t play = sounding->play;
    sounding.reset();
    voiceEnded(channel, play);
  }
}

}  // namespace platform
