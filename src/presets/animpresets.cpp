/*
 * Turns a request into running tweens: create checks it, settles tag, times, curve and loop into
 * one shared read-only Start, records the object's present state and hands over to a preset
 * method. A plain linear run is a single platform tween; the reflected, spin, jiggle and pop
 * presets are chains in which a tween's completion callback starts the next one from the same
 * Start. Handles go into gal under string keys, which pause, cancel and stop rebuild from the tag.
 * The state must be recorded before a preset moves the object, because a reflection's return leg
 * goes back to it.
 */
#include "presets/animpresets.hpp"

#include <set>

#include "framework/gal.hpp"
#include "framework/object_fields.hpp"
#include "presets/pop_legs.hpp"

namespace book {

namespace {

using platform::Prop;

constexpr double kDefaultTimeS = 1;
// Not 0: a tween asked for without a delay still starts in the next frame.
constexpr double kDefaultDelayMs = 0.1;
constexpr double kTurnDegrees = 360;
constexpr int kJiggleReach = 5;  // units from the base, either way, on each axis

// create drops a request whose name fails here, and its last branch relies on that: whatever is
// not linear, spin or jiggle must be a pop.
bool isPreset(const std::string& name) {
  return name == "linear" || name == "spin" || name == "jiggle" || isPop(name);
}

// A name outside the set gives the linear curve without being looked up on the platform.
platform::Easing easeNamed(const std::string& name) {
  static const std::set<std::string> accepted{"linear",  "inQuad",   "outQuad",    "inOutQuad",
                                              "inQuint", "outCubic", "inExpo",     "outExpo",
                                              "inBack",  "outBack",  "outElastic", "outBounce"};
  return accepted.count(name) ? platform::easingByName(name) : platform::easeLinear;
}

// Unset and false both give one run, true gives -1, and a number passes unchanged. The linear
// presets take any negative count as endless.
int runsOf(const std::variant<std::monostate, bool, int>& loop) {
  if (const bool* flag = std::get_if<bool>(&loop)) return *flag ? -1 : 1;
  if (const int* n = std::get_if<int>(&loop)) return *n;
  return 1;
}

// The platform counts endless runs as 0.
int iterations(int runs) {
  return runs < 0 ? 0 : runs;
}

Targets targetsOf(const TweenRequest& r) {
  Targets to;
  if (r.x) to.emplace_back(Prop::X, *r.x);
  if (r.y) to.emplace_back(Prop::Y, *r.y);
  if (r.alpha) to.emplace_back(Prop::Alpha, *r.alpha);
  if (r.rotation) to.emplace_back(Prop::Rotation, *r.rotation);
  // A single-axis scale wins over the common one: scale 2 with xScale 0.5 gives XScale 0.5 and
  // YScale 2.
  if (auto sx = r.xScale ? r.xScale : r.scale) to.emplace_back(Prop::XScale, *sx);
  if (auto sy = r.yScale ? r.yScale : r.scale) to.emplace_back(Prop::YScale, *sy);
  return to;
}

}  // namespace

// A request with its stash tag, times in ms, curve and run count worked out.
struct Animpresets::Start {
  // A copy, so the object pointer and the callback stay available to every later leg of a chain.
  TweenRequest request;
  std::optional<std::string> tag;  // none: the tweens run without being stored
  double time = kDefaultTimeS * 1000;
  double delay = kDefaultDelayMs;
  platform::Easing ease = platform::easeLinear;
  int loop = 1;  // -1: endless
  Targets targets;
  std::vector<PopLeg> legs;  // pop presets
};

Animpresets::Animpresets(platform::Runtime& runtime, Gal& gal, platform::Log& log)
    : runtime_(runtime), gal_(gal), log_(log) {}

void Animpresets::create(const TweenRequest& r) {
  if (!r.obj || !isPreset(r.presetName)) return;
  Start start;
  start.request = r;
  start.tag = r.tag;
  // An explicit tag comes before the object's name. With neither, and no autoTag, the message is
  // printed but the preset still runs.
  if (!start.tag && !r.obj->name.empty()) start.tag = r.obj->name;
  if (!start.tag && !r.autoTag)
    log_.print("\"Tag\" is not a string or \"obj\" does not have a string .name key");
  start.time = r.time.value_or(kDefaultTimeS) * 1000;
  // Seconds become ms, so 0.2 gives 200. The default replaces only a missing delay; an explicit 0
  // stays 0.
  start.delay = r.delay ? *r.delay * 1000 : kDefaultDelayMs;
  start.ease = easeNamed(r.ease);
  start.loop = runsOf(r.loop);
  start.targets = targetsOf(r);

  // Taken before any preset touches the object. A later request for the same object overwrites
  // these values, and a reflection already under way reads the new ones.
  auto& own = fields(*r.obj);
  own.origX = r.obj->x;
  own.origY = r.obj->y;
  own.origAlpha = r.obj->alpha;
  own.origRot = r.obj->rotation;
  own.origXscale = r.obj->xScale;
  own.origYscale = r.obj->yScale;
  own.reflect = r.reflect;

  // The plan is made from the size at request time, and its starting values are set at once, so
  // the object already holds them while the delay runs.
  if (isPop(r.presetName)) {
    PopPlan plan = popPlan(r.presetName, r.obj->width(), r.obj->height(), r.pivot);
    for (const auto& [prop, value] : plan.atRequest) r.obj->set(prop, value);
    start.legs = std::move(plan.legs);
  }
  // start is moved from here; below this line use only shared and r.
  auto shared = std::make_shared<const Start>(std::move(start));
  if (r.presetName == "linear" && r.reflect)
    reflectForward(shared, 0);
  else if (r.presetName == "linear")
    linear(shared);
  else if (r.presetName == "spin")
    spin(shared);
  else if (r.presetName == "jiggle")
    jiggle(shared, r.obj->x, r.obj->y);
  else
    pop(shared);
}

// With autoTag every call uses up a number, even when a tag was given, so each forward leg of a
// reflected run gets a fresh key: "auto0", then "auto1".
std::optional<std::string> Animpresets::keyFor(const Start& start) {
  if (start.request.autoTag) return "auto" + std::to_string(autoCount_++);
  return start.tag;
}

// A handle under the key that has ended is let go, not kept among the replaced ones: an
// endless preset stores a new tween under its key at every turn.
void Animpresets::store(const std::optional<std::string>& key, const platform::TweenHandle& tween) {
  if (!key) return;
  if (auto held = gal_.transition(*key); held && !held->running()) gal_.unstashTransition(*key);
  gal_.stashTransition(*key, tween);
}

void Animpresets::release(const std::optional<std::string>& key,
                          const platform::TweenHandle& tween) {
  // Another tween may have been stored under the same tag since. Comparing handles keeps a late
  // callback from cancelling that newer one.
  if (!key || gal_.transition(*key) != tween) return;
  gal_.cancelTransition(*key);
  gal_.unstashTransition(*key);
}

// Repeats are left to the platform's iteration count, so one handle covers the whole run, however
// many times it loops.
void Animpresets::linear(const StartPtr& start) {
  std::optional<std::string> key = keyFor(*start);
  auto tween = runtime_.tweens.to(start->request.obj, {.to = start->targets,
                                                       .time = start->time,
                                                       .delay = start->delay,
                                                       .easing = start->ease,
                                                       .iterations = iterations(start->loop)});
  // The key is released before the request's callback runs, so a callback that starts a new tween
  // under the same tag finds the key free.
  if (start->request.onComplete) {
    // The callback is kept inside the tween's own params; a strong handle there would make the
    // tween own itself and never be freed.
    std::weak_ptr<platform::Tween> self = tween;
    tween->params.onComplete =
        lifetime_.guard([this, key, self, start](const platform::ObjectPtr& object) {
          release(key, self.lock());
          start->request.onComplete(object);
        });
  }
  store(key, tween);
}

// Runs the way out of one cycle. The delay applies again in each cycle but not to the way back:
// time 500, delay 200 and two cycles take about 2 x (200 + 500 + 500) = 2400 ms.
void Animpresets::reflectForward(const StartPtr& start, int cyclesDone) {
  std::optional<std::string> key = keyFor(*start);
  auto tween = runtime_.tweens.to(
      start->request.obj,
      {.to = start->targets, .time = start->time, .delay = start->delay, .easing = start->ease});
  std::weak_ptr<platform::Tween> self = tween;
  // The flag is read from the object when the leg ends, not from Start, so a later request can
  // switch the return off. The chain then stops there, without calling the request's onComplete.
  tween->params.onComplete =
      lifetime_.guard([this, start, key, self, cyclesDone](const platform::ObjectPtr& object) {
        if (!fields(*object).reflect) return;
        reflectBack(start, key, self.lock(), cyclesDone);
      });
  store(key, tween);
}

void Animpresets::reflectBack(const StartPtr& start, const std::optional<std::string>& key,
                              const platform::TweenHandle& forward, int cyclesDone) {
  const auto& obj = start->request.obj;
  const auto& own = fields(*obj);
  // All six recorded properties are restored, not just those the request moved, so a change made
  // to another of them in the meantime is undone too.
  Targets back{{Prop::X, own.origX},           {Prop::Y, own.origY},
               {Prop::Alpha, own.origAlpha},   {Prop::Rotation, own.origRot},
               {Prop::XScale, own.origXscale}, {Prop::YScale, own.origYscale}};
  auto tween = runtime_.tweens.to(obj, {.to = back, .time = start->time, .easing = start->ease});
  // The forward handle keeps its entry until the cycle ends, so the way back needs a key of its
  // own. It must stay "reflect" + key, which pause and stop look up.
  std::optional<std::string> backKey;
  if (key) backKey = "reflect" + *key;
  std::weak_ptr<platform::Tween> self = tween;
  tween->params.onComplete = lifetime_.guard(
      [this, start, key, forward, backKey, self, cyclesDone](const platform::ObjectPtr& object) {
        // The cycle is over: both its legs leave the stash, so that an endless pulse holds
        // no finished handles however long it runs.
        release(backKey, self.lock());
        release(key, forward);
        // With loop 2 the first return gives done = 1 and starts another cycle; the second gives 2
        // and calls onComplete, once for the whole run.
        int done = cyclesDone + 1;
        if (start->loop < 0 || done < start->loop)
          reflectForward(start, done);
        else if (start->request.onComplete)
          start->request.onComplete(object);
      });
  store(backKey, tween);
}

// Each turn aims 360 below the rotation reached, so the value keeps falling: 0, -360, -720. The
// chain has no end of its own, and the request's delay, ease, loop and onComplete play no part.
void Animpresets::spin(const StartPtr& start) {
  const auto& obj = start->request.obj;
  auto tween = runtime_.tweens.to(
      obj, {.to = {{Prop::Rotation, obj->rotation - kTurnDegrees}}, .time = start->time});
  tween->params.onComplete =
      lifetime_.guard([this, start](const platform::ObjectPtr&) { spin(start); });
  store(start->tag, tween);
}

// The base is handed on unchanged from move to move, so the object can't drift: with base 100, a
// move that ended at 105 is followed by one to between 95 and 105, not 100 and 110.
void Animpresets::jiggle(const StartPtr& start, double baseX, double baseY) {
  double toX = baseX + runtime_.random.between(-kJiggleReach, kJiggleReach);
  double toY = baseY + runtime_.random.between(-kJiggleReach, kJiggleReach);
  auto tween = runtime_.tweens.to(
      start->request.obj,
      {.to = {{Prop::X, toX}, {Prop::Y, toY}}, .time = start->time, .easing = start->ease});
  tween->params.onComplete = lifetime_.guard(
      [this, start, baseX, baseY](const platform::ObjectPtr&) { jiggle(start, baseX, baseY); });
  store(start->tag, tween);
}

// A timer holds the delay, so the time at which it fires can serve as the exact start of the first
// leg.
void Animpresets::pop(const StartPtr& start) {
  auto timer = runtime_.timers.schedule(
      start->delay,
      lifetime_.guard([this, start](platform::TimerEvent&) { runLegs(start, 0, runtime_.now()); }));
  if (!start->tag) return;
  // A delay timer that has fired is let go rather than kept among the replaced ones.
  if (auto held = gal_.timer(*start->tag); held && !held->pending()) gal_.cancelTimer(*start->tag);
  gal_.stashTimer(*start->tag, timer);
}

// Each leg starts where the one before ended by that tween's own clock, which counts the
// time it stood paused: the legs keep their times exactly, and a pause anywhere in the pop
// delays the rest of it by as long.
void Animpresets::runLegs(const StartPtr& start, std::size_t index, double startAt) {
  const auto& legs = start->legs;
  // The prefix gives legs separate keys under one tag, so legs running side by side do not replace
  // each other.
  auto key = [&start](const PopLeg& leg) -> std::optional<std::string> {
    if (!start->tag) return std::nullopt;
    return leg.keyPrefix + *start->tag;
  };
  // The delay makes up for a late frame: if the last leg ended at 1250 and this runs at 1262, a
  // leg without a wait gets -12 ms.
  auto begin = [&](const PopLeg& leg) {
    return runtime_.tweens.to(start->request.obj,
                              {.to = leg.to,
                               .time = leg.fraction * start->time,
                               .delay = startAt - runtime_.now() + leg.wait * start->time,
                               .easing = leg.ease});
  };
  // Parallel legs share startAt with the next ordinary leg and get no callback, so they never move
  // the chain on.
  while (index < legs.size() && legs[index].parallel) {
    store(key(legs[index]), begin(legs[index]));
    ++index;
  }
  // Nothing is left to wait for, and onComplete is not called here, so a list of legs must end
  // with one that is not parallel.
  if (index >= legs.size()) return;
  auto tween = begin(legs[index]);
  std::weak_ptr<platform::Tween> self = tween;
  tween->params.onComplete =
      lifetime_.guard([this, start, index, self](const platform::ObjectPtr& object) {
        if (index + 1 < start->legs.size())
          runLegs(start, index + 1, self.lock()->endsAt());
        else if (start->request.onComplete)
          start->request.onComplete(object);
      });
  store(key(legs[index]), tween);
}

// Same order as in create, so a request naming just the object finds what was stored under its
// name.
std::optional<std::string> Animpresets::tagOf(const TagRequest& request) const {
  if (request.tag) return request.tag;
  if (request.obj && !request.obj->name.empty()) return request.obj->name;
  return std::nullopt;
}

void Animpresets::pause(const TagRequest& request) {
  auto tag = tagOf(request);
  if (!tag) return;
  runtime_.tweens.pause(gal_.transition(*tag));
  runtime_.tweens.pause(gal_.transition("reflect" + *tag));
}

void Animpresets::cancel(const TagRequest& request) {
  // A reflected tween on its way back is under the "reflect" key and is not reached from here.
  if (auto tag = tagOf(request)) gal_.cancelTransition(*tag);
}

void Animpresets::stop(const TagRequest& request) {
  auto tag = tagOf(request);
  if (!tag) return;
  gal_.cancelTransition(*tag);
  gal_.cancelTransition("reflect" + *tag);
}

}  // namespace book
