/*
 * Builds animated skeletons from stage records and moves them frame by frame. Spinetrigger::build
 * fills a SkeletonObject's skeleton, stateData and state together, or leaves all three null when
 * the file cannot be read, and create puts the result into its holder. The first animation call
 * sets the clock origin and registers a frame listener; from then on frameUpdate advances the
 * state, whose listeners look up the callbacks of the latest animation call. Completions for
 * animations that cannot be played wait in standIns_ and are fired from the same frameUpdate.
 */
#include "framework/spinetrigger.hpp"

#include "platform/skeleton/skeleton_json.hpp"

namespace book {

namespace {

// How long a non-looping animation of a skeleton without its file takes to complete.
constexpr double kStandInSeconds = 1;

platform::Color colorOf(const Components& components) {
  return components.size() == 3 ? platform::Color{components[0], components[1], components[2], 1}
                                : platform::colorFromComponents(components);
}

void reportMissing(platform::Log& log, const std::string& object, const std::string& what,
                   const std::string& missing) {
  log.print("** SKELETON " + what + " NOT FOUND = " + object + ": " + missing);
}

}  // namespace

SkeletonObject::SkeletonObject(platform::Runtime& runtime, const Gal& gal, platform::Log& log,
                               const platform::Lifetime& moduleLifetime)
    : runtime_(runtime), gal_(gal), log_(log), moduleLifetime_(moduleLifetime) {}

// The frame listener captures a bare this, so it must be gone before the object is.
SkeletonObject::~SkeletonObject() {
  if (removeEL) runtime_.removeFrameListener(*removeEL);
}

void SkeletonObject::report(const std::string& what, const std::string& missing) const {
  reportMissing(log_, name, what, missing);
}

void SkeletonObject::animation(const AnimationRequest& request) {
  animation(std::vector<AnimationRequest>{request}, request.mixThis);
}

void SkeletonObject::animation(const std::vector<AnimationRequest>& list,
                               std::optional<double> mixThis) {
  // Only the first call sets the origin; delays and standIns_ are measured from it, so it must not
  // move while entries wait.
  if (!called_) {
    called_ = true;
    lastTime = 0;
    startTime = runtime_.now() / 1000;
  }
  animationIsPlaying = true;
  // Fresh tables for each call: callbacks of the call before are no longer heard, and within one
  // list a later entry's callback replaces an earlier one's on the same track.
  auto callbacks = std::make_shared<Callbacks>();
  bool mixed = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const AnimationRequest& entry = list[i];
    int track = entry.track.value_or(0);
    if (entry.onStart) callbacks->start[track] = entry.onStart;
    if (entry.onEnd) callbacks->end[track] = entry.onEnd;
    if (entry.onComplete) callbacks->complete[track] = entry.onComplete;
    if (entry.onEvent) callbacks->event[track] = entry.onEvent;
    // The first entry with a mixTime registers mixes for every neighbouring pair, and from then on
    // entries after the first are queued whatever their setAni says. With a (0.5), b and c, a to b
    // mixes over 0.5 and b to c over 0.2.
    if (entry.mixTime && !mixed && list.size() >= 2) {
      mixed = true;
      if (stateData)
        for (std::size_t k = 0; k + 1 < list.size(); ++k)
          stateData->setMix(list[k].seq, list[k + 1].seq, list[k].mixTime.value_or(0.2));
    }
    bool set = mixed ? i == 0 : entry.setAni != "add";
    play(entry, set, mixed ? std::nullopt : mixThis);
  }
  listen(callbacks);
  // removeEL doubles as the mark that a listener is registered, so repeated calls do not add a
  // second one. The lambda's shared_from_this needs the object to be held by a shared_ptr, as
  // create makes it.
  if (!removeEL)
    removeEL = runtime_.addFrameListener(moduleLifetime_.guard([this](double nowMs) {
      auto keep = shared_from_this();  // a callback may drop the last holder of this object
      frameUpdate(nowMs);
    }));
}

