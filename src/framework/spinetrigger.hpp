#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "framework/stage_record.hpp"
#include "platform/display/display.hpp"
#include "platform/runtime/lifetime.hpp"
#include "platform/runtime/log.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/skeleton/animation_state.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "presets/spine_schemes.hpp"

namespace book {

// What a skeleton's callbacks are given: the track, the skeleton record's name and, for
// events, the event's name.
struct AnimationPayload {
  int track = 0;
  std::string name;
  std::optional<std::string> eventName;
};
using AnimationCallback = std::function<void(const AnimationPayload&)>;

// One animation to play: alone, or as an entry of a list.
struct AnimationRequest {
  std::string seq;
  std::optional<int> track;
  std::optional<bool> loop;
  std::optional<std::string> setAni;  // "add": queue behind what the track holds
  std::optional<double> delay;        // seconds after this call
  std::optional<double> mixTime;      // list entries: mix into the next entry
  std::optional<double> mixThis;      // a single request: mix from the track's current animation
  AnimationCallback onStart, onEnd, onComplete, onEvent;
};

// An animated character built from a skeleton record. Without its skeleton file it is an
// empty holder whose operations do nothing, except that a non-looping animation asked of it
// still completes after a second, so that pages waiting for it go on.
struct SkeletonObject : std::enable_shared_from_this<SkeletonObject> {
 public:
  SkeletonObject(platform::Runtime& runtime, const Gal& gal, platform::Log& log,
                 const platform::Lifetime& moduleLifetime);
  ~SkeletonObject();
  SkeletonObject(const SkeletonObject&) = delete;
  SkeletonObject& operator=(const SkeletonObject&) = delete;

  std::unique_ptr<platform::Skeleton> skeleton;  // null without a skeleton file
  std::shared_ptr<platform::AnimationStateData> stateData;
  std::unique_ptr<platform::AnimationState> state;
  std::string name;
  bool animationIsPlaying = false;
  double startTime = 0;  // seconds on the clock at the first animation call
  double lastTime = 0;   // seconds after startTime at which the state was last advanced
  std::optional<int> removeEL;

  void animation(const AnimationRequest& request);
  void animation(const std::vector<AnimationRequest>& list,
                 std::optional<double> mixThis = std::nullopt);
  // Stops the frame updates; the skeleton stays in its last pose.
  void remove();
  void setAttachment(const AttachPair& attach);
  void setAttachment(const std::vector<AttachPair>& attach);
  void colorSlot(const SchemeRow& row);
  void setTint(const Components& color);
  void setRotation(const BoneRotation& rotation);
  void clrScheme(const std::string& scheme);

 private:
  struct Callbacks {
    std::map<int, AnimationCallback> start, end, complete, event;
  };
  struct StandInCompletion {
    double at;  // seconds after startTime
    int track;
  };

  platform::Runtime& runtime_;
  const Gal& gal_;
  platform::Log& log_;
  const platform::Lifetime& moduleLifetime_;
  std::shared_ptr<const Callbacks> callbacks_ = std::make_shared<Callbacks>();
  std::vector<StandInCompletion> standIns_;
  bool called_ = false;  // animation has been called once

  void play(const AnimationRequest& entry, bool set, std::optional<double> mixThis);
  void listen(std::shared_ptr<const Callbacks> callbacks);
  void frameUpdate(double nowMs);
  void call(const std::map<int, AnimationCallback>& table, AnimationPayload payload) const;
  void report(const std::string& what, const std::string& missing) const;
};

// Turns skeleton records into skeleton objects in their holders, and stops their frame
// updates at the page's end.
class Spinetrigger {
 public:
  Spinetrigger(platform::Display& display, platform::Runtime& runtime, platform::Log& log,
               const Gal& gal, const Device& device);

  // Reads the record's skeleton file, builds, colours and poses the skeleton, and puts it
  // into the holder, which goes into the layer (when given) named and placed as the record says.
  std::shared_ptr<SkeletonObject> create(const StageRecord& record, const platform::GroupPtr& layer,
                                         const platform::GroupPtr& holder);
  // Stops the skeleton of one holder, or of every holder in a registry.
  void dispose(const platform::ObjectPtr& holder);
  void dispose(const std::map<std::string, platform::ObjectPtr>& registry);

 private:
  platform::Display& display_;
  platform::Runtime& runtime_;
  platform::Log& log_;
  const Gal& gal_;
  const Device& device_;
  platform::Lifetime lifetime_;

  void build(SkeletonObject& object, const StageRecord& record);
};

}  // namespace book
