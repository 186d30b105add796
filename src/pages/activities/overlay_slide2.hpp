#pragma once

#include <memory>

#include "framework/overlay_scene.hpp"
#include "platform/widgets/scroll_view.hpp"

namespace book {

// The field guide's entry panel: beside the full-size picture, the entry's title in a green
// block over its text, which scrolls inside a framed area. An invisible back area where the
// ribbon stands sends "rtnOrig"; the field guide closes the panel.
class OverlaySlide2 : public OverlayScene {
 public:
  // Where the panel stands, from the params.
  struct Geometry {
    double x0 = 0, top = 0, w = 0, h = 0;               // the panel's top left corner and size
    double textX = 0, textY = 0, textW = 0, textH = 0;  // the text area
  };
  static Geometry geometry(const Device& device, const OverlayParams& params);

  explicit OverlaySlide2(const EngineServices& services);
  void create(const OverlayParams& params) override;

  // The text's scroll view; null until the frame and title are in.
  const std::shared_ptr<platform::ScrollView>& textView() const { return textView_; }

 protected:
  void onDestroy() override;

 private:
  void showText(int index, const Geometry& at);

  std::shared_ptr<platform::ScrollView> textView_;
};

}  // namespace book
