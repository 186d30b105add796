/*
 * Schedules a single modal overlay through a keyed timer instead of opening it at once.
 */
#include "pages/story/page_helper.hpp"

namespace book {

void PageHelper::setup() {
  after("pages", 200, [this] {
    s.overlays.show(overlayPath("pgate"),
                    {.isModal = true, .effect = "fade", .time = 100, .params = {.page = "vantle"}});
  });
}

}  // namespace book
