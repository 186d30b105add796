#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "framework/anchorgroups.hpp"
#include "framework/audiolist.hpp"
#include "framework/device.hpp"
#include "framework/engine_services.hpp"
#include "framework/gal.hpp"
#include "framework/hud_request.hpp"
#include "framework/hud_stages.hpp"
#include "framework/overlays.hpp"
#include "framework/plist.hpp"
#include "framework/visit_scope.hpp"
#include "platform/display/object.hpp"
#include "platform/platform.hpp"
#include "platform/runtime/lifetime.hpp"
#include "presets/animpresets.hpp"

namespace book {

// The parameters a page sends with the global event "bookMark".
struct BookmarkParams {
  std::optional<std::string> dispatch;
  std::any mode;
  std::optional<std::vector<double>> color;
  std::optional<std::vector<double>> hem;
  std::optional<double> tAlpha, showBM, showVol, showFrame;
  platform::GroupPtr group;  // the HUD's parent in place of the scene's view
  // Sent by some pages; the HUD takes no notice of them.
  std::optional<bool> enable;
  std::optional<double> frame;
};

// What the bookmark HUD is built from: the scene's groups and the page's parameters.
struct BookmarkRequest {
  platform::GroupPtr sceneGroup;
  platform::GroupPtr pageGroup;
  BookmarkParams params;
};

// The payload of "navInit" sent by a module: close the panel and turn to that page.
struct NavInitParams {
  std::optional<PageId> page;
};

// The bookmark HUD over every page scene: the ribbon, the navigation panel with the cover or
// the book menu, the volume button, the language switch, the frame, the paper texture and
// the dimming and black screens. `create` builds it; `adaptBM` (through the page control) changes
// the live HUD; its
// handlers answer the global events its objects send, until `dispose`.
class Bm {
 public:
  enum class Panel { Closed, Opening, Open, Closing };

  explicit Bm(EngineServices services);
  Bm(const Bm&) = delete;
  Bm& operator=(const Bm&) = delete;

  void create(const BookmarkRequest& request);
  void dispose();
  void adaptBM(const HudRequest& request);

  // Event handlers.
  void bmInit(const platform::Event& event);
  void navInit(const platform::Event& event);
  void pages(const platform::Event& event);
  void pageDispatch(const platform::Event& event);
  void rtnCover(const platform::Event& event);
  void volToggle(const platform::Event& event);
  void lang_tap(const platform::Event& event);

  // The request of the live HUD; none between a dispose and the next create.
  const std::optional<BookmarkRequest>& current() const { return current_; }
  Panel panel() const { return panel_; }
  bool pageGrid() const { return pageGrid_; }
  const std::optional<std::string>& ribbonEvent() const { return ribbonEvent_; }
  const HudGeometry& geometry() const { return geometry_; }
  const GroupTable& groups() const { return visit_.group; }

 private:
  platform::ObjectPtr object(const std::string& name) const;
  platform::GroupPtr hudGroup(const std::string& key) const;
  void fitMenuLabels();
  void arrange();
  void setTouch(const std::string& name, bool on);
  void takeFocus(const platform::ObjectPtr& object);
  void releaseFocus();
  void play(const std::string& sound);
  void feedback(const platform::ObjectPtr& item);
  void bounce(std::function<void()> then);
  void open();
  void close(std::optional<PageId> target);
  void closingSlide(std::optional<PageId> target);
  void paintSwitches();
  void paint(const std::string& item, bool on);
  void textSwitch();
  void readSwitch();
  void leaveForCover(bool cover);
  void labelChange(const std::string& label);
  void languageIndicator();
  platform::GroupPtr textLayer() const;
  platform::GroupPtr menu() const;

  EngineServices s_;
  HudGeometry geometry_;
  platform::GroupPtr sceneGroup_, pageGroup_;
  std::optional<std::string> ribbonEvent_;
  Panel panel_ = Panel::Closed;
  bool pageGrid_ = false;
  std::optional<BookmarkRequest> current_;
  bool leaving_ = false;     // COVER or DISCOVER chose the home page: the panel stays
  bool holdRibbon_ = false;  // the cover menu's DISCOVER keeps the ribbon off for the flip
  std::weak_ptr<platform::DisplayObject> focused_;
  // Ended at every build and dispose: no callback reaches a HUD that has gone.
  VisitScope visit_;
};

}  // namespace book
