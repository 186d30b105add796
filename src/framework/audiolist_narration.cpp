// Narration on channel 1, ducking of the other channels, the fades, and the reset of the
// page's sounds at each page change.
#include <algorithm>
#include <utility>

#include "framework/audiolist.hpp"

namespace book {

namespace {

constexpr double kDefaultNarrationDelayMs = 1000;
constexpr double kDuckFactor = 0.25;
constexpr double kDuckMs = 1000;
constexpr double kReturnMs = 1000;
constexpr double kVoStopMs = 500;
constexpr double kDefaultFadeOutMs = 1000;
constexpr double kDefaultFadeInMs = 2000;

// An empty variant matches nothing, so a caller for which no name means every sound must test for
// monostate first, as fadeOut does.
template <typename T>
bool namedIn(const std::variant<std::monostate, T, std::vector<T>>& arg, const T& value) {
  if (const T* one = std::get_if<T>(&arg)) return *one == value;
  if (const auto* many = std::get_if<std::vector<T>>(&arg)) {
    return std::find(many->begin(), many->end(), value) != many->end();
  }
  return false;
}

}  // namespace

// The timer, the mixer callback and pending_ share this object. ran is set before the callback is
// called, so a callback that leads back here cannot run twice.
void Audiolist::VoCompletion::run() {
  if (ran || !complete) return;
  ran = true;
  complete();
}

// Lowers each active channel to a quarter of its present volume: a sound at 0.8 goes to 0.2 over a
// second. Callers stop channel 1 first, because narrations have entries in loaded_ too and would
// be lowered with the rest.
void Audiolist::duck() {
  for (auto& [name, sound] : loaded_) {
    if (!sound.channel || !audio_.isActive(*sound.channel)) continue;
    double now = audio_.volume(*sound.channel);
    // Filled only when empty, so a second duck does not record an already lowered level as the one
    // to return to.
    if (!sound.volOrig) sound.volOrig = now;
    sound.volSet = now * kDuckFactor;
    audio_.fade(*sound.channel, *sound.volSet, kDuckMs);
  }
}

// volSet marks a lowered sound. Clearing it makes a second call do nothing until the next duck.
void Audiolist::volReturn() {
  for (auto& [name, sound] : loaded_) {
    if (!sound.volSet || !sound.channel) continue;
    audio_.fade(*sound.channel, sound.volOrig.value_or(*sound.volSet), kReturnMs);
    sound.volSet.reset();
  }
}

void Audiolist::vo(const NarrationRequest& request) {
  // The name and the entry are stored before isVoOn is tested, so voReplay can play this narration
  // once the voice is turned on.
  lastVo_ = request.name;
  double delay = request.delay.value_or(kDefaultNarrationDelayMs);
  auto completion = std::make_shared<VoCompletion>(VoCompletion{.complete = request.complete});

  LoadedSound entry;
  entry.type = "stream";
  entry.audio = audio_.loadStream("audio/" + gal_.lang + "/" + request.name + extension_);
  entry.channel = kNarrationChannel;
  entry.volOrig = 1;
  // Assigning over an entry of the same name would lose its stream handle. It moves to
  // earlierStreams, which dispose frees.
  if (auto older = loaded_.find(request.name); older != loaded_.end()) {
    entry.earlierStreams = std::move(older->second.earlierStreams);
    if (older->second.audio) entry.earlierStreams.push_back(older->second.audio);
  }
  loaded_.insert_or_assign(request.name, std::move(entry));
  pending_ = completion;

  // With the voice off nothing is scheduled, and the completion runs at once so that whatever
  // waits for the narration goes on.
  if (!gal_.isVoOn) {
    pending_.reset();
    if (gal_.scChange) completion->run();
    return;
  }
  // isVoOn and scChange are read again when the delay ends, since both can change meanwhile.
  // pending_ is cleared only if it still holds this completion, because a later vo may have put
  // its own there.
  auto timer = runtime_.timers.schedule(
      delay, guarded([this, name = request.name, completion](platform::TimerEvent&) {
        audio_.stop(kNarrationChannel);
        if (gal_.scChange && gal_.isVoOn) return startNarration(name, completion);
        if (pending_ == completion) pending_.reset();
        if (gal_.scChange) completion->run();
      }));
  gal_.stashTimer("audio_vo", timer);
}

void Audiolist::startNarration(const std::string& name,
                               const std::shared_ptr<VoCompletion>& completion) {
  // Looked up again by name, because dispose may have erased the entry during the delay.
  auto found = loaded_.find(name);
  if (found == loaded_.end()) return;
  duck();
  audio_.play(found->second.audio,
              {.channel = kNarrationChannel,
               .onComplete = guarded([this, completion](const platform::SoundCompletion& end) {
                 if (end.completed) onNarrationEnd(completion);
               })});
}

void Audiolist::onNarrationEnd(const std::shared_ptr<VoCompletion>& completion) {
  if (pending_ == completion) pending_.reset();
  if (gal_.isVoOn) volReturn();
  if (gal_.scChange) completion->run();
}

// The page's complete callback is not passed on, so a replay only brings the other channels back
// at its end.
void Audiolist::voReplay() {
  if (!lastVo_) return;
  auto found = loaded_.find(*lastVo_);
  if (found == loaded_.end()) return;
  audio_.rewind(kNarrationChannel);
  audio_.stop(kNarrationChannel);
  // voStop fades this channel to 0, so its level has to be set again before playing.
  audio_.setVolume(kNarrationChannel, 1);
  duck();
  audio_.play(found->second.audio,
              {.channel = kNarrationChannel,
               .onComplete = guarded([this](const platform::SoundCompletion& end) {
                 if (end.completed) volReturn();
               })});
}

void Audiolist::voStop() {
  // pending_ is held through both the delay and the playback, so stopping in either lets the page
  // go on now, not after the fade. It is emptied and its timer cancelled before the callback runs,
  // so a vo called from there keeps its own.
  if (auto completion = std::exchange(pending_, nullptr)) {
    gal_.cancelTimer("audio_vo");
    completion->run();
  }
  if (!audio_.isActive(kNarrationChannel)) return;
  volReturn();
  audio_.fade(kNarrationChannel, 0, kVoStopMs);
  auto timer = runtime_.timers.schedule(kVoStopMs, guarded([this](platform::TimerEvent&) {
                                          audio_.pause(kNarrationChannel);
                                          audio_.stop(kNarrationChannel);
                                        }));
  gal_.stashTimer("voStop", timer);
}

// A name takes precedence over a channel. With neither, the sounds whose focus is not "global" are
// chosen, narration included. The set fades a channel once even if several loaded sounds name it.
void Audiolist::fadeOut(const FadeOutRequest& request) {
  double time = request.time.value_or(kDefaultFadeOutMs);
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
  }
}

