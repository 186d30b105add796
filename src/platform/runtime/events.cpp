/*
 * Keeps listeners in one list in the order they were added and calls those whose name matches an
 * event. Ids are not reused after a removal, so dispatch can hold ids instead of iterators while
 * listeners change the list.
 */
#include "platform/runtime/events.hpp"

#include <algorithm>

namespace platform {

ListenerId Events::addListener(std::string name, EventListener listener, const void* owner) {
  ListenerId id = nextId_++;
  entries_.push_back(
      {id, std::move(name), owner, std::make_shared<EventListener>(std::move(listener))});
  return id;
}

void Events::removeListener(ListenerId id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void Events::removeListener(const std::string& name, const void* owner) {
  std::erase_if(entries_, [&](const Entry& e) { return e.name == name && e.owner == owner; });
}

// A null owner matches every listener added without one.
void Events::removeOwner(const void* owner) {
  std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

void Events::clear() {
  // The functions are destroyed after the list is already empty, so a destructor that calls back
  // in here doesn't touch a list being cleared.
  std::vector<Entry> cleared;
  cleared.swap(entries_);
}

void Events::dispatch(const Event& event) {
  std::vector<ListenerId> ids;
  for (const auto& e : entries_)
    if (e.name == event.name) ids.push_back(e.id);
  for (ListenerId id : ids) {
    // Looked up afresh each time, as an earlier listener may have removed this one or moved the
    // entries.
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) continue;
    auto listener = it->listener;  // keeps the function alive if it removes itself
    faults_.run("listener of event \"" + event.name + "\"", [&] { (*listener)(event); });
  }
}

bool Events::hasListener(const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.name == name; });
}

}  // namespace platform
