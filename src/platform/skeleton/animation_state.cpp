#include "platform/skeleton/animation_state.hpp"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/animation_apply.hpp"

namespace platform {

namespace {

// Key times and frame times are sums of fractions: a moment this close to the end of an
// update belongs to it.
constexpr double kTimeSlack = 1e-7;
// A listener that keeps replacing its track with animations that end at once would hold the
// update for ever; past this many steps the track waits for the next update.
constexpr int kStepsPerUpdate = 10000;

}  // namespace

bool AnimationStateData::setMix(const std::string& from, const std::string& to, double seconds) {
  if (!data_->findAnimation(from) || !data_->findAnimation(to)) return false;
  mixes_[{from, to}] = seconds;
  return true;
}

double AnimationStateData::mix(const std::string& from, const std::string& to) const {
  auto it = mixes_.find({from, to});
  return it == mixes_.end() ? 0 : it->second;
}

AnimationState::EntryPtr AnimationState::makeEntry(int track, const std::string& name, bool loop,
                                                   double delay) {
  const Animation* animation = data_->skeletonData().findAnimation(name);
  if (!animation) return nullptr;
  ++tracks_[track].generation;
  auto entry = std::make_shared<TrackEntry>();
  entry->animation = animation;
  entry->loop = loop;
  entry->delay = delay;
  entry->queuedAt = time_;
  return entry;
}

bool AnimationState::setAnimation(int track, const std::string& name, bool loop, double delay) {
  auto entry = makeEntry(track, name, loop, delay);
  if (!entry) return false;
  Track& t = tracks_[track];
  t.queue.clear();
  if (delay > time_) {
    t.queue.push_back(entry);
  } else {
    makeCurrent(track, entry, time_);
  }
  return true;
}

bool AnimationState::addAnimation(int track, const std::string& name, bool loop, double delay) {
  auto entry = makeEntry(track, name, loop, delay);
  if (!entry) return false;
  Track& t = tracks_[track];
  const TrackEntry* last = t.queue.empty() ? t.current.get() : t.queue.back().get();
  if (!last && delay <= time_) {
    makeCurrent(track, entry, time_);
    return true;
  }
  if (last && last == t.current.get() && last->loop && last->duration() > 0) {
    double played = std::floor((time_ - last->startTime) / last->duration());
    entry->chainLoops = 1 + static_cast<int>(std::min(played, 1e9));
  }
  t.queue.push_back(entry);
  return true;
}

void AnimationState::clearTrack(int track) {
  auto it = tracks_.find(track);
  if (it == tracks_.end()) return;
  Track& t = it->second;
  ++t.generation;
  t.queue.clear();
  if (t.current) notices_.push_back({Notice::Kind::End, track});
  t.current = nullptr;
}

const TrackEntry* AnimationState::current(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : it->second.current.get();
}

std::vector<const TrackEntry*> AnimationState::queue(int track) const {
  std::vector<const TrackEntry*> entries;
  if (auto it = tracks_.find(track); it != tracks_.end())
    for (const auto& entry : it->second.queue) entries.push_back(entry.get());
  return entries;
}

double AnimationState::dueTime(const TrackEntry& next, const TrackEntry* current) const {
  if (next.delay > 0) return std::max(next.delay, current ? current->startTime : next.queuedAt);
  if (!current) return next.queuedAt;
  double end = current->startTime + current->duration() * next.chainLoops;
  return std::max(current->startTime, end - data_->mix(current->name(), next.name()));
}

void AnimationState::makeCurrent(int track, EntryPtr entry, double at) {
  Track& t = tracks_[track];
  EntryPtr old = t.current;
  entry->startTime = at;
  entry->handledTo = -1;
  if (old) {
    double mix = data_->mix(old->name(), entry->name());
    if (mix > 0) {
      entry->previous = old;
      entry->mixDuration = mix;
    } else {
      old->previous = nullptr;
    }
    notices_.push_back({Notice::Kind::End, track});
  }
  t.current = std::move(entry);
  notices_.push_back({Notice::Kind::Start, track});
}

void AnimationState::update(double delta) {
  if (!(delta > 0)) delta = 0;
  double start = time_, target = time_ + delta;
  deliver();
  // Listeners may open tracks: walk them by index rather than by iterator.
  for (auto it = tracks_.begin(); it != tracks_.end(); it = tracks_.upper_bound(it->first)) {
    time_ = start;
    advanceTrack(it->first, target);
  }
  time_ = target;
  // A finished mix lets go of what it mixed out, and of everything older.
  for (auto& [index, track] : tracks_)
    for (TrackEntry* entry = track.current.get(); entry && entry->previous;
         entry = entry->previous.get())
      if (time_ - entry->startTime >= entry->mixDuration) entry->previous = nullptr;
}

void AnimationState::advanceTrack(int track, double target) {
  for (int step = 0; step < kStepsPerUpdate; ++step) {
    Track& t = tracks_[track];
    EntryPtr current = t.current;
    EntryPtr next = t.queue.empty() ? nullptr : t.queue.front();
    double due = next ? std::max(dueTime(*next, current.get()), time_)
                      : std::numeric_limits<double>::infinity();
    double until = std::min(target, due);
    if (current && !callMoments(track, current, until)) continue;
    time_ = until;
    if (!next || due > target) return;
    t.queue.pop_front();
    makeCurrent(track, next, due);
    deliver();
  }
}

// Calls the events and completions of the entry that fall up to state time `until`, in time
// order. False when a listener changed the track, the state's time then standing at that moment.
bool AnimationState::callMoments(int track, const EntryPtr& entry, double until) {
  double end = until - entry->startTime + kTimeSlack;
  const Animation& animation = *entry->animation;
  double duration = animation.duration;
  auto due = [&](double moment) { return moment > entry->handledTo && moment <= end; };
  auto call = [&](double moment, Notice notice) {
    entry->handledTo = moment;
    time_ = entry->startTime + moment;
    return tell(track, std::move(notice));
  };
  auto event = [&](const SkeletonEvent& e) { return Notice{Notice::Kind::Event, track, 0, e}; };
  if (!entry->loop || duration <= 0) {
    for (const SkeletonEvent& e : animation.events)
      if (due(e.time) && !call(e.time, event(e))) return false;
    if (due(duration) && !call(duration, {Notice::Kind::Complete, track, 1})) return false;
  } else {
    // Play-throughs by number, as doubles: a tiny duration makes more of them in one
    // update than an integer holds, and only the last kLoopsPerUpdate are told.
    double first = std::floor(std::max(entry->handledTo, 0.0) / duration);
    double last = std::floor(end / duration);
    first = std::max(first, last - kLoopsPerUpdate);
    for (int n = 0; n <= kLoopsPerUpdate && first + n <= last; ++n) {
      double loop = first + n;
      double base = loop * duration;
      for (const SkeletonEvent& e : animation.events)
        if (due(base + e.time) && !call(base + e.time, event(e))) return false;
      double complete = base + duration;
      int count = static_cast<int>(std::min(loop + 1, 2e9));
      if (due(complete) && !call(complete, {Notice::Kind::Complete, track, count})) return false;
    }
  }
  entry->handledTo = std::max(entry->handledTo, until - entry->startTime);
  return true;
}

bool AnimationState::tell(int track, Notice notice) {
  int generation = tracks_[track].generation;
  notices_.push_back(std::move(notice));
  deliver();
  return tracks_[track].generation == generation;
}

void AnimationState::deliver() {
  while (!notices_.empty()) {
    Notice notice = std::move(notices_.front());
    notices_.pop_front();
    // A listener may replace the listeners: call a copy.
    switch (notice.kind) {
      case Notice::Kind::Start:
        if (auto start = listeners.start) start(notice.track);
        break;
      case Notice::Kind::End:
        if (auto end = listeners.end) end(notice.track);
        break;
      case Notice::Kind::Complete:
        if (auto complete = listeners.complete) complete(notice.track, notice.loopCount);
        break;
      case Notice::Kind::Event:
        if (auto event = listeners.event) event(notice.track, notice.event);
        break;
    }
  }
}

void AnimationState::apply(Skeleton& skeleton) const {
  for (const auto& [index, track] : tracks_)
    for (const TrackEntry* entry = track.current.get(); entry; entry = entry->previous.get())
      resetKeyedToSetup(*entry->animation, skeleton);
  for (const auto& [index, track] : tracks_)
    if (track.current) applyEntry(*track.current, skeleton);
}

// The entries it still mixes out first, oldest at full weight, then this one over them by
// how far its mix has come.
void AnimationState::applyEntry(TrackEntry& entry, Skeleton& skeleton) const {
  double mixed = std::max(0.0, time_ - entry.startTime);
  if (!entry.previous || mixed >= entry.mixDuration) {
    applyAnimation(*entry.animation, skeleton, mixed, entry.loop, 1);
    return;
  }
  applyEntry(*entry.previous, skeleton);
  applyAnimation(*entry.animation, skeleton, mixed, entry.loop, mixed / entry.mixDuration,
                 &entry.turns);
}

}  // namespace platform
