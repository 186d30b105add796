/*
 * After a delay of 200, setup opens the parental gate as a modal overlay leading to "vantle",
 * provided showOverlay is set.
 */
#include "pages/page_helper.hpp"

namespace book {

void PageHelper::setup() {
  after("pages", 200, [this] {
    if (!s.showOverlay) return;
    s.showOverlay({.path = "pages.overlay_pgate",
                   .isModal = true,
                   .effect = "fade",
                   .time = 100,
                   .params = {{"page", "vantle"}}});
  });
}

}  // namespace book
