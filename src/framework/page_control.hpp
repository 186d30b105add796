#pragma once

#include <functional>
#include <optional>

#include "framework/gal.hpp"
#include "framework/hud_request.hpp"
#include "platform/display/object.hpp"

namespace book {

struct VoOptions {
  std::function<void()> complete;
  std::optional<double> delay;  // ms before the narration starts
};

struct TranOptions {
  std::optional<double> fadeTime;  // seconds, for a slow black turn
  std::optional<FadeColor> fadeClr;
};

struct BlackFadeOptions {
  double time = 1;  // seconds
  double alpha = 0;
  std::function<void(const platform::ObjectPtr&)> onComplete;
};

// What the pages, the home page, the HUD and the overlays ask of the page machine: page turns,
// the run of the page's parts, the narration of the current part, the next turn's effect, the
// full-screen black fade, and changes of the live HUD. The page machine implements it; the
// engine's services hold it as `control`.
class PageControl {
 public:
  // Nothing: the next story page; "back": the one before (from page 1 the cover); else that
  // page. The turn begins at the next frame.
  virtual void changePage(const PageArg& arg = std::nullopt) = 0;
  // Nothing: the next part, or the next page past the last part; a part number: that part.
  virtual void partPlay(const PageArg& arg = std::nullopt) = 0;
  // The current part's narration; `complete` runs once, while the page is current.
  virtual void voPlay(const VoOptions& options = {}) = 0;
  // The effect of the next page turn; every page show selects `TurnFlag::Dissolve` again.
  virtual void tran(TurnFlag flag, const TranOptions& options = {}) = 0;
  // Tweens the full-screen black rectangle above every scene to `alpha`.
  virtual void blackFade(const BlackFadeOptions& options) = 0;
  // Applies a HUD request to the live HUD; nothing without one.
  virtual void adaptBM(const HudRequest& request) = 0;

 protected:
  ~PageControl() = default;
};

}  // namespace book