void SkeletonObject::play(const AnimationRequest& entry, bool set, std::optional<double> mixThis) {
  int track = entry.track.value_or(0);
  bool loop = entry.loop.value_or(false);
  // The delay is counted from startTime, not from this call: a first call at 10 s and this one at
  // 12 s with a delay of 3 give 5.
  double delay = entry.delay ? runtime_.now() / 1000 - startTime + *entry.delay : 0;
  // A set replaces what the track held: a stand-in completion waiting there goes with it.
  if (set)
    std::erase_if(standIns_, [track](const StandInCompletion& s) { return s.track == track; });
  bool known = state && stateData->skeletonData().findAnimation(entry.seq);
  if (!known) {
    if (skeleton) report("ANIMATION", entry.seq);
    // Only a non-looping request is given a completion: asked 2 s after startTime, it falls due at
    // 3.
    if (!loop) standIns_.push_back({runtime_.now() / 1000 - startTime + kStandInSeconds, track});
    return;
  }
  if (!set) {
    state->addAnimation(track, entry.seq, loop, delay);
    return;
  }
  // The mix is looked up before setAnimation, while current still names the outgoing animation.
  if (mixThis) {
    if (const auto* current = state->current(track))
      stateData->setMix(current->name(), entry.seq, *mixThis);
  }
  state->setAnimation(track, entry.seq, loop, delay);
}

// Every call hands the state listeners that look in that call's tables, track by track.
void SkeletonObject::listen(std::shared_ptr<const Callbacks> callbacks) {
  callbacks_ = callbacks;
  if (!state) return;
  state->listeners = {
      .start =
          [this, callbacks](int track) {
            call(callbacks->start, {track, name});
          },
      .end =
          [this, callbacks](int track) {
            call(callbacks->end, {track, name});
          },
      .complete =
          [this, callbacks](int track, int) {
            call(callbacks->complete, {track, name});
          },
      .event =
          [this, callbacks](int track, const platform::SkeletonEvent& event) {
            call(callbacks->event, {track, name, event.name});
          },
  };
}

void SkeletonObject::call(const std::map<int, AnimationCallback>& table,
                          AnimationPayload payload) const {
  auto it = table.find(payload.track);
  if (it == table.end() || !it->second) return;
  AnimationCallback callback = it->second;  // the call may replace the tables
  callback(payload);
}

void SkeletonObject::frameUpdate(double nowMs) {
  if (gal_.isPaused || !animationIsPlaying) return;
  double elapsed = nowMs / 1000 - startTime;
  double delta = elapsed - lastTime;
  lastTime = elapsed;
  if (state) {
    // The order matters: update moves the tracks on, apply writes their pose into the skeleton,
    // and the world transform is derived from that pose.
    state->update(delta);
    state->apply(*skeleton);
    skeleton->updateWorldTransform();
  }
  // Due entries are moved out before their callbacks run, since a callback may call animation and
  // change standIns_. The 1e-9 keeps rounding from putting a completion off by a frame.
  std::vector<StandInCompletion> due;
  std::erase_if(standIns_, [&](const StandInCompletion& standIn) {
    if (standIn.at > lastTime + 1e-9) return false;
    due.push_back(standIn);
    return true;
  });
  // A held copy keeps these tables alive, and in use for the whole loop, even if a callback
  // replaces callbacks_.
  auto callbacks = callbacks_;
  for (const auto& standIn : due) call(callbacks->complete, {standIn.track, name});
}

void SkeletonObject::remove() {
  if (!removeEL) return;
  animationIsPlaying = false;
  runtime_.removeFrameListener(*removeEL);
  removeEL.reset();
}

void SkeletonObject::setAttachment(const AttachPair& attach) {
  if (skeleton && !skeleton->setAttachment(attach.slot, attach.attachment))
    report("SLOT", attach.slot);
}

void SkeletonObject::setAttachment(const std::vector<AttachPair>& attach) {
  for (const auto& pair : attach) setAttachment(pair);
}

void SkeletonObject::colorSlot(const SchemeRow& row) {
  if (!skeleton) return;
  if (auto* slot = skeleton->findSlot(row.slot)) {
    slot->color = colorOf(row.color);
  } else {
    report("SLOT", row.slot);
  }
}

void SkeletonObject::setTint(const Components& color) {
  if (skeleton) skeleton->color = colorOf(color);
}

void SkeletonObject::setRotation(const BoneRotation& rotation) {
  if (!skeleton) return;
  int bone = skeleton->data().findBone(rotation.name);
  if (bone < 0) return report("BONE", rotation.name);
  skeleton->data().bones[static_cast<std::size_t>(bone)].rotation = rotation.rotation;
}

