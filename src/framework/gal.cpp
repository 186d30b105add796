/*
 * Keeps the book's shared state and, above all, tracks running timers and tweens by name so that
 * they can be cancelled, paused or resumed together. A new handle takes over its key, and one it
 * displaces while still active moves to a replaced list, which the bulk operations cover through
 * allTimers and allTransitions. Separate holder tables record who started a handle; a handle
 * without an entry belongs to the page. Pausing tweens goes through the whole runtime, while
 * pausing timers goes through the stashes.
 */
#include "framework/gal.hpp"

#include <algorithm>

namespace book {

std::string pageIdText(const PageId& id) {
  if (const int* number = std::get_if<int>(&id)) return std::to_string(*number);
  return std::get<std::string>(id);
}

PageId readPageId(const PageId& id) {
  const auto* text = std::get_if<std::string>(&id);
  // Nine digits at most: every such number fits an int.
  if (!text || text->empty() || text->size() > 9) return id;
  if (!std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; }))
    return id;
  // Leading zeros fall away, so "05" gives page 5; whether such a page exists is not checked here.
  return std::stoi(*text);
}

Gal::Gal(platform::Runtime& runtime)
    : zekoTasks{{"interact", 3}, {"fguide", 7}, {"game", 3}, {"12ways", 12}}, runtime_(runtime) {}

const char* turnFlagName(TurnFlag flag) {
  switch (flag) {
    case TurnFlag::Black:
      return "black";
    case TurnFlag::Curl:
      return "curl";
    case TurnFlag::Book:
      return "book";
    case TurnFlag::Dissolve:
      return "dissolve";
    case TurnFlag::NoTran:
      return "noTran";
    case TurnFlag::SlowBlack:
      return "slowBlack";
    case TurnFlag::None:
      break;
  }
  return "";
}

namespace {

// A linear search in which the first match wins. The null result is itself a holder value, the
// page's own, which is how cancelHeld(nullptr) selects the handles nobody claimed.
template <typename T>
Gal::Holder heldBy(const std::vector<std::pair<std::weak_ptr<T>, Gal::Holder>>& table,
                   const std::shared_ptr<T>& handle) {
  for (const auto& [held, holder] : table)
    if (held.lock() == handle) return holder;
  return nullptr;
}

// The holder tables keep weak pointers, so they never prolong a handle's life; entries whose
// handle has gone are dropped here to stop the tables growing.
template <typename Table>
void forgetGone(Table& table) {
  std::erase_if(table, [](const auto& entry) { return entry.first.expired(); });
}

}  // namespace

void Gal::stashTimer(const std::string& key, platform::TimerHandle timer, Holder holder) {
  // A handle that fired its last time or was cancelled has nothing left to cancel: a key
  // reused by an endless chain of timers keeps no more than the ones still pending.
  std::erase_if(replacedTimers_, [](const auto& replaced) { return !replaced->pending(); });
  forgetGone(timerHolders_);
  if (holder && timer) timerHolders_.emplace_back(timer, holder);
  auto& slot = timerStash_[key];
  // Without this move a pending timer that loses its key would still fire but be out of reach of
  // cancelAll and pauseTimers. Stashing the same handle again moves nothing, so it is not listed
  // twice.
  if (slot && slot != timer && slot->pending()) replacedTimers_.push_back(slot);
  slot = std::move(timer);
}

void Gal::stashTransition(const std::string& tag, platform::TweenHandle tween) {
  // As with timers: a tag reused by an endless chain keeps only the tweens still running.
  std::erase_if(replacedTransitions_, [](const auto& replaced) { return !replaced->running(); });
  forgetGone(tweenHolders_);
  auto& slot = transitionStash_[tag];
  if (slot && slot != tween && slot->running()) replacedTransitions_.push_back(slot);
  slot = std::move(tween);
}

void Gal::holdTransition(const platform::TweenHandle& tween, Holder holder) {
  // The first holder stays: a later call for the same tween changes nothing, and a null tween or
  // holder is ignored.
  if (tween && holder && !holderOf(tween)) tweenHolders_.emplace_back(tween, holder);
}

void Gal::unstashTransition(const std::string& tag) {
  transitionStash_.erase(tag);
}

platform::TimerHandle Gal::timer(const std::string& key) const {
  auto it = timerStash_.find(key);
  return it == timerStash_.end() ? nullptr : it->second;
}

platform::TweenHandle Gal::transition(const std::string& tag) const {
  auto it = transitionStash_.find(tag);
  return it == transitionStash_.end() ? nullptr : it->second;
}

