/*
 * Offers a key to listeners in the order they were added.
 */
#include "platform/runtime/keys.hpp"

#include <algorithm>

namespace platform {

int Keys::addListener(KeyListener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void Keys::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
}

void Keys::clear() {
  std::vector<std::pair<int, KeyListener>> cleared;
  cleared.swap(listeners_);
}

bool Keys::dispatch(const KeyEvent& event) {
  // Iterating a copy lets listeners add or remove entries; one removed meanwhile is still called.
  // One that throws leaves consumed false, so the next is asked.
  auto listeners = listeners_;
  for (const auto& entry : listeners) {
    bool consumed = false;
    faults_.run("key listener", [&] { consumed = entry.second(event); });
    if (consumed) return true;
  }
  return false;
}

}  // namespace platform
