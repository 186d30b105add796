/*
 * Plays sounds by name and remembers each one's channel and level, so that later calls can pause,
 * lower, fade or release it. create fills the table; play then turns single, sync and sequence
 * requests into calls of playStep, which settles the channel and starts the sound. Narration has a
 * channel of its own, and sounds active on other channels are lowered when it starts and brought
 * back when it ends or is stopped. dispose closes the page: it turns gal_.scChange off, ends the
 * pending callbacks and drops the local sounds, and playStep starts nothing until that flag is on
 * again.
 */
#include "framework/audiolist.hpp"

#include <algorithm>
#include <utility>

#include "framework/sound_lists.hpp"

namespace book {

namespace {

constexpr double kDefaultStepDelayMs = 1;
constexpr double kFadeInAsTrueMs = 1000;  // a play request's fade-in asked for as plain true
constexpr double kDefaultNarrationDelayMs = 1000;
constexpr double kNarrationDuck = 0.25;  // the share of its volume a channel keeps under narration
constexpr double kDuckMs = 1000;
constexpr double kReturnMs = 1000;
constexpr double kVoStopMs = 500;
constexpr double kDefaultFadeOutMs = 1000;
constexpr double kDefaultFadeInOperationMs = 2000;  // `fadeIn` without a time

// True gives -1, which the platform takes as endless; a number is passed on as it is, and false or
// nothing gives 0.
int loopCount(const LoopArg& loop) {
  if (const bool* endless = std::get_if<bool>(&loop)) return *endless ? -1 : 0;
  if (const int* count = std::get_if<int>(&loop)) return *count;
  return 0;
}

// For a sequence a number of any value means "start over", and it is not counted down.
bool loopGiven(const LoopArg& loop) {
  if (const bool* flag = std::get_if<bool>(&loop)) return *flag;
  return std::holds_alternative<int>(loop);
}

// False is the same as no fade at all, while a number, even 0, still counts as a fade.
std::optional<double> fadeInTime(const std::optional<FadeInArg>& fadeIn) {
  if (!fadeIn) return std::nullopt;
  if (const bool* flag = std::get_if<bool>(&*fadeIn)) {
    return *flag ? std::optional<double>(kFadeInAsTrueMs) : std::nullopt;
  }
  return std::get<double>(*fadeIn);
}

// An argument left unset matches no name.
template <typename T>
bool namedIn(const std::variant<std::monostate, T, std::vector<T>>& arg, const T& value) {
  if (const T* one = std::get_if<T>(&arg)) return *one == value;
  if (const auto* many = std::get_if<std::vector<T>>(&arg)) {
    return std::find(many->begin(), many->end(), value) != many->end();
  }
  return false;
}

}  // namespace

// A list or random sequence: one step per sound, each started by the end of the last.
struct Audiolist::Sequence {
  std::vector<std::string> names;
  bool random = false;
  bool loop = false;
  // Counts from 1 once running; 0 means that no step has begun.
  int step = 0;
  int channel = 0;
  double volume = 1;
  double delay = kDefaultStepDelayMs;
  std::optional<double> fadeInMs;
  bool voExcept = false;
  std::optional<int> channelSlam;
  std::uint64_t mark = 0;  // the list mark it runs under
};

Audiolist::Audiolist(platform::Platform& platform, Gal& gal, const Device& device)
    : Audiolist(*platform.audio, platform.runtime, platform.log, gal, device) {}

// The extension chosen here serves each sound record without a format of its own, and each
// narration.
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
    // A global sound carried over from the page before is still in the table and keeps its entry
    // and its loaded audio.
    if (loaded_.count(record.name)) {
      log_.print("AUDIO ALREADY LOADED " + record.name);
      continue;
    }
    LoadedSound sound;
    sound.focus = record.global ? "global" : "local";
    // A record's allScenes counts only together with global.
    sound.allScenes = record.global && record.allScenes;
    std::string extension = record.format.value_or(extension_);
    // A stream keeps just its path here and is opened at each play by openStream; a plain sound is
    // loaded once, now.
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

// Returns the lowest channel that is neither active nor remembered by a loaded sound, or 0 when
// there is none. A sound that has ended still holds its channel: asked for again without one it
// gets another, and the old channel becomes free after that.
int Audiolist::freeChannel() const {
  for (int channel = kFirstFreeChannel; channel <= audio_.channelCount(); ++channel) {
    if (audio_.isActive(channel)) continue;
    bool named = false;
    for (const auto& [name, sound] : loaded_) named = named || sound.channel == channel;
    if (!named) return channel;
  }
  return 0;
}

// Channels count from 1, so the 0 that freeChannel gives for "none" is not valid.
bool Audiolist::validChannel(int channel) const {
  return channel >= 1 && channel <= audio_.channelCount();
}

void Audiolist::refuseChannel(int channel) const {
  log_.print("** NO SUCH CHANNEL = " + std::to_string(channel) + " **");
}

void Audiolist::noFreeChannel(const std::string& name) const {
  log_.print("** NO FREE CHANNEL FOR = " + name + " **");
}

// Takes the first form the request fills in: list, then random, then sync, then a single name. Bad
// channels are refused before anything is started.
void Audiolist::play(const SoundRequest& request) {
  if (request.channel && !validChannel(*request.channel)) return refuseChannel(*request.channel);
  if (request.channelSlam && !validChannel(*request.channelSlam)) {
    return refuseChannel(*request.channelSlam);
  }
  // The volume is set by the play step, on the channel the sound actually plays on: a busy
  // channel that the request gives up keeps its own.
  int channel = request.channel.value_or(freeChannel());
  double volume = request.volume.value_or(1);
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
    // Shared, because the timer and the sound's end callback each keep it alive between steps.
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
    // Sequences started on one channel share its mark until stopList or dispose erases it.
    // Counting from 0, the first list gets mark 1; a second on that channel also reads 1, though
    // the counter moves to 2; after a stop the next gets 3, and steps still holding 1 do nothing.
    sequence->mark = listMarks_.try_emplace(channel, ++lastMark_).first->second;
    runSequenceStep(sequence);
    return;
  }
  if (!request.sync.empty()) return playSync(request, volume);
  if (!request.name) return;
  // The pointer to the local channel is good because playStep uses it before returning and hands
  // it to no callback.
  playStep({.name = *request.name,
            .channel = &channel,
            .volume = volume,
            .fadeInMs = fadeInTime(request.fadeIn),
            .loops = loopCount(request.loop),
            .voExcept = request.voExcept,
            .channelSlam = request.channelSlam,
            .onEnd = request.onComplete});
}

