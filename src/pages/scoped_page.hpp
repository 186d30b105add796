#pragma once

#include <map>
#include <string>

#include "framework/bm.hpp"
#include "framework/engine_services.hpp"
#include "framework/hud_request.hpp"
#include "framework/page_control.hpp"
#include "framework/plist.hpp"
#include "framework/spinetrigger.hpp"
#include "framework/visit_scope.hpp"
#include "pages/page_module.hpp"

namespace book {

// What every page form shares (the story pages' and the activities'): a page module whose
// visit runs on one visit scope, with the visit's working state (screen metrics, stage lists,
// group table, registry) and the steps the forms take alike. A form's `create` starts the
// visit with `startVisit` and then runs the page's `build`; `dispose` runs the page's `leave`
// and ends the visit.
class ScopedPage : public PageModule, protected VisitScope {
 public:
  explicit ScopedPage(const EngineServices& services);

  // Ends the visit: the page's listeners go, and no callback it handed out runs again.
  void dispose() final;

 protected:
  // The page's own building in `create`: stage lists, first list, parts, effects.
  virtual void build() = 0;
  // The page's own end of the visit, before its listeners go.
  virtual void leave() {}

  // Ends the visit before, forgets the parts, lists and layers and reads the screen metrics.
  void startVisit(const CreateArgs& args);

  EngineServices s;
  PageControl& control;  // page turns, parts, narration and the HUD

  // Screen metrics, read at every visit.
  double screenWidth = 0, screenHeight = 0, screenTop = 0, screenBottom = 0, screenLeft = 0,
         screenRight = 0, screenCenterX = 0, screenCenterY = 0, scale = 1;
  bool screenSmall = false;

  platform::GroupPtr pageGroup;
  std::map<std::string, StageList> stages;

  // The visit scope: guarded timers, tweens and listeners, layers and objects.
  using VisitScope::after;
  using VisitScope::buildStage;
  using VisitScope::cancelMotion;
  using VisitScope::cancelTimers;
  using VisitScope::every;
  using VisitScope::group;
  using VisitScope::guard;
  using VisitScope::layer;
  using VisitScope::listen;
  using VisitScope::object;
  using VisitScope::onFrame;
  using VisitScope::onTouch;
  using VisitScope::registry;
  using VisitScope::removeFrame;
  using VisitScope::removeLayer;
  using VisitScope::removeTouch;
  using VisitScope::stopListening;
  using VisitScope::tween;

  // Stage lists and their objects.
  Registry& buildStage(const std::string& name);
  SkeletonObject* spine(const std::string& name) const;
  void enable(const platform::ObjectPtr& target, bool flag);
  // Moves a layer or an object into `into`, on top, keeping its place on screen.
  void moveInto(const platform::ObjectPtr& moved, const platform::GroupPtr& into);
  // The page's own "cancel everything": its timers and tweens and the engine's work for it,
  // never the HUD's or an overlay's.
  void cancelAll() { cancelMotion(); }

  // HUD requests: the page's own bookmark request, and changes of the live HUD.
  void sendBookmark(const BookmarkParams& params);
  void adaptBM(const HudRequest& request);
};

}  // namespace book
