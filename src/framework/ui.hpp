#pragma once

#include <optional>
#include <string>

#include "framework/device.hpp"
#include "framework/plist.hpp"
#include "presets/animpresets.hpp"

namespace book {

struct UiRequest {
  platform::GroupPtr pageGroup;  // parent of the control's group
  std::string gen;               // "swiper", "exit" or "loader"
  double x = 0, y = 0;           // the loader's place
};

// What a control build returns: its group under the control's name, and for the loader
// the loader group as `obj`.
struct UiControl {
  GroupTable group;
  platform::GroupPtr obj;
};

// Small controls for overlays: swipe-hint arrows, the close cross that sends "exit", and a
// loading image that fades away.
class Ui {
 public:
  Ui(const Device& device, Plist& plist, Animpresets& animpresets, platform::Log& log);

  UiControl create(const UiRequest& request);
  // Fades the loader out over `ms` (200 by default) and removes it at the end.
  void hideLoad(const UiControl& control, std::optional<double> ms = std::nullopt);

 private:
  StageList swiper() const;
  StageList exit() const;
  StageList loader(double x, double y) const;

  const Device& device_;
  Plist& plist_;
  Animpresets& animpresets_;
  platform::Log& log_;
};

}  // namespace book