// Starts each entry as a play of its own, so onComplete runs once for each entry that plays to its
// end. A bad channel skips that entry alone.
void Audiolist::playSync(const SoundRequest& request, double volume) {
  for (const SyncEntry& entry : request.sync) {
    if (entry.channel && !validChannel(*entry.channel)) {
      refuseChannel(*entry.channel);
      continue;
    }
    // Looked up per entry, after the one before has taken its channel.
    int channel = entry.channel.value_or(freeChannel());
    const auto& fadeIn = entry.fadeIn ? entry.fadeIn : request.fadeIn;
    // An unset loop falls back to the request's, but an entry's plain false overrides it.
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

bool Audiolist::markStands(const Sequence& sequence) const {
  auto mark = listMarks_.find(sequence.channel);
  return mark != listMarks_.end() && mark->second == sequence.mark;
}

// Moves to the next step and schedules its sound. With three names, step 4 is past the end: a
// looping sequence goes back to 1, another stops.
void Audiolist::runSequenceStep(const std::shared_ptr<Sequence>& sequence) {
  if (!markStands(*sequence)) return;
  sequence->step += 1;
  int length = static_cast<int>(sequence->names.size());
  if (sequence->step > length) {
    if (!sequence->loop) return;
    sequence->step = 1;
  }
  // A random sequence draws afresh at each step, so a name may come twice while another is left
  // out; the step number then just counts the draws.
  std::string name = sequence->random ? sequence->names[runtime_.random.between(0, length - 1)]
                                      : sequence->names[sequence->step - 1];
  auto timer = runtime_.timers.schedule(
      sequence->delay, page_.guard([this, sequence, name](platform::TimerEvent&) {
        // A step waiting for its delay when its list was stopped plays nothing.
        if (!markStands(*sequence)) return;
        playStep({.name = name,
                  .channel = &sequence->channel,
                  .volume = sequence->volume,
                  .fadeInMs = sequence->fadeInMs,
                  .voExcept = sequence->voExcept,
                  .channelSlam = sequence->channelSlam,
                  .onEnd = page_.guard([this, sequence] { runSequenceStep(sequence); })});
      }));
  gal_.stashTimer("rand", timer);
}

// The stream before may still be playing, so it is put aside, to be released by dispose.
platform::SoundHandle Audiolist::openStream(LoadedSound& sound) {
  if (sound.audio) sound.earlierStreams.push_back(sound.audio);
  sound.audio = audio_.loadStream("audio/" + sound.file + sound.format);
  return sound.audio;
}

// The common last stage of single, sync and sequence plays. Levels are recorded here for duck,
// volReturn and the fades to work from.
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
  // A playing channel is not cut off: the sound looks for another, and is given up when there is
  // none.
  if (channel && audio_.isPlaying(channel)) channel = freeChannel();
  if (!channel) return noFreeChannel(step.name);
  int target = step.channelSlam.value_or(channel);

  audio_.setVolume(target, step.volume);
  sound.channel = target;
  sound.volOrig = step.volume;
  sound.voExcept = step.voExcept;
  // A new play ends an earlier fade-out's hold, so ducking applies to the sound again.
  sound.fadingOut = false;
  bool underNarration = audio_.isPlaying(kNarrationChannel);
  if (!underNarration) sound.volSet.reset();
  // A sound started under narration begins lowered: asked for at 0.8, it plays at 0.8 * 0.25 =
  // 0.2, while volOrig stays 0.8 for volReturn.
  if (underNarration && !step.voExcept) {
    sound.volSet = step.volume * kNarrationDuck;
    audio_.setVolume(target, *sound.volSet);
  }

  platform::PlayOptions options{.channel = target, .loops = step.loops};
  if (step.onEnd) {
    options.onComplete =
        page_.guard([this, onEnd = step.onEnd](const platform::SoundCompletion& end) {
          // A sound that was cut short does not count as ended, so stopping one brings on no next
          // step of its sequence.
          if (end.completed && gal_.scChange) onEnd();
        });
  }
  audio_.play(sound.audio, options);

  if (step.fadeInMs) {
    audio_.setVolume(target, 0);
    sound.volOrig = step.volume;
    // Fading up to the lowered level keeps the fade from undoing the ducking; a sync entry goes to
    // the volume asked for.
    double to = (!step.syncEntry && sound.volSet) ? *sound.volSet : step.volume;
    audio_.fade(target, to, *step.fadeInMs);
  }
}

// Plays without recording channel or level in the sound's entry, so pause, ducking and the fades
// do not learn of this play. It also does not look at gal_.scChange.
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

// A sound that has no channel yet is passed over in silence.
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
  // Erased before the stop, so that neither a waiting step nor an end callback finds its mark
  // standing.
  listMarks_.erase(channel);
  audio_.stop(channel);
}

