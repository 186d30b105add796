#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/audiolist.hpp"
#include "framework/bm.hpp"
#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "framework/page_control.hpp"
#include "framework/plist.hpp"
#include "framework/scenetran.hpp"
#include "pages/page_module.hpp"
#include "platform/platform.hpp"
#include "platform/runtime/lifetime.hpp"
#include "platform/scene/scene_manager.hpp"
#include "presets/animpresets.hpp"

namespace book {

// A scene switch's effect and duration.
struct SwitchStyle {
  std::string name;  // "custom" or "crossFade"
  double time = 0;   // ms
};

// One of the two alternating scenes: the platform's scene with its view, and the group the
// page builds into.
struct PageScene {
  platform::ScenePtr scene;
  platform::GroupPtr pageGroup;
};

// Which page is shown, in which of the two alternating scenes, with which turn effect, and
// the run of the page's parts: the page control of the pages, the home page, the HUD and the
// overlays.
//
// A page change is asked for and begins at the start of the next frame: of the changes asked
// for in one frame only the last is made, and one asked for during a running turn waits for
// it, each with the transition flags in force when it was asked for.
class PageMachine final : public PageControl {
 public:
  PageMachine(platform::Platform& platform, Gal& gal, const Device& device,
              Animpresets& animpresets, Bm& bm, Plist& plist, Scenetran& scenetran,
              Audiolist& audiolist, PageRegistry& pages);
  ~PageMachine();
  PageMachine(const PageMachine&) = delete;
  PageMachine& operator=(const PageMachine&) = delete;

  // Makes the full-screen black rectangle above every scene.
  void makeBlackScreen();
  // Registers the custom scene effect.
  void install();
  // The first switch: to "scene_1", showing `pageCur`.
  void start();

  bool changePage(const PageArg& arg = std::nullopt) override;
  void partPlay(const PageArg& arg = std::nullopt) override;
  void voPlay(const VoOptions& options = {}) override;
  void tran(TurnFlag flag, const TranOptions& options = {}) override;
  void blackFade(const BlackFadeOptions& options) override;
  void adaptBM(const HudRequest& request) override;

  int partCounter() const { return partCounter_; }
  const SwitchStyle& lastEffect() const { return effect_; }
  const platform::ObjectPtr& lastCapture() const { return capture_; }
  PageModule* currentModule() const { return module_; }

 private:
  // A page change asked for and not yet begun, with the flags of the turn it asked for.
  struct Turn {
    PageId target;
    TurnFlag flag;
    TranOptions options;
  };
  // The position the running turn left: the page built again in the new page's place when
  // the new page does not build.
  struct LeftPosition {
    PageId page;
    PageId last;
  };

  platform::Platform& platform_;
  Gal& gal_;
  const Device& device_;
  Animpresets& animpresets_;
  Bm& bm_;
  Plist& plist_;
  Scenetran& scenetran_;
  Audiolist& audiolist_;
  PageRegistry& pages_;

  // Every callback the page machine hands to the platform goes quiet with it.
  platform::Lifetime lifetime_;
  PageModule* module_ = nullptr;
  // The current module's create ran to its end: its parts and setup may run.
  bool moduleBuilt_ = false;
  int partCounter_ = 0;
  platform::ObjectPtr capture_;
  SwitchStyle effect_{"custom", 1};
  std::optional<Turn> waiting_;
  std::optional<LeftPosition> left_;
  bool turnPosted_ = false;
  // The fade to black of a slow black turn, whose end requests the switch.
  platform::TweenHandle slowBlackFade_;
  // Over the incoming page from its show until its setup: the page takes no touch before.
  std::shared_ptr<platform::Rect> touchShield_;
  std::map<std::string, PageScene> scenes_;

  bool turnRunning() const;
  void postWaitingTurn();
  void beginWaitingTurn();
  void switchTo(const std::string& name);
  void requestSwitch(const std::string& name);
  PageScene& sceneObject(const std::string& name);
  PageScene* findScene(const std::string& name);
  platform::ObjectPtr captureScreen();
  void setCustomEffect(const platform::CustomEffect& values);
  void shieldTouches(const platform::GroupPtr& view);

  void onCreate(PageScene& scene);
  // Loads the module of `pageCur` and runs its create; what went wrong when it did not build.
  std::optional<std::string> buildPage(PageScene& scene);
  // Takes away what a page that did not build left behind, as its teardown would.
  void clearFailedBuild(PageScene& scene);
  void onShowWill(PageScene& scene);
  void onShowDid(PageScene& scene);
  void runSetup();
  void teardown(PageScene& scene);
  void bookMark(PageScene& scene, const platform::Event& event);
};

}  // namespace book
