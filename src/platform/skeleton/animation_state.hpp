#pragma once

#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/skeleton/animation_apply.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/skeleton_data.hpp"

namespace platform {

// Mix times, in seconds, from one animation to another; 0 where none is set.
class AnimationStateData {
 public:
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
  const SkeletonData& skeletonData() const { return *data_; }
  // False, and nothing set, when either animation is unknown.
  bool setMix(const std::string& from, const std::string& to, double seconds);
  double mix(const std::string& from, const std::string& to) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::map<std::pair<std::string, std::string>, double> mixes_;
};

// One animation on a track: playing (current) or waiting in the track's queue.
struct TrackEntry {
  const Animation* animation = nullptr;
  bool loop = false;
  double delay = 0;
  double queuedAt = 0;    // state time when it was queued
  int chainLoops = 1;     // play-throughs of the entry before it that it waits for
  double startTime = 0;   // state time when it became current
  double handledTo = -1;  // track time up to which its events and completions were called
  // Mixed out while this one mixes in; it may itself still be mixing out an older entry.
  std::shared_ptr<TrackEntry> previous;
  double mixDuration = 0;
  MixTurns turns;  // the direction of each rotation's blend during the mix

  const std::string& name() const { return animation->name; }
  double duration() const { return animation->duration; }
};

// Plays animations on numbered tracks. Time is the sum of every update's delta.
//
// set replaces what a track plays; add queues behind the track's last entry. The delay of
// either: above 0, the state time at which the entry may start (at once when past): it then
// starts there even while the entry before it plays on; 0 or less, a queued entry starts when
// the entry before it ends its play-through, less the mix time between the two, and a set
// entry starts at once. When an entry follows another on its track with a mix time between
// their animations, the two are blended over that time; an entry that follows while a mix
// runs blends out every entry still mixing. However short an animation, one update does a
// bounded amount of work: past kLoopsPerUpdate play-throughs in one update only the last
// ones are told.
//
// Listeners: start when an entry becomes current, end when it stops being current (replaced
// or cleared), complete at the end of each play-through (one per loop, with the count so far;
// a non-looping entry holds its last pose after it), event at each event key. They are
// called from update, in time order; what set, add and clear bring about outside an update
// is told at the start of the next. A listener may set, add or clear on the state: from its
// moment on the update goes on with what the state then holds.
class AnimationState {
 public:
  struct Listeners {
    std::function<void(int track)> start, end;
    std::function<void(int track, int loopCount)> complete;
    std::function<void(int track, const SkeletonEvent& event)> event;
  };

  explicit AnimationState(std::shared_ptr<const AnimationStateData> data)
      : data_(std::move(data)) {}

  static constexpr int kLoopsPerUpdate = 100;

  Listeners listeners;

  // False, and the track untouched, when the animation is unknown.
  bool setAnimation(int track, const std::string& name, bool loop, double delay = 0);
  bool addAnimation(int track, const std::string& name, bool loop, double delay = 0);
  void clearTrack(int track);
  // The entry a track plays; null when it plays nothing.
  const TrackEntry* current(int track) const;
  std::vector<const TrackEntry*> queue(int track) const;

  void update(double delta);
  // Poses the skeleton: what the tracks' animations key starts from the setup pose, then
  // each track, its mixes oldest first, is applied over the tracks below it.
  void apply(Skeleton& skeleton) const;
  double time() const { return time_; }

 private:
  using EntryPtr = std::shared_ptr<TrackEntry>;
  struct Track {
    EntryPtr current;
    std::deque<EntryPtr> queue;
    int generation = 0;  // grows whenever set, add or clear touch the track
  };
  struct Notice {
    enum class Kind { Start, End, Complete, Event };
    Kind kind;
    int track;
    int loopCount = 0;
    SkeletonEvent event;
  };

  std::shared_ptr<const AnimationStateData> data_;
  std::map<int, Track> tracks_;
  std::deque<Notice> notices_;
  double time_ = 0;

  // A fresh entry for the track, which counts as touched; null for an unknown animation.
  EntryPtr makeEntry(int track, const std::string& name, bool loop, double delay);
  double dueTime(const TrackEntry& next, const TrackEntry* current) const;
  void makeCurrent(int track, EntryPtr entry, double at);
  void advanceTrack(int track, double target);
  bool callMoments(int track, const EntryPtr& entry, double until);
  bool tell(int track, Notice notice);
  void deliver();
  void applyEntry(TrackEntry& entry, Skeleton& skeleton) const;
};

}  // namespace platform
