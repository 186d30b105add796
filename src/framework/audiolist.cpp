#include "framework/audiolist.hpp"

#include "framework/sound_lists.hpp"

namespace book {

namespace {

constexpr double kDefaultStepDelayMs = 1;
constexpr double kDefaultFadeInMs = 1000;  // a fade-in asked for as plain true
constexpr double kNarrationDuck = 0.25;

int loopCount(const LoopArg& loop) {
  if (const bool* endless = std::get_if<bool>(&loop)) return *endless ? -1 : 0;
  if (const int* count = std::get_if<int>(&loop)) return *count;
  return 0;
}

bool loopGiven(const LoopArg& loop) {
  if (const bool* flag = std::get_if<bool>(&loop)) return *flag;
  return std::holds_alternative<int>(loop);
}

std::optional<double> fadeInTime(const std::optional<FadeInArg>& fadeIn) {
  if (!fadeIn) return std::nullopt;
  if (const bool* flag = std::get_if<bool>(&*fadeIn)) {
    return *flag ? std::optional<double>(kDefaultFadeInMs) : std::nullopt;
  }
  return std::get<double>(*fadeIn);
}

}  // namespace

// A list or random sequence: one step per sound, each started by the end of the last.
struct Audiolist::Sequence {
  std::vector<std::string> names;
  bool random = false;
  bool loop = false;
  int step = 0;
  int channel = 0;
  double volume = 1;
  double delay = kDefaultStepDelayMs;
  std::optional<double> fadeInMs;
  bool voExcept = false;
  std::optional<int> channelSlam;
};

Audiolist::Audiolist(platform::Platform& platform, Gal& gal, const Device& device)
    : Audiolist(*platform.audio, platform.runtime, platform.log, gal, device) {}

Audiolist::Audiolist(platform::Audio& audio, platform::Runtime& runtime, platform::Log& log,
                     Gal& gal, const Device& device)
    : audio_(audio),
      runtime_(runtime),
      log_(log),
      gal_(gal),
      extension_(device.isApple ? ".m4a" : ".ogg") {
  audio_.reserveChannels(kReservedChannels);
}

void Audiolist::create(const ListRequest& request) {
  const auto& lists = soundLists();
  auto list = lists.find(request.list);
  if (list == lists.end()) {
    log_.print("** NO AUDIO, audioList is empty **");
    return;
  }
  for (const SoundRecord& record : list->second) {
    if (loaded_.count(record.name)) {
      log_.print("AUDIO ALREADY LOADED " + record.name);
      continue;
    }
    LoadedSound sound;
    sound.focus = record.global ? "global" : "local";
    sound.allScenes = record.global && record.allScenes;
    std::string extension = record.format.value_or(extension_);
    if (record.type == "stream") {
      sound.type = "stream";
      sound.file = record.file;
      sound.format = extension;
    } else {
      sound.type = "sound";
      sound.audio = audio_.loadSound("audio/" + record.file + extension);
    }
    loaded_.emplace(record.name, std::move(sound));
  }
}

int Audiolist::freeChannel() const {
  for (int channel = kFirstFreeChannel; channel <= audio_.channelCount(); ++channel) {
    if (audio_.isActive(channel)) continue;
    bool named = false;
    for (const auto& [name, sound] : loaded_) named = named || sound.channel == channel;
    if (!named) return channel;
  }
  return 0;
}

bool Audiolist::validChannel(int channel) const {
  return channel >= 1 && channel <= audio_.channelCount();
}

void Audiolist::refuseChannel(int channel) const {
  log_.print("** NO SUCH CHANNEL = " + std::to_string(channel) + " **");
}

void Audiolist::noFreeChannel(const std::string& name) const {
  log_.print("** NO FREE CHANNEL FOR = " + name + " **");
}

void Audiolist::play(const SoundRequest& request) {
  if (request.channel && !validChannel(*request.channel)) return refuseChannel(*request.channel);
  if (request.channelSlam && !validChannel(*request.channelSlam)) {
    return refuseChannel(*request.channelSlam);
  }
  int channel = request.channel.value_or(freeChannel());
  double volume = request.volume.value_or(1);
  if (channel) audio_.setVolume(channel, volume);
  if (request.name && !loaded_.count(*request.name)) {
    log_.print("** SOUND NOT FOUND = " + *request.name + " **");
  }

  if (!request.list.empty() || !request.random.empty()) {
    if (!channel) {
      // Like every play, a sequence asked for between pages says nothing.
      if (gal_.scChange)
        noFreeChannel(request.list.empty() ? request.random.front() : request.list.front());
      return;
    }
    auto sequence = std::make_shared<Sequence>();
    sequence->random = request.list.empty();
    sequence->names = sequence->random ? request.random : request.list;
    sequence->loop = loopGiven(request.loop);
    sequence->channel = channel;
    sequence->volume = volume;
    sequence->delay = request.delay.value_or(kDefaultStepDelayMs);
    sequence->fadeInMs = fadeInTime(request.fadeIn);
    sequence->voExcept = request.voExcept;
    sequence->channelSlam = request.channelSlam;
    listMarks_.insert(channel);
    runSequenceStep(sequence);
    return;
  }
  if (!request.sync.empty()) return playSync(request, volume);
  if (!request.name) return;
  playStep({.name = *request.name,
            .channel = &channel,
            .volume = volume,
            .fadeInMs = fadeInTime(request.fadeIn),
            .loops = loopCount(request.loop),
            .voExcept = request.voExcept,
            .channelSlam = request.channelSlam,
            .onEnd = request.onComplete});
}

void Audiolist::playSync(const SoundRequest& request, double volume) {
  for (const SyncEntry& entry : request.sync) {
    if (entry.channel && !validChannel(*entry.channel)) {
      refuseChannel(*entry.channel);
      continue;
    }
    int channel = entry.channel.value_or(freeChannel());
    const auto& fadeIn = entry.fadeIn ? entry.fadeIn : request.fadeIn;
    const LoopArg& loop =
        std::holds_alternative<std::monostate>(entry.loop) ? request.loop : entry.loop;
    playStep({.name = entry.name,
              .channel = &channel,
              .volume = entry.volume.value_or(volume),
              .fadeInMs = fadeInTime(fadeIn),
              .loops = loopCount(loop),
              .voExcept = request.voExcept,
              .syncEntry = true,
              .channelSlam = request.channelSlam,
              .onEnd = request.onComplete});
  }
}

void Audiolist::runSequenceStep(const std::shared_ptr<Sequence>& sequence) {
  if (!listMarks_.count(sequence->channel)) return;
  sequence->step += 1;
  int length = static_cast<int>(sequence->names.size());
  if (sequence->step > length) {
    if (!sequence->loop) return;
    sequence->step = 1;
  }
  std::string name = sequence->random ? sequence->names[runtime_.random.between(0, length - 1)]
                                      : sequence->names[sequence->step - 1];
  auto timer = runtime_.timers.schedule(
      sequence->delay, guarded([this, sequence, name](platform::TimerEvent&) {
        playStep({.name = name,
                  .channel = &sequence->channel,
                  .volume = sequence->volume,
                  .fadeInMs = sequence->fadeInMs,
                  .voExcept = sequence->voExcept,
                  .channelSlam = sequence->channelSlam,
                  .onEnd = guarded([this, sequence] { runSequenceStep(sequence); })});
      }));
  gal_.stashTimer("rand", timer);
}

platform::SoundHandle Audiolist::openStream(LoadedSound& sound) {
  if (sound.audio) sound.earlierStreams.push_back(sound.audio);
  sound.audio = audio_.loadStream("audio/" + sound.file + sound.format);
  return sound.audio;
}

void Audiolist::playStep(const StepPlay& step) {
  auto found = loaded_.find(step.name);
  if (found == loaded_.end()) {
    log_.print("** PLAYLIST SOUND NOT FOUND = " + step.name + " **");
    return;
  }
  if (!gal_.scChange) return;
  LoadedSound& sound = found->second;
  if (sound.type == "stream") openStream(sound);

  int& channel = *step.channel;
  if (channel && audio_.isPlaying(channel)) channel = freeChannel();
  if (!channel) return noFreeChannel(step.name);
  int target = step.channelSlam.value_or(channel);

  audio_.setVolume(target, step.volume);
  sound.channel = target;
  sound.volOrig = step.volume;
  sound.voExcept = step.voExcept;
  bool underNarration = audio_.isPlaying(kNarrationChannel);
  if (!underNarration) sound.volSet.reset();
  if (underNarration && !step.voExcept) {
    sound.volSet = step.volume * kNarrationDuck;
    audio_.setVolume(target, *sound.volSet);
  }

  platform::PlayOptions options{.channel = target, .loops = step.loops};
  if (step.onEnd) {
    options.onComplete = guarded([this, onEnd = step.onEnd](const platform::SoundCompletion& end) {
      if (end.completed && gal_.scChange) onEnd();
    });
  }
  audio_.play(sound.audio, options);

  if (step.fadeInMs) {
    audio_.setVolume(target, 0);
    sound.volOrig = step.volume;
    double to = (!step.syncEntry && sound.volSet) ? *sound.volSet : step.volume;
    audio_.fade(target, to, *step.fadeInMs);
  }
}

void Audiolist::playRaw(const RawRequest& request) {
  auto found = loaded_.find(request.name);
  if (found == loaded_.end()) return;
  if (request.channel && !validChannel(*request.channel)) return refuseChannel(*request.channel);
  int channel = request.channel.value_or(freeChannel());
  if (!channel) return noFreeChannel(request.name);
  LoadedSound& sound = found->second;
  if (sound.type == "stream") openStream(sound);
  audio_.setVolume(channel, request.volume.value_or(1));
  audio_.play(sound.audio, {.channel = channel, .loops = loopCount(request.loop)});
}

void Audiolist::pause(const NameRequest& request) {
  auto found = loaded_.find(request.name);
  if (found == loaded_.end() || !found->second.channel) return;
  audio_.pause(*found->second.channel);
}

bool Audiolist::isChannelPlaying(const NameRequest& request) const {
  auto found = loaded_.find(request.name);
  if (found == loaded_.end() || !found->second.channel) return false;
  return audio_.isPlaying(*found->second.channel);
}

void Audiolist::stopList(int channel) {
  if (!validChannel(channel)) return refuseChannel(channel);
  listMarks_.erase(channel);
  audio_.stop(channel);
}

}  // namespace book