void SkeletonObject::clrScheme(const std::string& scheme) {
  const Scheme* rows = findScheme(scheme);
  if (!rows) {
    log_.print("** COLOUR SCHEME NOT FOUND = " + scheme);
    return;
  }
  // Each row is looked up by itself, so a missing slot is logged and the others still get their
  // colour.
  for (const auto& row : *rows) colorSlot(row);
}

Spinetrigger::Spinetrigger(platform::Display& display, platform::Runtime& runtime,
                           platform::Log& log, const Gal& gal, const Device& device)
    : display_(display), runtime_(runtime), log_(log), gal_(gal), device_(device) {}

std::shared_ptr<SkeletonObject> Spinetrigger::create(const StageRecord& record,
                                                     const platform::GroupPtr& layer,
                                                     const platform::GroupPtr& holder) {
  auto object = std::make_shared<SkeletonObject>(runtime_, gal_, log_, lifetime_);
  object->name = record.name.value_or("");
  build(*object, record);
  if (object->skeleton) holder->insert(object->skeleton->group());
  holder->name = object->name;
  if (layer) layer->insert(holder);
  // scale wins over xScale and yScale here, whereas applyProperties in stage_kinds.cpp lets them
  // override it.
  holder->xScale = record.scale.value_or(record.xScale.value_or(1));
  holder->yScale = record.scale.value_or(record.yScale.value_or(1));
  holder->x = record.x.value_or(0);
  holder->y = record.y.value_or(0);
  if (record.rotate) holder->rotation = *record.rotate;
  if (object->skeleton) object->skeleton->updateWorldTransform();
  return object;
}

void Spinetrigger::build(SkeletonObject& object, const StageRecord& record) {
  std::string data = record.data.value_or(object.name);
  std::string folder = record.dir ? "spineData/" + *record.dir + "/" : "spineData/";
  std::string suffix = device_.imageSuffix == "@2" ? "" : record.suffix.value_or("@2");

  std::string path = "spineData/" + data + ".json";
  auto file = display_.content().find(path);
  if (!file) {
    log_.print("** SKELETON NOT FOUND = " + path);
    return;
  }
  platform::SkeletonJson reader(log_);
  reader.scale = 1;
  auto skeletonData = reader.readFile(*file, path);
  if (!skeletonData) return;
  object.skeleton = std::make_unique<platform::Skeleton>(skeletonData);
  auto& skeleton = *object.skeleton;
  // The hook outlives this call, so it copies folder and suffix, while display must outlive the
  // skeleton.
  skeleton.imageHook = [&display = display_, folder, suffix](const std::string& image, double w,
                                                             double h) {
    return display.newImage(nullptr, folder + image + suffix + ".png", w, h);
  };

  skeleton.flipX = record.flipX.value_or(false);
  skeleton.flipY = record.flipY.value_or(false);
  skeleton.debugBones = record.debug.value_or(false);
  skeleton.setToSetupPose();
  skeleton.updateWorldTransform();

  object.stateData = std::make_shared<platform::AnimationStateData>(skeletonData);
  object.state = std::make_unique<platform::AnimationState>(object.stateData);

  object.setAttachment(record.attach);
  if (!record.tint.empty()) object.setTint(record.tint);
  if (record.setRotation) object.setRotation(*record.setRotation);
  if (record.scheme) object.clrScheme(*record.scheme);

  if (record.pose) {
    // No frame listener runs yet, so the pose is applied here; it is set to loop on track 0 but
    // stands still until animation is first called.
    if (object.state->setAnimation(0, *record.pose, true, 0)) {
      // An update by nothing tells the pose's start to no one, so the first request's
      // callbacks hear only what that request brings about.
      object.state->update(0);
      object.state->apply(skeleton);
    } else {
      reportMissing(log_, object.name, "ANIMATION", *record.pose);
    }
  }
}

void Spinetrigger::dispose(const platform::ObjectPtr& holder) {
  if (!holder) return;
  // Holders without a skeleton are passed over, so a whole registry of mixed objects can be handed
  // in.
  if (auto& spine = fields(*holder).spine) spine->remove();
}

void Spinetrigger::dispose(const std::map<std::string, platform::ObjectPtr>& registry) {
  for (const auto& [name, object] : registry) dispose(object);
}

}  // namespace book
