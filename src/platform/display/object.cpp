/*
 * Carries the display tree: property access, parent and child links, transforms, bounds and touch.
 * A group owns its children through shared pointers in children_, the last one on top, while a
 * child points back with a plain parent_; insert(), detach() and remove() keep the two in step.
 * Content transforms are worked out on demand by climbing the parent_ links, and group bounds by
 * walking down through the children.
 */
#include "platform/display/object.hpp"

#include <algorithm>

namespace platform {

double DisplayObject::get(Prop prop) const {
  switch (prop) {
    case Prop::X:
      return x;
    case Prop::Y:
      return y;
    case Prop::Rotation:
      return rotation;
    case Prop::XScale:
      return xScale;
    case Prop::YScale:
      return yScale;
    case Prop::Alpha:
      return alpha;
    case Prop::Width:
      return width();
    case Prop::Height:
      return height();
    case Prop::FillR:
      return fill.color.r;
    case Prop::FillG:
      return fill.color.g;
    case Prop::FillB:
      return fill.color.b;
    case Prop::FillA:
      return fill.color.a;
    default:
      return cornerOffset(prop);
  }
}

void DisplayObject::set(Prop prop, double value) {
  switch (prop) {
    case Prop::X:
      x = value;
      break;
    case Prop::Y:
      y = value;
      break;
    case Prop::Rotation:
      rotation = value;
      break;
    case Prop::XScale:
      xScale = value;
      break;
    case Prop::YScale:
      yScale = value;
      break;
    case Prop::Alpha:
      alpha = std::clamp(value, 0.0, 1.0);
      break;
    case Prop::Width:
      setWidth(value);
      break;
    case Prop::Height:
      setHeight(value);
      break;
    case Prop::FillR:
      fill.color.r = value;
      break;
    case Prop::FillG:
      fill.color.g = value;
      break;
    case Prop::FillB:
      fill.color.b = value;
      break;
    case Prop::FillA:
      fill.color.a = value;
      break;
    default:
      setCornerOffset(prop, value);
      break;
  }
}

// A child may outlive its group through other shared pointers, so its plain back pointer is
// cleared here.
Group::~Group() {
  for (const auto& child : children_) child->parent_ = nullptr;
}

void DisplayObject::removeSelf() {
  if (parent_) {
    parent_->remove(shared_from_this());
  } else {
    markRemoved();
  }
}

// Descendants stay attached to a removed group but are marked along with it.
void DisplayObject::markRemoved() {
  removed_ = true;
  if (kind_ == Kind::Group || kind_ == Kind::Container || kind_ == Kind::Snapshot) {
    if (auto* group = dynamic_cast<Group*>(this))
      for (const auto& child : group->children_) child->markRemoved();
  }
}

void DisplayObject::toFront() {
  if (!parent_) return;
  auto self = shared_from_this();
  auto& siblings = parent_->children_;
  std::erase(siblings, self);
  siblings.push_back(self);
}

void DisplayObject::toBack() {
  if (!parent_) return;
  auto self = shared_from_this();
  auto& siblings = parent_->children_;
  std::erase(siblings, self);
  siblings.insert(siblings.begin(), self);
}

Bounds DisplayObject::localBounds() const {
  double w = std::abs(width()), h = std::abs(height());
  Bounds box;
  // The anchor is the local origin: a width of 100 spans -50 to 50 with anchorX 0.5, and 0 to 100
  // with anchorX 0.
  box.add(Point{-anchorX * w, -anchorY * h});
  box.add(Point{(1 - anchorX) * w, (1 - anchorY) * h});
  return box;
}

Matrix DisplayObject::localTransform() const {
  return Matrix::translate(x, y) * Matrix::rotate(rotation) * Matrix::scale(xScale, yScale);
}

Matrix DisplayObject::contentTransform() const {
  Matrix m = localTransform();
  for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Bounds DisplayObject::contentBounds() const {
  if (auto* group = dynamic_cast<const Group*>(this)) {
    Bounds box;
    // For a rotated group, joining the children's own boxes can give a tighter result than mapping
    // its one local box. Hidden children count too.
    for (const auto& child : group->children()) box.add(child->contentBounds());
    return box;
  }
  return contentTransform().map(localBounds());
}

bool DisplayObject::hitTest(Point content) const {
  Point local = contentToLocal(content);
  return localBounds().contains(local);
}

TouchListenerId DisplayObject::addTouchListener(TouchListener listener) {
  TouchListenerId id = nextListenerId_++;
  // Held by shared pointer so that the copy in dispatchTouch() keeps a listener alive while it
  // runs, even if it removes itself.
  touchListeners_.emplace_back(id, std::make_shared<TouchListener>(std::move(listener)));
  return id;
}

void DisplayObject::removeTouchListener(TouchListenerId id) {
  std::erase_if(touchListeners_, [id](const auto& entry) { return entry.first == id; });
}

bool DisplayObject::dispatchTouch(TouchEvent& event) {
  auto listeners = touchListeners_;  // a listener may remove itself or others
  for (const auto& [id, listener] : listeners) {
    // Listeners removed by an earlier one are skipped, and ones added meanwhile wait for the next
    // event.
    bool stillThere = std::any_of(touchListeners_.begin(), touchListeners_.end(),
                                  [id = id](const auto& e) { return e.first == id; });
    if (stillThere && (*listener)(event)) return true;
  }
  return false;
}

void Group::insert(const ObjectPtr& child) {
  insert(children_.size(), child);
}

void Group::insert(std::size_t index, const ObjectPtr& child) {
  if (!child || child.get() == this) return;
  // Detaching comes before the index is clamped because the child may already be in this group,
  // which shortens the list. With A, B, C, inserting A at 3 becomes index 2 and gives B, C, A.
  if (child->parent_) child->parent_->detach(child.get());
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
  child->parent_ = this;
  child->removed_ = false;
}

void Group::insertKeepingPlace(const ObjectPtr& child) {
  if (!child || child.get() == this) return;
  // Only x and y are converted, before insert() replaces the parent they are relative to; a child
  // with no parent keeps its values.
  if (const Group* from = child->parent()) {
    const Point at = contentToLocal(from->localToContent({child->x, child->y}));
    child->x = at.x;
    child->y = at.y;
  }
  insert(child);
}

// Unlinks without marking the child removed, which lets insert() move it. The caller must hold a
// reference, since the erase may drop the list's one before parent_ is cleared.
void Group::detach(DisplayObject* child) {
  std::erase_if(children_, [child](const ObjectPtr& c) { return c.get() == child; });
  child->parent_ = nullptr;
}

void Group::remove(const ObjectPtr& child) {
  if (!child || child->parent_ != this) return;
  // child may refer to the very entry being erased, so a separate pointer is held for the marking.
  auto keep = child;
  detach(child.get());
  keep->markRemoved();
}

int Group::indexOf(const DisplayObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

ObjectPtr Group::findByName(const std::string& wanted) const {
  // Goes from the top child down, testing a child's name before its descendants, so the first
  // match in that order wins among duplicates.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if ((*it)->name == wanted) return *it;
    if (auto* group = dynamic_cast<const Group*>(it->get()))
      if (auto found = group->findByName(wanted)) return found;
  }
  return nullptr;
}

// Uses the children's transforms and not this group's own, which calls back here through
// childrenOffset().
Bounds Group::childrenBounds() const {
  Bounds box;
  for (const auto& child : children_) box.add(child->localTransform().map(child->localBounds()));
  return box;
}

void Group::setWidth(double w) {
  double current = width();
  // A group is resized through its scale: when width() is 200, asking for 100 gives xScale 0.5. A
  // width of 0 leaves the scale alone, which avoids dividing by it.
  if (current > 0) xScale = w / current;
}

void Group::setHeight(double h) {
  double current = height();
  if (current > 0) yScale = h / current;
}

Bounds Group::localBounds() const {
  return childrenBounds();
}

Matrix childrenOffset(const Group& group) {
  if (!group.anchorChildren) return {};
  Bounds box = group.childrenBounds();
  if (box.empty()) return {};
  // A box from 10 to 110 with anchorX 0.5 moves by -60, so the children span -50 to 50 about the
  // origin.
  return Matrix::translate(-(box.xMin + group.anchorX * box.width()),
                           -(box.yMin + group.anchorY * box.height()));
}

Matrix Group::localTransform() const {
  // The offset applies first, so that scale and rotation act about the group's anchor.
  return DisplayObject::localTransform() * childrenOffset(*this);
}

// The content point is passed on unchanged, as the child's own test converts it; a gap between
// children is a miss.
bool Group::hitTest(Point content) const {
  return std::any_of(children_.begin(), children_.end(), [&](const ObjectPtr& child) {
    return child->isVisible && child->hitTest(content);
  });
}

}  // namespace platform
