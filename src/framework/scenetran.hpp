#pragma once

#include "platform/display/object.hpp"
#include "presets/animpresets.hpp"

namespace book {

struct ScenetranParams {
  platform::ObjectPtr obj;    // the screen capture of the old page
  platform::GroupPtr tether;  // the view whose x is the progress of the turn
};

// Page-turn effects. This body dissolves: the capture covers the screen until the incoming
// half of the switch, then fades out over 0.5 s and goes.
class Scenetran {
 public:
  explicit Scenetran(Animpresets& animpresets) : animpresets_(animpresets) {}
  void create(const ScenetranParams& params);
  void amend(const platform::GroupPtr& view);

  const platform::GroupPtr& tether() const { return tether_; }

 private:
  Animpresets& animpresets_;
  platform::GroupPtr tether_;
  platform::ObjectPtr capture_;
  // The capture of the last turn while it fades; a page left before its fade ends
  // cancels the fade, and the next page's show takes the capture away.
  platform::ObjectPtr fading_;
};

}  // namespace book
