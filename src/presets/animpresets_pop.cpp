/*
 * Plays the pop presets by shifting two corners of the object, as if it were squashed and
 * stretched against the opposite edge. pop turns the object's size into corner keyframes, picks
 * the list of legs for the preset and schedules a timer for the delay; runLegs then walks the
 * list, each ordinary leg starting the next from its completion callback. The callbacks share the
 * Start and the list, which keeps both alive until the chain ends.
 */
#include "presets/animpresets.hpp"
#include "presets/animpresets_start.hpp"

namespace book {

namespace {

using platform::Prop;

// The pair of corners a pop moves: the top ones, or the bottom ones with pivot "top".
struct Corners {
  Prop leftX, leftY, rightX, rightY;
  double sign;  // dy of the keyframes is negated for the bottom corners
};

Corners movingCorners(const std::string& pivot) {
  if (pivot == "top") return {Prop::Corner2X, Prop::Corner2Y, Prop::Corner3X, Prop::Corner3Y, -1};
  return {Prop::Corner1X, Prop::Corner1Y, Prop::Corner4X, Prop::Corner4Y, 1};
}

// The right corner mirrors the left in x, so a positive dx draws both inwards and a negative one
// spreads them; dy is the same for both.
Targets cornersTo(const Corners& c, double dx, double dy) {
  return {{c.leftX, dx}, {c.leftY, dy}, {c.rightX, -dx}, {c.rightY, dy}};
}

}  // namespace

void Animpresets::pop(const Start& start) {
  const auto& obj = start.request.obj;
  const std::string& name = start.request.presetName;
  Corners c = movingCorners(start.request.pivot);
  double w = obj->width(), h = obj->height();
  // Offsets count from the undistorted shape, so zeros bring it back.
  Targets rest = cornersTo(c, 0, 0);
  // For a width of 298 the corners move 100 inwards in a, 50 outwards in b and 50 inwards in cc.
  Targets a = cornersTo(c, w / 2.98, c.sign * h / 1.228);
  Targets b = cornersTo(c, -w / 5.96, c.sign * h / 12.28);
  Targets cc = cornersTo(c, w / 5.96, c.sign * h / 6.14);
  Targets d = cornersTo(c, -w / 23.84, h / 49.12);
  Targets e = cornersTo(c, w / 8.94, c.sign * h / 9.21);
  auto in = platform::easeInQuad, out = platform::easeOutQuad, inOut = platform::easeInOutQuad;

  auto legs = std::make_shared<std::vector<Leg>>();
  if (name == "popUp") {
    // Set now rather than when the timer fires, so the object is already squashed during the
    // delay.
    for (const auto& [prop, value] : a) obj->set(prop, value);
    *legs = {{"pop1", {{Prop::Alpha, 1}}, 0.1, platform::easeLinear, 0, true},
             {"pop2", rest, 0.25, in},
             {"pop3", b, 0.3, out},
             {"pop4", rest, 0.3, in},
             {"pop5", cc, 0.25, out},
             {"pop6", rest, 0.25, in},
             {"pop7", d, 0.3, out},
             {"pop8", rest, 0.5, inOut}};
  } else if (name == "popDown") {
    *legs = {{"pop9", d, 0.3, out},
             {"pop10", rest, 0.25, in},
             {"pop11", {{Prop::Alpha, 0}}, 0.08, platform::easeLinear, 0.32, true},
             {"pop12", a, 0.4, in}};
  } else {
    *legs = {{"pop13", e, 0.25, out}, {"pop14", rest, 0.8, inOut}};
  }
  auto shared = std::make_shared<Start>(start);
  auto timer = runtime_.timers.schedule(start.delay, [this, shared, legs](platform::TimerEvent&) {
    runLegs(shared, legs, 0, runtime_.now());
  });
  if (start.tag) gal_.stashTimer(*start.tag, timer);
}

// Each leg starts where the one before should have ended, not at the frame that saw it end,
// so the legs keep their times exactly.
void Animpresets::runLegs(const std::shared_ptr<Start>& start,
                          std::shared_ptr<std::vector<Leg>> legs, std::size_t index,
                          double startAt) {
  auto key = [&start](const Leg& leg) -> std::optional<std::string> {
    if (!start->tag) return std::nullopt;
    return leg.keyPrefix + *start->tag;
  };
  auto begin = [&](const Leg& leg) {
    return runtime_.tweens.to(start->request.obj,
                              {.to = leg.to,
                               .time = leg.fraction * start->time,
                               .delay = startAt - runtime_.now() + leg.wait * start->time,
                               .easing = leg.ease});
  };
  // Parallel legs start from the same startAt as the ordinary leg after them. In popDown with time
  // 1000, pop11 waits 320 and fades for 80, ending at 400 together with pop12.
  while (index < legs->size() && (*legs)[index].parallel) {
    store(key((*legs)[index]), begin((*legs)[index]));
    ++index;
  }
  if (index >= legs->size()) return;
  const Leg& leg = (*legs)[index];
  auto tween = begin(leg);
  // Worked out from the plan, not the clock: pop9 started at 5000 with time 1000 ends at 5300, and
  // if the frame comes at 5310, pop10 gets a delay of -10.
  double endAt = startAt + (leg.wait + leg.fraction) * start->time;
  tween->params.onComplete = [this, start, legs, index, endAt](const platform::ObjectPtr& object) {
    if (index + 1 < legs->size())
      runLegs(start, legs, index + 1, endAt);
    else if (start->request.onComplete)
      start->request.onComplete(object);
  };
  store(key(leg), tween);
}

}  // namespace book
