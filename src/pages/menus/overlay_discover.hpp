#pragma once

#include "framework/overlay_scene.hpp"
#include "platform/runtime/lifetime.hpp"

namespace book {

// The discover instructions: four lines of text under an activity box that fills itself a
// tenth at a time, shows its sticker and starts again, the way the home page's boxes fill as
// the activities are done. A tap anywhere closes it.
class OverlayDiscover : public OverlayScene {
 public:
  explicit OverlayDiscover(const EngineServices& services);
  void create(const OverlayParams& params) override;

  // The demonstration's fill, in whole tenths (0 to 10).
  int tenths() const { return tenths_; }

 protected:
  void exit(std::function<void()> done) override;

 private:
  void startCycle();
  void tick();
  void showProgress();

  int tenths_ = 0;
};

}  // namespace book
