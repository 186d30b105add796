#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/engine_services.hpp"
#include "framework/gal.hpp"
#include "framework/plist.hpp"
#include "platform/display/object.hpp"
#include "platform/runtime/lifetime.hpp"
#include "presets/animpresets.hpp"

namespace book {

// Whether a touch listener takes the focus of the touch at "began", so that the touch's later
// phases reach it alone wherever the finger goes.
enum class TouchFocus { Take, None };

// One visit of a story page, the home page, an activity, the HUD or an overlay: the timers,
// tweens and listeners it starts are its own, and they end with it, once. A visit ends when
// its owner calls `endVisit` (at its build and its dispose) or goes; a callback it handed out
// does nothing after that, even one already due in the same frame, and ending the visit inside
// one of its own callbacks is safe.
//
// Its timers and tweens are stashed in gal, so that the navigation panel's pause holds them,
// under the visit's holder: none for a page's visit (the page's handles and the engine's work
// for it), the owner itself for the HUD and the overlays, whose handles a page's cancel spares.
class VisitScope {
 public:
  VisitScope(const EngineServices& services, Gal::Holder holder);
  ~VisitScope();
  VisitScope(const VisitScope&) = delete;
  VisitScope& operator=(const VisitScope&) = delete;

  // Ends the visit: the timers and tweens it started are cancelled, its listeners removed,
  // every callback it guarded goes quiet; the next visit starts at once.
  void endVisit();
  // Cancels the visit's timers and tweens and leaves its listeners: the visit goes on with a
  // new scene. For a page these are every stashed timer and tween but the HUD's, the
  // overlays' and the page machine's: the engine's work for the page (sound sequences,
  // effects, the narration's delay) goes too.
  void cancelMotion();
  // The same for timers alone: tweens go on.
  void cancelTimers();

  // Wraps a callback so that it does nothing once the visit is over.
  template <typename F>
  auto guard(F callback) const {
    return lifetime_.guard(std::move(callback));
  }

  // A one-shot timer stashed under `key`.
  platform::TimerHandle after(const std::string& key, double ms, std::function<void()> action);
  // A timer stashed under `key` that fires `count` times `ms` apart (0: without end); the
  // action is given the number of the firing, from 1.
  platform::TimerHandle every(const std::string& key, double ms, int count,
                              std::function<void(int)> action);
  // A tween of the tween presets; its completion is dropped once the visit is over.
  void tween(TweenRequest request);

  // Listens for a global event until the visit ends.
  void listen(const std::string& event, std::function<void(const platform::Event&)> handler);
  template <typename T>
  void listen(const std::string& event, T* self, void (T::*handler)(const platform::Event&)) {
    listen(event, [self, handler](const platform::Event& e) { (self->*handler)(e); });
  }
  // Stops listening for one global event before the visit ends.
  void stopListening(const std::string& event);

  // A touch listener on `object` until the visit ends or `removeTouch` (also from inside its
  // own call). Returns its id in the visit.
  int onTouch(const platform::ObjectPtr& object, platform::TouchListener listener,
              TouchFocus focus = TouchFocus::Take);
  void removeTouch(int id);

  // A listener called every frame with the frame's time until the visit ends or `removeFrame`;
  // its registration goes with it. Returns its id.
  int onFrame(std::function<void(double now)> listener);
  void removeFrame(int id);

  // Builds a stage list into `root` through the layers of `group`; the registry is the
  // shared one of the stage-list builder.
  Registry& buildStage(const StageList& list, const std::string& imgMode = "");
  // A layer of the group table, an object of the registry; null when there is none.
  platform::GroupPtr layer(const std::string& key) const;
  platform::ObjectPtr object(const std::string& name) const;

  // The visit's layers, their parent and the registry the last build returned.
  GroupTable group;
  platform::GroupPtr root;
  Registry* registry = nullptr;

 private:
  struct Touch {
    std::weak_ptr<platform::DisplayObject> object;
    platform::TouchListenerId listener = 0;
  };

  platform::Platform& platform_;
  Gal& gal_;
  Plist& plist_;
  Animpresets& animpresets_;
  Gal::Holder holder_;
  std::vector<platform::TimerHandle> timers_;
  std::vector<platform::TweenHandle> tweens_;
  std::map<int, Touch> touches_;
  std::map<int, int> frames_;  // the visit's id to the runtime's registration
  int nextId_ = 1;
  platform::Lifetime lifetime_;

  void keep(const platform::TimerHandle& timer);
  // The timers and tweens the visit started itself.
  void cancelOwn();
};

}  // namespace book
