#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/display/object.hpp"
#include "platform/runtime/lifetime.hpp"
#include "platform/runtime/log.hpp"
#include "platform/runtime/runtime.hpp"

namespace book {

class Gal;

struct TweenRequest {
  platform::ObjectPtr obj;
  std::optional<std::string> tag;
  bool autoTag = false;
  std::string presetName = "linear";
  std::optional<double> time, delay;  // seconds
  std::optional<double> x, y, scale, xScale, yScale, alpha, rotation;
  std::string ease = "linear";
  std::variant<std::monostate, bool, int> loop;  // true or -1: endless; N: N runs
  bool reflect = false;
  std::function<void(const platform::ObjectPtr&)> onComplete;
  std::string pivot;  // "top" for the pop presets
};

struct TagRequest {
  std::optional<std::string> tag;
  platform::ObjectPtr obj;
};

// Starts the book's tween presets; every tween and timer is stashed in gal under its tag.
class Animpresets {
 public:
  Animpresets(platform::Runtime& runtime, Gal& gal, platform::Log& log);
  void create(const TweenRequest& request);
  // Pauses the tweens under the tag and under "reflect" + tag.
  void pause(const TagRequest& request);
  // Cancels the tween under the tag; the entry stays.
  void cancel(const TagRequest& request);
  // Cancels the tween under the tag and its return leg under "reflect" + tag: a reflected tween
  // stops wherever it is, on either leg.
  void stop(const TagRequest& request);

 private:
  struct Start;  // a request with its tag, times and curve worked out
  using StartPtr = std::shared_ptr<const Start>;

  platform::Runtime& runtime_;
  Gal& gal_;
  platform::Log& log_;
  int autoCount_ = 0;
  platform::Lifetime lifetime_;

  void linear(const StartPtr& start);
  void reflectForward(const StartPtr& start, int cyclesDone);
  void reflectBack(const StartPtr& start, const std::optional<std::string>& key,
                   const platform::TweenHandle& forward, int cyclesDone);
  void spin(const StartPtr& start);
  void jiggle(const StartPtr& start, double baseX, double baseY);
  void pop(const StartPtr& start);
  void runLegs(const StartPtr& start, std::size_t index, double startAt);
  // The key of a plain tween: the tag, or with autoTag the next "auto" key.
  std::optional<std::string> keyFor(const Start& start);
  void store(const std::optional<std::string>& key, const platform::TweenHandle& tween);
  // Cancels and removes the entry while it still holds this tween.
  void release(const std::optional<std::string>& key, const platform::TweenHandle& tween);
  std::optional<std::string> tagOf(const TagRequest& request) const;
};

}  // namespace book
