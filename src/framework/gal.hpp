#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "framework/hud_request.hpp"
#include "platform/display/paint.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/sheet.hpp"
#include "platform/runtime/runtime.hpp"

namespace book {

// A page id: a story page number 1 to 21, or "cover", "fguide", "12ways", "game", "interact".
using PageId = std::variant<int, std::string>;
std::string pageIdText(const PageId& id);
// A page id as it came in: a string of digits (a touched target's tag, "5") is the story page
// of that number; anything else stays as it is.
PageId readPageId(const PageId& id);

// What changePage and partPlay take: a page id or part name, "back", or nothing (which
// is also what a timer or tween completion hands them).
using PageArg = std::optional<PageId>;

struct TaskRecord {
  std::string name;
  int total = 0;
  int current = 0;
  bool done = false;
};

struct FadeColor {
  double r = 0, g = 0, b = 0;
};

// The effect of the next page turn: one flag at most is set.
enum class TurnFlag { None, Black, Curl, Book, Dissolve, NoTran, SlowBlack };
// "black", "curl", "book", "dissolve", "noTran", "slowBlack"; "" for none.
const char* turnFlagName(TurnFlag flag);

// The one shared state table of the book: page position, the reader's switches,
// life-cycle and transition flags, the page-scoped stashes and the task records.
class Gal {
 public:
  explicit Gal(platform::Runtime& runtime);

  // Page position.
  PageId pageCur = std::string("cover");
  PageId pageLast = std::string("cover");
  int pageNum = 21;
  std::optional<PageId> part;

  // The reader's switches.
  std::string lang = "eng";
  bool isTextOn = true;
  bool isVoOn = true;
  bool audioOn = true;

  // Life cycle.
  bool isPaused = false;
  bool scChange = false;
  bool cover = true;
  bool firstRun = true;
  bool discover = true;
  // The parental gate: the system clock's whole seconds at the last pass, and whether the
  // screen was faded to black for the overlay behind it.
  std::uint64_t timeUnlock = 0;
  bool fadeBlack = false;

  // The transition flag of the next turn.
  TurnFlag turnFlag = TurnFlag::None;
  std::optional<double> fadeTime;
  std::optional<FadeColor> fadeClr;

  std::shared_ptr<platform::Rect> blackScreen;

  // Activities.
  std::optional<std::string> gameState;
  std::optional<bool> olVoice;
  std::vector<TaskRecord> zekoTasks;
  // Task flags ("part1_drag", "part21", "part3pm", "part4slide1", ...): set once, never cleared.
  std::set<std::string> taskFlags;

  // Who started a stashed timer or tween: none for the page's visit and the engine's work for
  // it (sound sequences, effects, narration), or a holder of its own (the HUD, an overlay, the
  // page machine's black fade), whose handles a page's own cancel leaves alone.
  using Holder = const void*;

  // Page-scoped stashes: one handle per key; a new handle under a key in use replaces it.
  const std::map<std::string, platform::TimerHandle>& timerStash() const { return timerStash_; }
  const std::map<std::string, platform::TweenHandle>& transitionStash() const {
    return transitionStash_;
  }
  void stashTimer(const std::string& key, platform::TimerHandle timer, Holder holder = nullptr);
  void stashTransition(const std::string& tag, platform::TweenHandle tween);
  // Marks a stashed tween as started by `holder`.
  void holdTransition(const platform::TweenHandle& tween, Holder holder);
  // Drops a stash entry without cancelling it.
  void unstashTransition(const std::string& tag);
  platform::TimerHandle timer(const std::string& key) const;
  platform::TweenHandle transition(const std::string& tag) const;

  std::map<std::string, std::shared_ptr<platform::ImageSheet>> spriteStash;
  std::map<std::string, platform::SpriteSequence> spriteSeq;

  // Every stashed timer and tween, whoever started it: the page change.
  void cancelAll();
  // The stashed timers and tweens that `holder` started (none: the page's and the engine's
  // work for it), and nothing else.
  void cancelHeld(Holder holder);
  void cancelHeldTimers(Holder holder);
  void cancelHeldTransitions(Holder holder);
  void cancelAllTransitions();
  void cancelAllTimers();
  void cancelSprites();
  void cancelTransition(const std::string& tag);
  void cancelTimer(const std::string& key);
  void pauseAll();
  // Every running tween of the whole system, except a fade of the black screen.
  void pauseTransitions();
  // Every pending stashed timer, a timer replaced under its key included.
  void pauseTimers();
  void resumeAll();
  void resumeTran();
  void resumeTimers();

 private:
  platform::Runtime& runtime_;
  std::map<std::string, platform::TimerHandle> timerStash_;
  std::map<std::string, platform::TweenHandle> transitionStash_;
  // Handles replaced under their key while the page lived: they die with the page too.
  std::vector<platform::TimerHandle> replacedTimers_;
  std::vector<platform::TweenHandle> replacedTransitions_;
  // The handles with a holder; the rest are the page's.
  std::vector<std::pair<std::weak_ptr<platform::Timer>, Holder>> timerHolders_;
  std::vector<std::pair<std::weak_ptr<platform::Tween>, Holder>> tweenHolders_;

  // Every stashed timer and tween, replaced ones included.
  std::vector<platform::TimerHandle> allTimers() const;
  std::vector<platform::TweenHandle> allTransitions() const;
  Holder holderOf(const platform::TimerHandle& timer) const;
  Holder holderOf(const platform::TweenHandle& tween) const;
};

}  // namespace book
