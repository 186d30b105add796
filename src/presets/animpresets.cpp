#include "presets/animpresets.hpp"

#include <set>

#include "framework/object_fields.hpp"
#include "presets/animpresets_start.hpp"

namespace book {

namespace {

using platform::Prop;

platform::Easing easeNamed(const std::string& name) {
  static const std::set<std::string> accepted{"linear",  "inQuad",   "outQuad",    "inOutQuad",
                                              "inQuint", "outCubic", "inExpo",     "outExpo",
                                              "inBack",  "outBack",  "outElastic", "outBounce"};
  return accepted.count(name) ? platform::easingByName(name) : platform::easeLinear;
}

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
  if (auto sx = r.xScale ? r.xScale : r.scale) to.emplace_back(Prop::XScale, *sx);
  if (auto sy = r.yScale ? r.yScale : r.scale) to.emplace_back(Prop::YScale, *sy);
  return to;
}

}  // namespace

Animpresets::Animpresets(platform::Runtime& runtime, Gal& gal, platform::Log& log)
    : runtime_(runtime), gal_(gal), log_(log) {}

void Animpresets::create(const TweenRequest& r) {
  static const std::set<std::string> presets{"linear",  "spin",   "popUp",
                                             "popDown", "popTap", "jiggle"};
  if (!r.obj || !presets.count(r.presetName)) return;
  Start start;
  start.request = r;
  start.tag = r.tag;
  if (!start.tag && !r.obj->name.empty()) start.tag = r.obj->name;
  if (!start.tag && !r.autoTag)
    log_.print("\"Tag\" is not a string or \"obj\" does not have a string .name key");
  start.time = r.time.value_or(1) * 1000;
  start.delay = r.delay ? *r.delay * 1000 : 0.1;
  start.ease = easeNamed(r.ease);
  start.loop = runsOf(r.loop);
  start.targets = targetsOf(r);

  auto& own = fields(*r.obj);
  own.origX = r.obj->x;
  own.origY = r.obj->y;
  own.origAlpha = r.obj->alpha;
  own.origRot = r.obj->rotation;
  own.origXscale = r.obj->xScale;
  own.origYscale = r.obj->yScale;
  own.reflect = r.reflect;

  if (r.presetName == "linear" && r.reflect)
    reflectForward(std::make_shared<Start>(std::move(start)), 0);
  else if (r.presetName == "linear")
    linear(start);
  else if (r.presetName == "spin")
    spin(start, nullptr);
  else if (r.presetName == "jiggle")
    jiggle(start, r.obj->x, r.obj->y, nullptr);
  else
    pop(start);
}

void Animpresets::store(const std::optional<std::string>& key, const platform::TweenHandle& tween) {
  if (key) gal_.stashTransition(*key, tween);
}

// The next turn of an endless preset takes the place of the one that ended, without the
// ended one piling up among the replaced handles.
void Animpresets::restash(const std::optional<std::string>& key, const platform::TweenHandle& ended,
                          const platform::TweenHandle& next) {
  if (!key) return;
  if (ended && gal_.transition(*key) == ended) gal_.unstashTransition(*key);
  gal_.stashTransition(*key, next);
}

void Animpresets::release(const std::string& key, const platform::TweenHandle& tween) {
  if (gal_.transition(key) != tween) return;
  gal_.cancelTransition(key);
  gal_.unstashTransition(key);
}

void Animpresets::linear(const Start& start) {
  std::optional<std::string> key = start.tag;
  if (start.request.autoTag) key = "auto" + std::to_string(autoCount_++);
  auto tween = runtime_.tweens.to(start.request.obj, {.to = start.targets,
                                                      .time = start.time,
                                                      .delay = start.delay,
                                                      .easing = start.ease,
                                                      .iterations = iterations(start.loop)});
  if (auto complete = start.request.onComplete) {
    std::weak_ptr<platform::Tween> self = tween;
    tween->params.onComplete = [this, key, self, complete](const platform::ObjectPtr& object) {
      if (key) release(*key, self.lock());
      complete(object);
    };
  }
  store(key, tween);
}

void Animpresets::reflectForward(const std::shared_ptr<Start>& start, int cyclesDone) {
  std::optional<std::string> key = start->tag;
  if (start->request.autoTag) key = "auto" + std::to_string(autoCount_++);
  auto tween = runtime_.tweens.to(
      start->request.obj,
      {.to = start->targets, .time = start->time, .delay = start->delay, .easing = start->ease});
  tween->params.onComplete = [this, start, key, cyclesDone](const platform::ObjectPtr& object) {
    if (!fields(*object).reflect) return;
    reflectBack(start, key.value_or(""), cyclesDone);
  };
  store(key, tween);
}

void Animpresets::reflectBack(const std::shared_ptr<Start>& start, const std::string& key,
                              int cyclesDone) {
  const auto& obj = start->request.obj;
  const auto& own = fields(*obj);
  Targets back{{Prop::X, own.origX},           {Prop::Y, own.origY},
               {Prop::Alpha, own.origAlpha},   {Prop::Rotation, own.origRot},
               {Prop::XScale, own.origXscale}, {Prop::YScale, own.origYscale}};
  auto tween = runtime_.tweens.to(obj, {.to = back, .time = start->time, .easing = start->ease});
  std::optional<std::string> backKey;
  if (start->tag || start->request.autoTag) backKey = "reflect" + key;
  std::weak_ptr<platform::Tween> self = tween;
  tween->params.onComplete = [this, start, backKey, self,
                              cyclesDone](const platform::ObjectPtr& object) {
    if (backKey) release(*backKey, self.lock());
    int done = cyclesDone + 1;
    if (start->loop < 0 || done < start->loop) {
      reflectForward(start, done);
    } else if (start->request.onComplete) {
      start->request.onComplete(object);
    }
  };
  store(backKey, tween);
}

void Animpresets::spin(const Start& start, const platform::TweenHandle& ended) {
  const auto& obj = start.request.obj;
  auto tween =
      runtime_.tweens.to(obj, {.to = {{Prop::Rotation, obj->rotation - 360}}, .time = start.time});
  std::weak_ptr<platform::Tween> self = tween;
  tween->params.onComplete = [this, start, self](const platform::ObjectPtr&) {
    spin(start, self.lock());
  };
  restash(start.tag, ended, tween);
}

void Animpresets::jiggle(const Start& start, double baseX, double baseY,
                         const platform::TweenHandle& ended) {
  double toX = baseX + runtime_.random.between(-5, 5);
  double toY = baseY + runtime_.random.between(-5, 5);
  auto tween = runtime_.tweens.to(
      start.request.obj,
      {.to = {{Prop::X, toX}, {Prop::Y, toY}}, .time = start.time, .easing = start.ease});
  std::weak_ptr<platform::Tween> self = tween;
  tween->params.onComplete = [this, start, baseX, baseY, self](const platform::ObjectPtr&) {
    jiggle(start, baseX, baseY, self.lock());
  };
  restash(start.tag, ended, tween);
}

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
  if (auto tag = tagOf(request)) gal_.cancelTransition(*tag);
}

}  // namespace book
