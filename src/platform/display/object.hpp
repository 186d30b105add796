#pragma once

#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/geometry.hpp"
#include "platform/display/paint.hpp"

namespace platform {

class Group;
class DisplayObject;
using ObjectPtr = std::shared_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0;            // content units
  double xStart = 0, yStart = 0;  // where the touch began
  int id = 0;                     // one id per finger; the mouse is finger 0
  ObjectPtr target;               // the object whose listener is called
};
// Returns true to consume the touch.
using TouchListener = std::function<bool(TouchEvent&)>;
using TouchListenerId = int;

// Every numeric property a tween can drive.
enum class Prop {
  X,
  Y,
  Rotation,
  XScale,
  YScale,
  Alpha,
  Width,
  Height,
  FillR,
  FillG,
  FillB,
  FillA,
  // Corner offsets of images and snapshots: top left, bottom left, bottom right, top right.
  Corner1X,
  Corner1Y,
  Corner2X,
  Corner2Y,
  Corner3X,
  Corner3Y,
  Corner4X,
  Corner4Y,
};

enum class Kind { Group, Rect, Circle, Polyline, Image, Text, Sprite, Snapshot, Container };

// A node of the retained display tree. A parent owns its children; handles held elsewhere
// outlive removal, and a removed object is simply no longer drawn or touched.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(Kind kind) : kind_(kind) {}
  virtual ~DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }

  std::string name;
  double x = 0, y = 0;
  double rotation = 0;  // degrees
  double xScale = 1, yScale = 1;
  double alpha = 1;
  bool isVisible = true;
  bool isHitTestable = false;
  double anchorX = 0.5, anchorY = 0.5;

  Paint fill;
  Paint stroke;
  double strokeWidth = 0;
  std::string blendMode;  // "", "add", "multiply" or "screen"
  std::string effect;     // a registered filter effect, "filter." + name
  std::map<std::string, double> effectParams;

  // Fields the program keeps on the object for itself; the platform never reads them.
  std::any user;

  // Own size in local units; a group's is the size of its content.
  virtual double width() const { return width_; }
  virtual double height() const { return height_; }
  virtual void setWidth(double w) { width_ = w; }
  virtual void setHeight(double h) { height_ = h; }

  double get(Prop prop) const;
  void set(Prop prop, double value);
  // Kinds with corner offsets (images, snapshots) override these; others have none.
  virtual double cornerOffset(Prop) const { return 0; }
  virtual void setCornerOffset(Prop, double) {}

  Group* parent() const { return parent_; }
  // True once the object has been taken out of the tree by removeSelf (or with its parent).
  bool removed() const { return removed_; }
  void removeSelf();
  void toFront();
  void toBack();

  // The object's own geometry in its local frame, anchor applied.
  virtual Bounds localBounds() const;
  // Local frame to parent frame.
  virtual Matrix localTransform() const;
  // Local frame to content (screen) units.
  Matrix contentTransform() const;
  Bounds contentBounds() const;
  Point localToContent(Point p) const { return contentTransform().apply(p); }
  Point contentToLocal(Point p) const { return contentTransform().inverse().apply(p); }
  // Whether a content point falls on the object's drawn geometry.
  virtual bool hitTest(Point content) const;

  TouchListenerId addTouchListener(TouchListener listener);
  void removeTouchListener(TouchListenerId id);
  bool hasTouchListener() const { return !touchListeners_.empty(); }
  // Runs the listeners in the order they were added; true when one consumed the touch.
  bool dispatchTouch(TouchEvent& event);

 protected:
  double width_ = 0, height_ = 0;

 private:
  friend class Group;
  Kind kind_;
  Group* parent_ = nullptr;
  bool removed_ = false;
  std::vector<std::pair<TouchListenerId, std::shared_ptr<TouchListener>>> touchListeners_;
  TouchListenerId nextListenerId_ = 1;
  void markRemoved();
};

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::Group) {}
  explicit Group(Kind kind) : DisplayObject(kind) {}
  // Children that outlive their group (held by a registry or a tween) are left parentless.
  ~Group() override;
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  // When on, the group's anchor point refers to the bounds of its content, and its
  // position names that point; when off, its position is the origin of its children.
  bool anchorChildren = false;

  const std::vector<ObjectPtr>& children() const { return children_; }
  std::size_t numChildren() const { return children_.size(); }
  // Inserts on top, or at `index` (0 is the back). A child of another group moves here.
  void insert(const ObjectPtr& child);
  void insert(std::size_t index, const ObjectPtr& child);
  // Inserts on top, with the child's position moved so that it stays where it was on screen;
  // its own scale and rotation stay as they are.
  void insertKeepingPlace(const ObjectPtr& child);
  // Takes the child out of the tree; the removed object and its descendants stay removed.
  void remove(const ObjectPtr& child);
  int indexOf(const DisplayObject* child) const;
  // The first descendant of that name, depth first, front to back within a group.
  ObjectPtr findByName(const std::string& name) const;

  // The union of the children's bounds in this group's frame, before its own anchoring.
  Bounds childrenBounds() const;
  double width() const override { return childrenBounds().width(); }
  double height() const override { return childrenBounds().height(); }
  // Setting a group's size stretches it.
  void setWidth(double w) override;
  void setHeight(double h) override;

  Bounds localBounds() const override;
  Matrix localTransform() const override;
  bool hitTest(Point content) const override;
  // Whether a touch at a content point may reach the children (clipping groups say no
  // outside their clip).
  virtual bool admitsHit(Point) const { return true; }

 private:
  friend class DisplayObject;
  std::vector<ObjectPtr> children_;
  void detach(DisplayObject* child);
};

// The frame of a group's children relative to the group's own origin (anchoring applied).
Matrix childrenOffset(const Group& group);

}  // namespace platform
