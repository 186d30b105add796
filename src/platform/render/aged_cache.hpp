#pragma once

#include <map>

namespace platform {

// Frames an unused texture is kept: long enough to outlive a short fade out and back.
constexpr long long kUnusedFramesKept = 120;

// A cache whose entries are dropped when they have gone unused for a number of frames.
template <class Key, class Value>
class AgedCache {
 public:
  Value* find(const Key& key, long long frame) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.lastUsed = frame;
    return &it->second.value;
  }
  Value& put(const Key& key, Value value, long long frame) {
    auto& entry = entries_[key];
    entry.value = std::move(value);
    entry.lastUsed = frame;
    return entry.value;
  }
  void sweep(long long frame, long long maxAge = kUnusedFramesKept) {
    std::erase_if(entries_, [&](const auto& e) { return frame - e.second.lastUsed > maxAge; });
  }

 private:
  struct Entry {
    Value value;
    long long lastUsed = 0;
  };
  std::map<Key, Entry> entries_;
};

}  // namespace platform
