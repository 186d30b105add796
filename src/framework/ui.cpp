/*
 * Builds three small overlay controls from stage lists. create picks the list by `gen`, the
 * helpers only compute its records from the device's bounds or the request's place, and createObj
 * builds them into the control's group table. The loader's group is also kept as `obj`, which
 * hideLoad needs for its fade.
 */
#include "framework/ui.hpp"

namespace book {

Ui::Ui(const Device& device, Plist& plist, Animpresets& animpresets, platform::Log& log)
    : device_(device), plist_(plist), animpresets_(animpresets), log_(log) {}

UiControl Ui::create(const UiRequest& request) {
  UiControl control;
  StageList list;
  if (request.gen == "swiper")
    list = swiper();
  else if (request.gen == "exit")
    list = exit();
  else if (request.gen == "loader")
    list = loader(request.x, request.y);
  else {
    // The control goes back empty, so a later hideLoad on it does nothing.
    log_.print("ui: no control named \"" + request.gen + "\"");
    return control;
  }
  plist_.createObj({.list = list, .group = control.group, .pageGroup = request.pageGroup});
  // The key is the group name in the first record of loader(); the two must stay the same.
  if (request.gen == "loader") control.obj = control.group.at("loader");
  return control;
}

void Ui::hideLoad(const UiControl& control, std::optional<double> ms) {
  if (!control.obj) return;
  // The time is given in seconds, so the default 200 becomes 0.2. The group is removed in
  // onComplete, once the fade has ended.
  animpresets_.create(
      {.obj = control.obj,
       .tag = "fade",
       .time = ms.value_or(200) / 1000,
       .alpha = 0,
       .onComplete = [](const platform::ObjectPtr& loader) { loader->removeSelf(); }});
}

StageList Ui::swiper() const {
  const double y = device_.screenCenterY;
  auto arrow = [y](const char* name, double x, double xScale, bool edge) -> StageRecord {
    return {.gen = "imageRect",
            .name = name,
            .x = x,
            .y = y,
            .w = 120,
            .h = 240,
            .alpha = 0.2,
            .xScale = xScale,
            .fill = edge ? FillKey{0, 0, 0} : FillKey{1, 1, 1},
            .imgFile = edge ? "ui/swipedge" : "ui/swiper"};
  };
  // The back pair reuses the forward images, mirrored by an xScale of -1.
  const double forward = device_.screenRight - 125, back = device_.screenLeft + 125;
  return {
      {.group = "swiper"},
      arrow("fwrd", forward, 1, false),
      arrow("fwrdShad", forward, 1, true),
      arrow("back", back, -1, false),
      arrow("backShad", back, -1, true),
  };
}

StageList Ui::exit() const {
  const double size = device_.screenSmall ? 212 : 100;
  // The inset exceeds half the size, 120 against 106 and 60 against 50, so a square centred there
  // stays clear of the screen edges.
  const double inset = device_.screenSmall ? 120 : 60;
  const double x = device_.screenRight - inset, y = device_.screenTop + inset;
  // The button has the same place and size as the two images, and it alone carries the dispatch.
  return {
      {.group = "exit"},
      {.gen = "imageRect",
       .name = "exit",
       .x = x,
       .y = y,
       .w = size,
       .h = size,
       .alpha = 0.6,
       .imgFile = "ui/cross"},
      {.gen = "imageRect",
       .name = "exitline",
       .x = x,
       .y = y,
       .w = size,
       .h = size,
       .alpha = 0.6,
       .imgFile = "ui/crossline"},
      {.gen = "button",
       .name = "btnexit",
       .dispatch = std::string("exit"),
       .x = x,
       .y = y,
       .w = size,
       .h = size},
  };
}

StageList Ui::loader(double x, double y) const {
  return {
      {.group = "loader"},
      {.gen = "imageRect",
       .name = "loader",
       .x = x,
       .y = y,
       .w = 200,
       .h = 200,
       .mode = "multiply",
       .imgFile = "ui/loading"},
  };
}

}  // namespace book
