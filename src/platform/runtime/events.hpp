#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/faults.hpp"

namespace platform {

class DisplayObject;

// A global named event: a name, the object it concerns and a payload of the sender's choice.
struct Event {
  std::string name;
  std::shared_ptr<DisplayObject> target;
  std::any payload;
};
using EventListener = std::function<void(const Event&)>;
using ListenerId = int;

// Synchronous global events: when dispatch returns, every listener has run. Listeners added
// during a dispatch first hear the next one; listeners removed during it are not called.
class Events {
 public:
  explicit Events(const Faults& faults) : faults_(faults) {}
  ListenerId addListener(std::string name, EventListener listener, const void* owner = nullptr);
  void removeListener(ListenerId id);
  // Removes the listeners that `owner` added for `name`.
  void removeListener(const std::string& name, const void* owner);
  void removeOwner(const void* owner);
  void dispatch(const Event& event);
  bool hasListener(const std::string& name) const;
  // Drops every listener, at the end of a run.
  void clear();

 private:
  struct Entry {
    ListenerId id;
    std::string name;
    const void* owner;
    std::shared_ptr<EventListener> listener;
  };
  const Faults& faults_;
  std::vector<Entry> entries_;
  ListenerId nextId_ = 1;
};

}  // namespace platform
