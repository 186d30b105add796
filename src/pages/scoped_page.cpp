/*
 * Opens and closes a page's visit and gives the page forms their shared helpers. `startVisit` ends
 * the visit before, empties `part`, `stages` and `group` and copies the device's metrics, so the
 * page's `build` fills clean tables. `dispose` runs `leave` first, while the visit scope is still
 * up.
 */
#include "pages/scoped_page.hpp"

#include "framework/object_fields.hpp"

namespace book {

ScopedPage::ScopedPage(const EngineServices& services)
    : VisitScope(services, nullptr), s(services), control(services.control) {}

void ScopedPage::startVisit(const CreateArgs& args) {
  endVisit();
  part.clear();
  stages.clear();
  group.clear();
  pageGroup = args.pageGroup;
  root = pageGroup;
  registry = &s.plist.registry();

  const Device& d = s.device;
  screenWidth = d.screenWidth;
  screenHeight = d.screenHeight;
  screenTop = d.screenTop;
  screenBottom = d.screenBottom;
  screenLeft = d.screenLeft;
  screenRight = d.screenRight;
  screenCenterX = d.screenCenterX;
  screenCenterY = d.screenCenterY;
  screenSmall = d.screenSmall;
  // Canvas positions are multiplied by this factor: a screen 1024 units wide gives 0.5.
  scale = d.screenWidth / 2048;
}

void ScopedPage::dispose() {
  leave();
  endVisit();
}

Registry& ScopedPage::buildStage(const std::string& name) {
  // `at` throws for a name that the page has not put into `stages`.
  return buildStage(stages.at(name));
}

SkeletonObject* ScopedPage::spine(const std::string& name) const {
  auto holder = object(name);
  return holder ? fields(*holder).spine.get() : nullptr;
}

void ScopedPage::enable(const platform::ObjectPtr& target, bool flag) {
  if (target) s.plist.enable(target, flag);
}

void ScopedPage::moveInto(const platform::ObjectPtr& moved, const platform::GroupPtr& into) {
  if (moved && into) into->insertKeepingPlace(moved);
}

void ScopedPage::sendBookmark(const BookmarkParams& params) {
  s.platform.runtime.events.dispatch({.name = "bookMark", .payload = params});
}

void ScopedPage::adaptBM(const HudRequest& request) {
  control.adaptBM(request);
}

}  // namespace book
