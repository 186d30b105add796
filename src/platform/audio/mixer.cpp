/*
 * Keeps the state of a fixed set of channels and turns requests into voice calls such as
 * startVoice, pauseVoice and haltVoice. Each start of a voice gets a fresh play number, and an end
 * reported under an older number is dropped. A sound leaves its channel through finish, which
 * empties the channel before its completion is delivered. Fades and delayed stops advance once a
 * frame in stepFades, so they need the runtime's frame loop running. Volume belongs to the
 * channel, not to the sound, and carries over from one sound to the next.
 */
#include "platform/audio/mixer.hpp"

#include <algorithm>
#include <cctype>

#include "platform/runtime/bounded_record.hpp"

namespace platform {

namespace {

// Frame times are sums of 1000/60; this keeps a fade that ends on a frame from slipping a frame.
constexpr double kClockTolerance = 1e-6;

// The mixer decodes no AAC; such files are reported and count as missing.
bool isUndecodableKind(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // Lower-casing makes ".M4A" match too. The lambda takes unsigned char because std::tolower is
  // undefined for negative char values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".m4a";
}

}  // namespace

// A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
Mixer::Mixer(Runtime& runtime, Log& log, const ContentRoot& content, int channelCount)
    : runtime_(runtime),
      log_(log),
      content_(content),
      channels_(static_cast<std::size_t>(std::max(channelCount, 0))) {
  frameListener_ = runtime_.addFrameListener([this](double now) { stepFades(now); });
}

Mixer::~Mixer() {
  // The listener holds this, so it must be gone before the mixer is.
  runtime_.removeFrameListener(frameListener_);
}

// Reserving affects only the search for a free channel; play still accepts a reserved channel
// asked for by number. With 8 channels, a count of 10 is held at 8 and findFreeChannel then
// returns 0.
void Mixer::reserveChannels(int count) {
  reserved_ = std::clamp(count, 0, channelCount());
}

int Mixer::findFreeChannel() const {
  for (int channel = reserved_ + 1; channel <= channelCount(); ++channel) {
    if (at(channel).state == State::Idle) return channel;
  }
  return 0;
}

// Never returns null: on failure the handle is marked missing, and playing it still leads to a
// completion.
SoundHandle Mixer::load(const std::string& path, bool stream) {
  auto sound = std::make_shared<Sound>(Sound{.path = path, .stream = stream});
  auto file = content_.find(path);
  if (!file) {
    reportOnce("** SOUND FILE NOT FOUND = " + path);
    sound->missing = true;
    return sound;
  }
  auto length = isUndecodableKind(path) ? std::nullopt : decode(sound, *file);
  if (!length) {
    reportOnce("** SOUND FILE UNREADABLE = " + path);
    sound->missing = true;
    return sound;
  }
  sound->lengthMs = *length;
  return sound;
}

void Mixer::reportOnce(const std::string& line) {
  if (reported_.insert(line).second) log_.print(line);
}

// Halting comes first, so no channel still holds the sound when its data is released. One sound
// may be on several channels, hence the full loop.
void Mixer::dispose(const SoundHandle& sound) {
  if (!sound) return;
  for (int channel = 1; channel <= channelCount(); ++channel) {
    if (at(channel).sound == sound) halt(channel);
  }
  release(*sound);
}

// Channel 0 passes only where it stands for every channel. The queries pass false, so isPlaying(0)
// logs a line and answers false.
bool Mixer::accepts(int channel, bool zeroMeansEvery) const {
  if ((channel == 0 && zeroMeansEvery) || (channel >= 1 && channel <= channelCount())) {
    return true;
  }
  log_.print("** CHANNEL OUT OF RANGE = " + std::to_string(channel));
  return false;
}

template <typename Action>
void Mixer::forChannels(int channel, Action action) {
  if (channel != 0) {
    action(channel);
    return;
  }
  for (int each = 1; each <= channelCount(); ++each) action(each);
}

void Mixer::note(const char* what, int channel, double value, double ms) {
  std::string sound;
  // Requests are noted before they act, since a halted channel no longer knows its sound's path.
  // Channel 0 has no slot to look up.
  if (channel != 0 && at(channel).sound) sound = at(channel).sound->path;
  appendBounded(record_, MixerRecord{.time = runtime_.now(),
                                     .what = what,
                                     .channel = channel,
                                     .sound = sound,
                                     .value = value,
                                     .ms = ms});
}

// Returns 0 for a null sound, a refused channel or no free one, and then nothing has changed.
int Mixer::play(const SoundHandle& sound, const PlayOptions& options) {
  if (!sound) return 0;
  if (options.channel != 0 && !accepts(options.channel, false)) return 0;
  int channel = options.channel != 0 ? options.channel : findFreeChannel();
  if (channel == 0) return 0;
  Channel& target = at(channel);
  // The fade-out running here was the sound's that played before: the new one plays at the
  // level the channel had before it.
  std::optional<double> level;
  // Read before halt, because finish clears the pending stop. If a channel at 0.8 is fading out
  // and has reached 0.3, the new sound starts at 0.8.
  if (target.stop && target.state != State::Idle) level = target.stop->levelBefore;
  halt(channel);
  if (level) {
    // Left running, the old fade would pull the new sound down to 0 as well.
    target.fade.reset();
    target.volume = *level;
    applyVolume(channel);
  }
  target.state = State::Playing;
  target.sound = sound;
  target.loops = options.loops;
  target.onComplete = options.onComplete;
  note("play", channel, options.loops);
  startVoiceOrEnd(channel);
  return channel;
}

void Mixer::startVoiceOrEnd(int channel) {
  Channel& target = at(channel);
  target.play = ++lastPlay_;
  // A sound that cannot sound ends at once, so whatever waits for its end goes on.
  if (target.sound->missing || !startVoice(channel, *target.sound, target.loops, target.play)) {
    // The end is posted rather than delivered here, so play returns its channel number before the
    // completion runs.
    postVoiceEnded(channel, target.play);
  }
}

// Does nothing on an idle channel, so stopping twice gives one completion. The channel's volume
// and running fade are left alone.
void Mixer::halt(int channel) {
  if (at(channel).state == State::Idle) return;
  haltVoice(channel);
  finish(channel, false);
}

void Mixer::finish(int channel, bool completed) {
  Channel& ended = at(channel);
  SoundCompletion completion{.channel = channel, .sound = ended.sound, .completed = completed};
  // The callback is moved out and the channel emptied first, so a callback that plays on this same
  // channel finds it idle and is not overwritten afterwards.
  auto onComplete = std::move(ended.onComplete);
  ended.state = State::Idle;
  ended.sound.reset();
  ended.onComplete = nullptr;
  ended.play = 0;
  ended.stop.reset();
  if (!onComplete) return;
  if (completed) {
    onComplete(completion);
    return;
  }
  // A stop happens inside some caller's request; its completion waits for the next frame.
  runtime_.post(lifetime_.guard([onComplete = std::move(onComplete),
                                 completion = std::move(completion)] { onComplete(completion); }));
}

void Mixer::voiceEnded(int channel, std::uint64_t play) {
  if (channel < 1 || channel > channelCount()) return;
  // If play 7 was replaced by play 8, a late end for 7 fails this test and cannot finish the newer
  // sound.
  if (at(channel).state == State::Idle || at(channel).play != play) return;
  finish(channel, true);
}

void Mixer::postVoiceEnded(int channel, std::uint64_t play) {
  runtime_.post(lifetime_.guard([this, channel, play] { voiceEnded(channel, play); }));
}

void Mixer::stop(int channel) {
  if (!accepts(channel, true)) return;
  note("stop", channel);
  forChannels(channel, [this](int each) { halt(each); });
}

void Mixer::pause(int channel) {
  if (!accepts(channel, true)) return;
  note("pause", channel);
  forChannels(channel, [this](int each) {
    if (at(each).state != State::Playing) return;
    pauseVoice(each);
    at(each).state = State::Paused;
  });
}

void Mixer::resume(int channel) {
  if (!accepts(channel, true)) return;
  note("resume", channel);
  forChannels(channel, [this](int each) {
    if (at(each).state != State::Paused) return;
    resumeVoice(each);
    at(each).state = State::Playing;
  });
}

void Mixer::rewind(int channel) {
  if (!accepts(channel, false)) return;
  note("rewind", channel);
  Channel& target = at(channel);
  if (target.state == State::Idle) return;
  // The restart below gives the channel a new play number, so the old one is kept for comparing
  // with the pending stop.
  std::uint64_t earlierPlay = target.play;
  haltVoice(channel);
  startVoiceOrEnd(channel);
  // The voice restarts running, so a paused channel is paused again to match its state.
  if (target.state == State::Paused) pauseVoice(channel);
  // The rewound sound is still the one a running fade-out is to stop.
  if (target.stop && target.stop->play == earlierPlay) target.stop->play = target.play;
}

bool Mixer::isPlaying(int channel) const {
  return accepts(channel, false) && at(channel).state == State::Playing;
}

bool Mixer::isActive(int channel) const {
  return accepts(channel, false) && at(channel).state != State::Idle;
}

bool Mixer::isPaused(int channel) const {
  return accepts(channel, false) && at(channel).state == State::Paused;
}

SoundHandle Mixer::soundOn(int channel) const {
  return accepts(channel, false) ? at(channel).sound : nullptr;
}

double Mixer::volume(int channel) const {
  return accepts(channel, false) ? at(channel).volume : 0;
}

void Mixer::applyVolume(int channel) {
  setVoiceGain(channel, at(channel).volume * master_);
}

void Mixer::setVolume(int channel, double volume) {
  if (!accepts(channel, true)) return;
  volume = std::clamp(volume, 0.0, 1.0);
  note("volume", channel, volume);
  forChannels(channel, [this, volume](int each) {
    // A fade left in place would overwrite this volume on the next frame.
    at(each).fade.reset();
    at(each).volume = volume;
    applyVolume(each);
  });
}

void Mixer::fade(int channel, double toVolume, double ms) {
  if (!accepts(channel, false)) return;
  toVolume = std::clamp(toVolume, 0.0, 1.0);
  note("fade", channel, toVolume, ms);
  startFade(channel, toVolume, ms);
}

void Mixer::fadeOut(int channel, double ms) {
  if (!accepts(channel, false)) return;
  note("fadeOut", channel, 0, ms);
  Channel& target = at(channel);
  if (target.state != State::Idle) {
    // A second fade-out during the first keeps the first one's level. From 0.8, repeated when the
    // volume is down to 0.4, it still remembers 0.8.
    double levelBefore = target.stop ? target.stop->levelBefore : target.volume;
    target.stop = Stop{
        .at = runtime_.now() + std::max(ms, 0.0), .play = target.play, .levelBefore = levelBefore};
  }
  // The stop must be set before this call, because with ms at 0 or less startFade carries it out
  // at once.
  startFade(channel, 0, ms);
}

void Mixer::startFade(int channel, double toVolume, double ms) {
  Channel& target = at(channel);
  // Starting from the current volume lets a fade replace another midway without a jump.
  target.fade = Fade{.from = target.volume, .to = toVolume, .start = runtime_.now(), .ms = ms};
  if (ms <= 0) {
    stepFade(channel, runtime_.now());
    stepStop(channel, runtime_.now());
  }
}

void Mixer::stepFade(int channel, double now) {
  Channel& target = at(channel);
  if (!target.fade) return;
  const Fade fading = *target.fade;
  // With ms at 0 or less this is already true, so the division below never sees a zero length.
  bool done = now + kClockTolerance >= fading.start + fading.ms;
  double progress = done ? 1.0 : (now - fading.start) / fading.ms;
  // From 1.0 to 0.2 over 400 ms, at 100 ms the progress is 0.25 and the volume 0.8.
  target.volume = fading.from + (fading.to - fading.from) * progress;
  applyVolume(channel);
  if (done) target.fade.reset();
}

void Mixer::stepStop(int channel, double now) {
  Channel& target = at(channel);
  if (!target.stop || now + kClockTolerance < target.stop->at) return;
  // A fade-out stops the sound it was started on, not one played since.
  if (target.play == target.stop->play) halt(channel);
  target.stop.reset();
}

void Mixer::stepFades(double now) {
  for (int channel = 1; channel <= channelCount(); ++channel) {
    // The fade steps before the stop, so a fade-out reaches 0 before its sound is halted. Paused
    // channels are stepped too: fades follow the runtime clock, not the sound's position.
    stepFade(channel, now);
    stepStop(channel, now);
  }
}

void Mixer::setMasterVolume(double volume) {
  master_ = std::clamp(volume, 0.0, 1.0);
  note("master", 0, master_);
  // Channel volumes stay as set and only the gain is recomputed: a channel at 0.5 under a master
  // of 0.4 sounds at 0.2.
  for (int channel = 1; channel <= channelCount(); ++channel) applyVolume(channel);
}

}  // namespace platform
