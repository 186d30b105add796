#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/faults.hpp"

namespace platform {

enum class KeyPhase { Down, Up };

struct KeyEvent {
  std::string keyName;  // "back" for Escape and the Android back key
  KeyPhase phase = KeyPhase::Down;
};
// Returns true to consume the key.
using KeyListener = std::function<bool(const KeyEvent&)>;

class Keys {
 public:
  explicit Keys(const Faults& faults) : faults_(faults) {}
  int addListener(KeyListener listener);
  void removeListener(int id);
  // Runs the listeners in order until one consumes the key; true when one did.
  bool dispatch(const KeyEvent& event);
  // Drops every listener, at the end of a run.
  void clear();

 private:
  const Faults& faults_;
  std::vector<std::pair<int, KeyListener>> listeners_;
  int nextId_ = 1;
};

}  // namespace platform
