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
  return std::stoi(*text);
}

Gal::Gal(platform::Runtime& runtime)
    : zekoTasks{{"interact", 3}, {"fguide", 7}, {"game", 3}, {"12ways", 12}}, runtime_(runtime) {}

void Gal::stashTimer(const std::string& key, platform::TimerHandle timer) {
  // A handle that fired its last time or was cancelled has nothing left to cancel: a key
  // reused by an endless chain of timers keeps no more than the ones still pending.
  std::erase_if(replacedTimers_, [](const auto& replaced) { return !replaced->pending(); });
  auto& slot = timerStash_[key];
  if (slot && slot != timer && slot->pending()) replacedTimers_.push_back(slot);
  slot = std::move(timer);
}

void Gal::stashTransition(const std::string& tag, platform::TweenHandle tween) {
  // As with timers: a tag reused by an endless chain keeps only the tweens still running.
  std::erase_if(replacedTransitions_, [](const auto& replaced) { return !replaced->running(); });
  auto& slot = transitionStash_[tag];
  if (slot && slot != tween && slot->running()) replacedTransitions_.push_back(slot);
  slot = std::move(tween);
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

void Gal::cancelAll() {
  cancelAllTransitions();
  cancelAllTimers();
  cancelSprites();
}

void Gal::cancelAllTransitions() {
  for (const auto& [tag, tween] : transitionStash_) platform::Tweens::cancel(tween);
  for (const auto& tween : replacedTransitions_) platform::Tweens::cancel(tween);
  transitionStash_.clear();
  replacedTransitions_.clear();
}

void Gal::cancelAllTimers() {
  for (const auto& [key, timer] : timerStash_) platform::Timers::cancel(timer);
  for (const auto& timer : replacedTimers_) platform::Timers::cancel(timer);
  timerStash_.clear();
  replacedTimers_.clear();
}

void Gal::cancelSprites() {
  spriteStash.clear();
  spriteSeq.clear();
}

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
  const bool fading = blackFade && blackFade->running() && !blackFade->paused;
  runtime_.tweens.pauseAll();
  if (fading) runtime_.tweens.resume(blackFade);
}

void Gal::pauseTimers() {
  for (const auto& [key, timer] : timerStash_) {
    if (!timer || !timer->pending() || timer->paused) continue;
    runtime_.timers.pause(timer);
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
  for (const auto& [key, timer] : timerStash_) {
    if (!timer || !timer->pending() || timer->status != "paused") continue;
    runtime_.timers.resume(timer);
    timer->status = "resumed";
  }
}

}  // namespace book
