#pragma once

#include <memory>

#include "framework/overlay_scene.hpp"
#include "platform/widgets/scroll_view.hpp"

namespace book {

// The bird page's text panel: a dark, translucent rounded panel that springs open from its
// centre, then shows the marked-up text "voice" scrolling up and down in a margin of 50 and
// a close cross at its top right. Shown non-modal, so the page under it stays live.
class OverlayVoice : public OverlayScene {
 public:
  static constexpr double kMargin = 50;          // round the text
  static constexpr double kBottomPadding = 200;  // below the end of the text

  explicit OverlayVoice(const EngineServices& services);
  void create(const OverlayParams& params) override;

  // None until the panel has opened.
  const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }

 private:
  // The panel's size and the place of its top centre.
  struct Panel {
    double w = 0, h = 0, x = 0, y = 0;
  };

  // The cross's focus ends with the panel.
  void onDestroy() override;
  void opened();
  // The cross: its sound, its focus and its switch, then the close.
  void close();

  Panel panel_;
  std::shared_ptr<platform::ScrollView> scrollView_;
};

}  // namespace book