// --- Narration, ducking, fades and the page-change reset ------------------------------

void Audiolist::VoCompletion::run() {
  if (ran || !complete) return;
  // Set before the call, so a run asked for from inside complete() does nothing.
  ran = true;
  complete();
}

// Lowers each active sound to a quarter of its present volume. One playing at 0.6 with no level on
// record gets volOrig 0.6 and volSet 0.15. Sounds on their way out are left to their fade.
void Audiolist::duck() {
  for (auto& [name, sound] : loaded_) {
    if (!sound.channel || sound.fadingOut || !audio_.isActive(*sound.channel)) continue;
    double now = audio_.volume(*sound.channel);
    // A level already on record stays: during a fade-in the present volume is just a point on the
    // way.
    if (!sound.volOrig) sound.volOrig = now;
    sound.volSet = now * kNarrationDuck;
    audio_.fade(*sound.channel, *sound.volSet, kDuckMs);
  }
}

// Undoes duck for sounds that have a volSet, and clears it, so a second call changes nothing.
void Audiolist::volReturn() {
  for (auto& [name, sound] : loaded_) {
    if (!sound.volSet || !sound.channel || sound.fadingOut) continue;
    audio_.fade(*sound.channel, sound.volOrig.value_or(*sound.volSet), kReturnMs);
    sound.volSet.reset();
  }
}

