#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace platform {

// How long an unused texture is kept: long enough to outlive a short fade out and back.
constexpr double kUnusedMsKept = 2000;
// How many bytes of textures are kept beyond those the last frame drew: room for the pictures
// of a page just left at the largest screens, should the reader turn back to it.
constexpr std::size_t kUnusedBytesKept = std::size_t{256} << 20;

class CacheBudget;

// What a cache sharing a budget offers it: its entries unused since the last sweep, the one
// unused longest, and dropping that one.
class BudgetedCache {
 public:
  virtual ~BudgetedCache() = default;
  // Stamps the entries used since the last sweep with `now`; drops those unused for longer
  // than `maxAge` ms.
  virtual void age(double now, double maxAge) = 0;
  // When the entry unused longest was last used; nothing when every entry was used at `now`.
  virtual std::optional<double> oldestUse(double now) const = 0;
  virtual void dropOldest() = 0;
};

// One bound on the bytes and the age of the entries of several caches. Time is the frame
// loop's (virtual in headless runs and tests, so a run that draws only for its screenshots
// ages its textures as one that draws every frame). At each sweep, an entry unused for longer
// than the age goes; then, while the caches hold more than the bytes, the entry unused longest
// across all of them, save what was used since the last sweep: a frame always keeps what it
// draws.
class CacheBudget {
 public:
  explicit CacheBudget(std::size_t maxBytes = kUnusedBytesKept, double maxAge = kUnusedMsKept)
      : maxBytes_(maxBytes), maxAge_(maxAge) {}
  CacheBudget(const CacheBudget&) = delete;
  CacheBudget& operator=(const CacheBudget&) = delete;

  void sweep(double now) {
    for (BudgetedCache* cache : caches_) cache->age(now, maxAge_);
    while (bytes_ > maxBytes_) {
      BudgetedCache* oldest = nullptr;
      double when = std::numeric_limits<double>::infinity();
      for (BudgetedCache* cache : caches_)
        if (auto use = cache->oldestUse(now); use && *use < when) oldest = cache, when = *use;
      if (!oldest) break;
      oldest->dropOldest();
    }
  }
  std::size_t bytes() const { return bytes_; }

 private:
  template <class Key, class Value>
  friend class AgedCache;
  std::size_t maxBytes_;
  double maxAge_;
  std::size_t bytes_ = 0;
  std::vector<BudgetedCache*> caches_;

  void join(BudgetedCache* cache) { caches_.push_back(cache); }
  void leave(BudgetedCache* cache) { std::erase(caches_, cache); }
};

// A cache whose entries are counted against a budget, in the bytes the caller says each
// holds, and dropped as the budget's sweep decides.
template <class Key, class Value>
class AgedCache final : public BudgetedCache {
 public:
  explicit AgedCache(CacheBudget& budget) : budget_(budget) { budget_.join(this); }
  ~AgedCache() override {
    clear();
    budget_.leave(this);
  }
  AgedCache(const AgedCache&) = delete;
  AgedCache& operator=(const AgedCache&) = delete;

  Value* find(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.used = true;
    return &it->second.value;
  }
  Value& put(const Key& key, Value value, std::size_t bytes) {
    auto& entry = entries_[key];
    budget_.bytes_ = budget_.bytes_ - entry.bytes + bytes;
    entry.value = std::move(value);
    entry.bytes = bytes;
    entry.used = true;
    return entry.value;
  }
  // Says how many bytes an entry, changed in place, holds now.
  void resize(const Key& key, std::size_t bytes) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    budget_.bytes_ = budget_.bytes_ - it->second.bytes + bytes;
    it->second.bytes = bytes;
  }
  // Drops at once the entries whose value meets the condition (one whose owner has gone).
  void dropIf(const std::function<bool(const Value&)>& condition) {
    std::erase_if(entries_, [&](const auto& e) {
      if (!condition(e.second.value)) return false;
      budget_.bytes_ -= e.second.bytes;
      return true;
    });
  }
  void clear() {
    dropIf([](const Value&) { return true; });
  }
  std::size_t size() const { return entries_.size(); }
  // Whether the key has an entry; unlike find, this is no use of it.
  bool contains(const Key& key) const { return entries_.count(key) > 0; }

  void age(double now, double maxAge) override {
    for (auto it = entries_.begin(); it != entries_.end();) {
      Entry& entry = it->second;
      if (entry.used) {
        entry.used = false;
        entry.lastUsed = now;
      } else if (now - entry.lastUsed > maxAge) {
        budget_.bytes_ -= entry.bytes;
        it = entries_.erase(it);
        continue;
      }
      ++it;
    }
  }
  std::optional<double> oldestUse(double now) const override {
    auto it = oldest(now);
    if (it == entries_.end()) return std::nullopt;
    return it->second.lastUsed;
  }
  void dropOldest() override {
    auto it = oldest(std::numeric_limits<double>::infinity());
    if (it == entries_.end()) return;
    budget_.bytes_ -= it->second.bytes;
    entries_.erase(it);
  }

 private:
  struct Entry {
    Value value;
    std::size_t bytes = 0;
    double lastUsed = 0;
    bool used = false;  // since the last sweep
  };
  CacheBudget& budget_;
  std::map<Key, Entry> entries_;

  // The entry unused longest of those last used before `now`.
  auto oldest(double now) const {
    auto found = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (!it->second.used && it->second.lastUsed < now &&
          (found == entries_.end() || it->second.lastUsed < found->second.lastUsed))
        found = it;
    return found;
  }
};

}  // namespace platform
