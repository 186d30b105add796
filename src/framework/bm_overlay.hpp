#pragma once

#include <optional>

#include "framework/audiolist.hpp"
#include "framework/device.hpp"
#include "framework/plist.hpp"
#include "platform/runtime/lifetime.hpp"
#include "presets/animpresets.hpp"

namespace book {

// Which of the overlay ribbon's groups show; each shows when its key is absent.
struct OverlayRibbonRequest {
  platform::GroupPtr pageGroup;  // the overlay's view
  std::optional<bool> frame;
  std::optional<bool> texture;
  std::optional<bool> bm;
};

// A frame, a paper texture and a bookmark ribbon for a full-screen overlay, where the HUD's
// ribbon hangs. A tap on the ribbon bounces it and then closes the shown overlay with
// "hideOverlay", once per build.
class BmOverlay {
 public:
  BmOverlay(platform::Runtime& runtime, const Device& device, Plist& plist,
            Animpresets& animpresets, Audiolist& audiolist);

  void create(const OverlayRibbonRequest& request);
  // The groups of the latest build: "frame_1", "texture_1", "bm_1".
  const GroupTable& groups() const { return group_; }

 private:
  void ribbonTap();

  platform::Runtime& runtime_;
  const Device& device_;
  Plist& plist_;
  Animpresets& animpresets_;
  Audiolist& audiolist_;
  GroupTable group_;
  double restY_ = 0;  // the ribbon's place at rest
  bool closeSent_ = false;
  platform::Lifetime build_;
};

}  // namespace book
