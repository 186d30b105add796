#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/display/object.hpp"

namespace book {

struct TapRecord;
using DispatchFn = std::function<void(const TapRecord&)>;
// What a touch on an object sends: the name of a global event, or a function to call.
using Dispatch = std::variant<std::string, DispatchFn>;

// The argument of a dispatch function.
struct TapRecord {
  std::string name;
  platform::ObjectPtr target;
  DispatchFn dispatch;
  platform::TouchPhase phase = platform::TouchPhase::Began;
};

// A value a stage record copies to its object for the handlers: a number or text.
struct RecordValue {
  std::variant<double, std::string> value;
  RecordValue(int v) : value(static_cast<double>(v)) {}
  RecordValue(double v) : value(v) {}
  RecordValue(const char* v) : value(std::string(v)) {}
  RecordValue(std::string v) : value(std::move(v)) {}
  bool operator==(const RecordValue&) const = default;
  std::string text() const;
};

struct SkeletonObject;

// The book's own fields on a display object, kept in its `user` slot.
struct ObjectFields {
  std::string gen;
  std::optional<RecordValue> id;
  std::optional<RecordValue> tag;
  std::optional<Dispatch> dispatch;
  std::optional<bool> event;  // whether the shared touch listener is attached
  platform::TouchListenerId touchListener = 0;
  std::optional<double> tX, tY;        // where the last touch on the object was
  std::optional<double> xOrig, yOrig;  // content centre of a group when it was centred
  // The object's state at the last tween request, and whether that request reflects.
  double origX = 0, origY = 0, origAlpha = 1, origRot = 0, origXscale = 1, origYscale = 1;
  bool reflect = false;
  bool keep = false;                      // survives every clean of its group
  std::shared_ptr<SkeletonObject> spine;  // on a skeleton holder
};

// The object's fields, made empty on first use.
ObjectFields& fields(platform::DisplayObject& object);

}  // namespace book