void Audiolist::fadeIn(const FadeInRequest& request) {
  double time = request.time.value_or(kDefaultFadeInMs);
  for (const auto& [name, sound] : loaded_) {
    if (!sound.volOrig || !sound.channel || *sound.channel == kNarrationChannel) continue;
    if (!request.global && sound.focus == "global") continue;
    audio_.setVolume(*sound.channel, 0);
    audio_.fade(*sound.channel, *sound.volOrig, time);
  }
}

// The first call after dispose records the volumes and later calls scale that record, so factors
// do not compound: from 0.8, a factor of 0.5 gives 0.4 and a following 1 gives 0.8 again.
void Audiolist::fadeLocal(double factor) {
  if (snapshot_) {
    snapshot_ = false;
    for (auto& [name, sound] : loaded_) {
      if (sound.channel) sound.volOrig = audio_.volume(*sound.channel);
    }
  }
  for (const auto& [name, sound] : loaded_) {
    if (!sound.channel || sound.focus == "global" || !audio_.isActive(*sound.channel)) continue;
    audio_.setVolume(*sound.channel, sound.volOrig.value_or(1) * factor);
  }
}

// Nothing is stopped here: a sound made "local" plays on until the next dispose frees it. Without
// an argument, the sounds marked allScenes are chosen.
void Audiolist::globlDispose(const GloblArg& arg) {
  if (const auto* name = std::get_if<std::string>(&arg)) {
    auto found = loaded_.find(*name);
    if (found == loaded_.end()) {
      log_.print("WARNING! Global " + *name + "Not found in audioClip to dispose");
      return;
    }
    found->second.focus = "local";
    return;
  }
  if (const auto* names = std::get_if<std::vector<std::string>>(&arg)) {
    for (const auto& name : *names) {
      auto found = loaded_.find(name);
      if (found != loaded_.end()) found->second.focus = "local";
    }
    return;
  }
  for (auto& [name, sound] : loaded_) {
    if (!sound.allScenes) continue;
    sound.allScenes = false;
    sound.focus = "local";
  }
}

void Audiolist::dispose() {
  lastVo_.reset();
  pending_.reset();
  snapshot_ = true;
  gal_.scChange = false;
  listMarks_.clear();

  for (auto it = loaded_.begin(); it != loaded_.end();) {
    LoadedSound& sound = it->second;
    if (sound.focus == "global") {
      // A global sound outlives the page, but the volumes kept for it belong to the old one.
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
    for (const auto& earlier : sound.earlierStreams) audio_.dispose(earlier);
    if (sound.audio) audio_.dispose(sound.audio);
    it = loaded_.erase(it);
  }

  // Fades can leave an idle channel low or silent, so it goes back to 1 for its next sound.
  // Channels still playing keep their level.
  for (int channel = 1; channel <= audio_.channelCount(); ++channel) {
    if (!audio_.isPlaying(channel)) audio_.setVolume(channel, 1);
  }
}

}  // namespace book