// Opens the stream at once but plays it after the delay. The completion runs at most once, whether
// the end, voStop or narration being off brings it on.
void Audiolist::vo(const NarrationRequest& request) {
  lastVo_ = request.name;
  double delay = request.delay.value_or(kDefaultNarrationDelayMs);
  auto completion = std::make_shared<VoCompletion>(VoCompletion{.complete = request.complete});

  LoadedSound entry;
  entry.type = "stream";
  entry.audio = audio_.loadStream("audio/" + gal_.lang + "/" + request.name + extension_);
  entry.channel = kNarrationChannel;
  entry.volOrig = 1;
  // Replacing the entry would lose the handles of earlier streams of this name, so they move along
  // for dispose to release.
  if (auto older = loaded_.find(request.name); older != loaded_.end()) {
    entry.earlierStreams = std::move(older->second.earlierStreams);
    if (older->second.audio) entry.earlierStreams.push_back(older->second.audio);
  }
  loaded_.insert_or_assign(request.name, std::move(entry));
  pending_ = completion;

  // With narration off the completion runs without the delay, so whatever waits for it goes on.
  // pending_ is cleared first, so a narration asked for inside the completion keeps its own.
  if (!gal_.isVoOn) {
    pending_.reset();
    if (gal_.scChange) completion->run();
    return;
  }
  auto timer = runtime_.timers.schedule(
      delay, page_.guard([this, name = request.name, completion](platform::TimerEvent&) {
        // An earlier narration plays on through the delay and is cut here. The stop also comes
        // before duck, which would otherwise lower the narration channel itself.
        audio_.stop(kNarrationChannel);
        if (gal_.scChange && gal_.isVoOn) return startNarration(name, completion);
        // Narration was switched off or the page closed during the delay; a newer pending
        // narration is left alone.
        if (pending_ == completion) pending_.reset();
        if (gal_.scChange) completion->run();
      }));
  gal_.stashTimer("audio_vo", timer);
}

void Audiolist::startNarration(const std::string& name,
                               const std::shared_ptr<VoCompletion>& completion) {
  auto found = loaded_.find(name);
  if (found == loaded_.end()) return;
  duck();
  audio_.play(found->second.audio,
              {.channel = kNarrationChannel,
               .onComplete = page_.guard([this, completion](const platform::SoundCompletion& end) {
                 // A stopped narration does not come through here; voStop runs the completion
                 // itself.
                 if (end.completed) onNarrationEnd(completion);
               })});
}

void Audiolist::onNarrationEnd(const std::shared_ptr<VoCompletion>& completion) {
  if (pending_ == completion) pending_.reset();
  if (gal_.isVoOn) volReturn();
  if (gal_.scChange) completion->run();
}

// Plays the last narration from its start. Its end brings the volumes back but does not run the
// completion given to vo.
void Audiolist::voReplay() {
  if (!lastVo_) return;
  auto found = loaded_.find(*lastVo_);
  if (found == loaded_.end()) return;
  audio_.rewind(kNarrationChannel);
  audio_.stop(kNarrationChannel);
  // voStop fades this channel to 0, which would leave the replay silent.
  audio_.setVolume(kNarrationChannel, 1);
  duck();
  audio_.play(found->second.audio,
              {.channel = kNarrationChannel,
               .onComplete = page_.guard([this](const platform::SoundCompletion& end) {
                 if (end.completed) volReturn();
               })});
}

// Runs a pending completion at once, whether the narration is waiting or already playing, then
// fades out what is on the channel.
void Audiolist::voStop() {
  // Emptied before the run, so a voStop from inside the completion finds nothing pending.
  if (auto completion = std::exchange(pending_, nullptr)) {
    gal_.cancelTimer("audio_vo");
    completion->run();
  }
  if (!audio_.isActive(kNarrationChannel)) return;
  volReturn();
  audio_.fade(kNarrationChannel, 0, kVoStopMs);
  // The stop waits as long as the fade lasts, so the sound is not cut off midway.
  auto timer = runtime_.timers.schedule(kVoStopMs, page_.guard([this](platform::TimerEvent&) {
    audio_.pause(kNarrationChannel);
    audio_.stop(kNarrationChannel);
  }));
  gal_.stashTimer("voStop", timer);
}

// Names come before channels; with neither, sounds that are not global are faded, and global ones
// too if asked.
void Audiolist::fadeOut(const FadeOutRequest& request) {
  double time = request.time.value_or(kDefaultFadeOutMs);
  // A set, so a channel that several sounds remember is faded once.
  std::set<int> channels;
  if (!std::holds_alternative<std::monostate>(request.name)) {
    for (const auto& [name, sound] : loaded_) {
      if (sound.channel && namedIn(request.name, name)) channels.insert(*sound.channel);
    }
  } else if (const int* one = std::get_if<int>(&request.channel)) {
    channels.insert(*one);
  } else if (const auto* many = std::get_if<std::vector<int>>(&request.channel)) {
    channels.insert(many->begin(), many->end());
  } else {
    for (const auto& [name, sound] : loaded_) {
      if (sound.channel && (request.global || sound.focus != "global")) {
        channels.insert(*sound.channel);
      }
    }
  }
  for (int channel : channels) {
    if (!validChannel(channel)) {
      refuseChannel(channel);
      continue;
    }
    audio_.fadeOut(channel, time);
    // Marks each sound on the channel so that duck and volReturn do not start a fade of their own
    // against this one.
    for (auto& [name, sound] : loaded_)
      if (sound.channel == channel) sound.fadingOut = true;
  }
}

