#pragma once

#include <memory>

#include "framework/overlay_scene.hpp"
#include "platform/widgets/scroll_view.hpp"

namespace book {

// The credits: the parts of the marked-up file "credits_menu" stacked in a column that
// scrolls up and down over tiled paper, closed by the overlay ribbon.
class OverlayCredits : public OverlayScene {
 public:
  // Space between one credit block and the next, and below the last.
  static constexpr double kBlockGap = 20;
  static constexpr double kBottomPadding = 100;

  explicit OverlayCredits(const EngineServices& services);
  void create(const OverlayParams& params) override;

  const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }

 protected:
  void exit(std::function<void()> done) override;

 private:
  void placeCopyrightIcon();
  void stackBlocks();

  std::shared_ptr<platform::ScrollView> scrollView_;
};

}  // namespace book
