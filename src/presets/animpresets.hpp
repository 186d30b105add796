#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "framework/gal.hpp"
#include "platform/runtime/log.hpp"
#include "platform/runtime/runtime.hpp"

namespace book {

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

 private:
  struct Start;  // a request with its tag, times and curve worked out
  struct Leg;

  platform::Runtime& runtime_;
  Gal& gal_;
  platform::Log& log_;
  int autoCount_ = 0;

  void linear(const Start& start);
  void reflectForward(const std::shared_ptr<Start>& start, int cyclesDone);
  void reflectBack(const std::shared_ptr<Start>& start, const std::string& key, int cyclesDone);
  void spin(const Start& start, const platform::TweenHandle& ended);
  void jiggle(const Start& start, double baseX, double baseY, const platform::TweenHandle& ended);
  void pop(const Start& start);
  void runLegs(const std::shared_ptr<Start>& start, std::shared_ptr<std::vector<Leg>> legs,
               std::size_t index, double startAt);
  void store(const std::optional<std::string>& key, const platform::TweenHandle& tween);
  void restash(const std::optional<std::string>& key, const platform::TweenHandle& ended,
               const platform::TweenHandle& next);
  // Cancels and removes the entry while it still holds this tween.
  void release(const std::string& key, const platform::TweenHandle& tween);
  std::optional<std::string> tagOf(const TagRequest& request) const;
};

}  // namespace book
