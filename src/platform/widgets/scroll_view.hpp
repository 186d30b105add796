#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/display/container.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/touch.hpp"
#include "platform/runtime/lifetime.hpp"
#include "platform/runtime/runtime.hpp"

namespace platform {

enum class ScrollPhase { Began, Moved, Ended };

// What a scroll view's listener sees: the phase of the drag and the content position then.
struct ScrollEvent {
  ScrollPhase phase = ScrollPhase::Began;
  double x = 0, y = 0;
};

struct ScrollViewOptions {
  // The rectangle of the screen it shows, in its parent's units.
  double left = 0, top = 0, width = 0, height = 0;
  bool horizontalScrollDisabled = false;
  bool verticalScrollDisabled = false;
  // The share of its speed that a released drag keeps from one frame to the next.
  double friction = 0.972;
  // Whether the content may be dragged past its ends and spring back.
  bool isBounceEnabled = true;
  // Painted behind the content; none leaves the rectangle clear.
  std::optional<Color> backgroundColor;
  // Extra room below the content.
  double bottomPadding = 0;
  bool isLocked = false;
  std::function<void(const ScrollEvent&)> listener;
};

// A rectangle of the screen that clips its content and lets it be dragged. A touch that no
// child takes at its beginning scrolls the view from anywhere in its rectangle; once taken,
// the drag keeps the touch's focus, also outside the rectangle. The content position is the
// offset of the content's top-left corner from the view's: 0 at the start, negative as the
// content moves up or left.
class ScrollView : public Container {
 public:
  static std::shared_ptr<ScrollView> create(Runtime& runtime, TouchDispatcher& touches,
                                            const ScrollViewOptions& options,
                                            const GroupPtr& parent = nullptr);
  ScrollView(Runtime& runtime, TouchDispatcher& touches, const ScrollViewOptions& options);
  ~ScrollView() override;

  // The group that holds what scrolls; its origin is the top-left corner of the view.
  const GroupPtr& content() const { return content_; }

  Point contentPosition() const { return {content_->x, content_->y}; }
  // Moves the content at once, within its limits, and stops any motion.
  void scrollToPosition(double x, double y);
  // The lowest positions the content can take (the highest are 0).
  Point scrollLimits() const;

  void setIsLocked(bool locked);
  bool isLocked() const { return options_.isLocked; }

  // The whole rectangle takes touches, drawn or not.
  bool hitTest(Point content) const override { return admitsHit(content); }

 private:
  bool onTouch(TouchEvent& event);
  void release();
  void step(double now);
  void stopMotion();
  void place(double x, double y, bool elastic);
  void notify(ScrollPhase phase) const;

  Runtime& runtime_;
  TouchDispatcher& touches_;
  ScrollViewOptions options_;
  GroupPtr content_;

  bool dragging_ = false;
  int touchId_ = 0;
  Point grabbedAt_;    // the touch, where the drag began
  Point grabbedFrom_;  // the content position then
  Point lastTouch_;
  double lastTouchAt_ = 0;
  Point velocity_;  // content units per ms
  int frameListener_ = 0;
  double lastStep_ = 0;
  Lifetime lifetime_;
};

}  // namespace platform