// Returns a fresh vector of handles, so callers loop over a copy and not over the stash itself;
// null entries are left out.
std::vector<platform::TimerHandle> Gal::allTimers() const {
  std::vector<platform::TimerHandle> all = replacedTimers_;
  for (const auto& [key, timer] : timerStash_)
    if (timer) all.push_back(timer);
  return all;
}

std::vector<platform::TweenHandle> Gal::allTransitions() const {
  std::vector<platform::TweenHandle> all = replacedTransitions_;
  for (const auto& [tag, tween] : transitionStash_)
    if (tween) all.push_back(tween);
  return all;
}

Gal::Holder Gal::holderOf(const platform::TimerHandle& timer) const {
  return heldBy(timerHolders_, timer);
}

Gal::Holder Gal::holderOf(const platform::TweenHandle& tween) const {
  return heldBy(tweenHolders_, tween);
}

void Gal::cancelAll() {
  cancelAllTransitions();
  cancelAllTimers();
  cancelSprites();
}

void Gal::cancelHeld(Holder holder) {
  cancelHeldTransitions(holder);
  cancelHeldTimers(holder);
}

// Cancelling comes before erasing, because allTimers finds the handles through the very containers
// that are emptied afterwards. The holder table is left alone here, since the ownership test still
// reads it; stashTimer prunes its dead entries later.
void Gal::cancelHeldTimers(Holder holder) {
  auto mine = [this, holder](const auto& handle) { return holderOf(handle) == holder; };
  for (const auto& timer : allTimers())
    if (mine(timer)) platform::Timers::cancel(timer);
  std::erase_if(timerStash_, [&](const auto& entry) { return mine(entry.second); });
  std::erase_if(replacedTimers_, mine);
}

void Gal::cancelHeldTransitions(Holder holder) {
  auto mine = [this, holder](const auto& handle) { return holderOf(handle) == holder; };
  for (const auto& tween : allTransitions())
    if (mine(tween)) platform::Tweens::cancel(tween);
  std::erase_if(transitionStash_, [&](const auto& entry) { return mine(entry.second); });
  std::erase_if(replacedTransitions_, mine);
}

void Gal::cancelAllTransitions() {
  for (const auto& tween : allTransitions()) platform::Tweens::cancel(tween);
  transitionStash_.clear();
  replacedTransitions_.clear();
  tweenHolders_.clear();
}

void Gal::cancelAllTimers() {
  for (const auto& timer : allTimers()) platform::Timers::cancel(timer);
  timerStash_.clear();
  replacedTimers_.clear();
  timerHolders_.clear();
}

void Gal::cancelSprites() {
  spriteStash.clear();
  spriteSeq.clear();
}

// Cancels only the tween now under the tag, not those it replaced, and leaves the stash entry in
// place. cancelTimer differs in that it also erases its entry.
void Gal::cancelTransition(const std::string& tag) {
  if (auto tween = transition(tag)) platform::Tweens::cancel(tween);
}

void Gal::cancelTimer(const std::string& key) {
  auto it = timerStash_.find(key);
  if (it == timerStash_.end()) return;
  platform::Timers::cancel(it->second);
  timerStash_.erase(it);
}

void Gal::pauseAll() {
  pauseTransitions();
  pauseTimers();
}

void Gal::pauseTransitions() {
  // The black screen lies above every scene and overlay, the panel that pauses included: a
  // fade of it frozen half way would hide the panel, so it goes on.
  auto blackFade = blackScreen ? transition(blackScreen->name) : nullptr;
  // Taken before the general pause, which would hide whether the fade was moving; a fade that was
  // already paused stays so.
  const bool fading = blackFade && blackFade->running() && !blackFade->paused;
  runtime_.tweens.pauseAll();
  if (fading) runtime_.tweens.resume(blackFade);
}

void Gal::pauseTimers() {
  for (const auto& timer : allTimers()) {
    if (!timer->pending() || timer->paused) continue;
    runtime_.timers.pause(timer);
    // The mark tells resumeTimers which timers to wake. A timer found already paused is passed
    // over and gets no mark here.
    timer->status = "paused";
  }
}

void Gal::resumeAll() {
  resumeTran();
  resumeTimers();
}

void Gal::resumeTran() {
  runtime_.tweens.resumeAll();
}

void Gal::resumeTimers() {
  for (const auto& timer : allTimers()) {
    if (!timer->pending() || timer->status != "paused") continue;
    runtime_.timers.resume(timer);
    // Overwriting the mark makes a second resume without a pause in between skip this timer.
    timer->status = "resumed";
  }
}

}  // namespace book