// Drops each sound with a recorded level to 0 and raises it to that level, say 0.7. The narration
// channel and released sounds are left out.
void Audiolist::fadeIn(const FadeInRequest& request) {
  double time = request.time.value_or(kDefaultFadeInOperationMs);
  for (const auto& [name, sound] : loaded_) {
    if (!sound.volOrig || !sound.channel || *sound.channel == kNarrationChannel) continue;
    if (!request.global && sound.focus == "global") continue;
    if (sound.released) continue;
    audio_.setVolume(*sound.channel, 0);
    audio_.fade(*sound.channel, *sound.volOrig, time);
  }
}

// The factor applies to the kept level, not to the present volume: at 0.8, a call with 0.5 gives
// 0.4 and a later one with 0.2 gives 0.16.
void Audiolist::fadeLocal(double factor) {
  // Done at the first call after dispose, before any volume is changed; later the volume read
  // would already be a faded one.
  if (snapshot_) {
    snapshot_ = false;
    // A sound keeps the level it was asked for (a fade-in may be on its way there); one that
    // was never asked for a level here, a carry-over, keeps the level it plays at.
    for (auto& [name, sound] : loaded_) {
      if (sound.channel && !sound.volOrig) sound.volOrig = audio_.volume(*sound.channel);
    }
  }
  for (const auto& [name, sound] : loaded_) {
    if (!sound.channel || sound.focus == "global" || !audio_.isActive(*sound.channel)) continue;
    // Under narration the level kept is the lowered one.
    double kept = sound.volSet ? *sound.volSet : sound.volOrig.value_or(1);
    audio_.setVolume(*sound.channel, kept * factor);
  }
}

// Stops nothing: it makes global sounds local, so the next dispose takes them away. Without names
// it covers those kept for all scenes.
void Audiolist::globlDispose(const GloblArg& arg) {
  if (const auto* name = std::get_if<std::string>(&arg)) {
    auto found = loaded_.find(*name);
    if (found == loaded_.end()) {
      log_.print("WARNING! Global " + *name + "Not found in audioClip to dispose");
      return;
    }
    release(found->second);
    return;
  }
  if (const auto* names = std::get_if<std::vector<std::string>>(&arg)) {
    for (const auto& name : *names) {
      auto found = loaded_.find(name);
      if (found != loaded_.end()) release(found->second);
    }
    return;
  }
  for (auto& [name, sound] : loaded_) {
    if (!sound.allScenes) continue;
    sound.allScenes = false;
    release(sound);
  }
}

void Audiolist::release(LoadedSound& sound) {
  // The mark tells a sound that was global from one local from the start, which fadeIn treats
  // differently.
  if (sound.focus == "global") sound.released = true;
  sound.focus = "local";
}

void Audiolist::dispose() {
  lastVo_.reset();
  pending_.reset();
  snapshot_ = true;
  // Off before any sound is stopped, so nothing new starts through playStep while the page is
  // closing.
  gal_.scChange = false;
  listMarks_.clear();
  // Whatever the left page asked to happen at a sound's end or after a delay does nothing now,
  // even for a sound that plays on into the next page.
  page_.end();

  for (auto it = loaded_.begin(); it != loaded_.end();) {
    LoadedSound& sound = it->second;
    if (sound.focus == "global") {
      // Levels belong to the page being left. A sound kept for all scenes holds on to its channel,
      // so freeChannel does not give it away.
      sound.volOrig.reset();
      sound.volSet.reset();
      if (!sound.allScenes) sound.channel.reset();
      ++it;
      continue;
    }
    // A carry-over that took the channel later plays on: only this sound is stopped.
    if (sound.channel && sound.audio && audio_.isActive(*sound.channel) &&
        audio_.soundOn(*sound.channel) == sound.audio) {
      audio_.stop(*sound.channel);
      audio_.rewind(*sound.channel);
    }
    // Streams set aside by earlier plays are released along with the current one.
    for (const auto& earlier : sound.earlierStreams) audio_.dispose(earlier);
    if (sound.audio) audio_.dispose(sound.audio);
    it = loaded_.erase(it);
  }

  // A fade may have left a quiet channel at 0, so it goes back to 1 for the next page; channels
  // still playing keep their volume.
  for (int channel = 1; channel <= audio_.channelCount(); ++channel) {
    if (!audio_.isPlaying(channel)) audio_.setVolume(channel, 1);
  }
}

}  // namespace book
