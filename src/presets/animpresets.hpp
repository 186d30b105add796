#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "framework/gal.hpp"
#include "platform/display/object.hpp"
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

// Tween presets. This body runs the linear preset only.
class Animpresets {
 public:
  Animpresets(platform::Runtime& runtime, Gal& gal, platform::Log& log);
  void create(const TweenRequest& request);
  void pause(const TagRequest& request);
  void cancel(const TagRequest& request);

 private:
  platform::Runtime& runtime_;
  Gal& gal_;
  platform::Log& log_;
  int autoCount_ = 0;
  std::string tagOf(const std::optional<std::string>& tag, const platform::ObjectPtr& obj) const;
};

}  // namespace book
