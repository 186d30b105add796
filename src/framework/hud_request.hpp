#pragma once

#include <optional>
#include <string>
#include <vector>

namespace book {

// What a page asks of its live bookmark HUD through `adaptBM` of gal. Group names are
// the HUD's group keys without their leading "_" ("bm", "volNav", "frame", ...).
struct HudRequest {
  std::optional<bool> enable;   // the ribbon button's touch; absent: unchanged
  std::optional<double> alpha;  // target of `show` and `fade`, 0 when absent
  std::optional<double> time;   // seconds of the `fade` tweens, 1 when absent
  std::vector<std::string> show;
  std::vector<std::string> fade;
  std::optional<std::string> dispatch;  // the ribbon's own event
  bool nilDispatch = false;             // clears the ribbon's event, over `dispatch`
  std::optional<std::string> label;     // "more", "back" or "cover"
};

}  // namespace book
