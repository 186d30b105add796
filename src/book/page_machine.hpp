#pragma once

#include <map>
#include <memory>
#include <string>

#include "book/page_scene.hpp"
#include "framework/audiolist.hpp"
#include "framework/bm.hpp"
#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "framework/plist.hpp"
#include "framework/scenetran.hpp"
#include "pages/page_module.hpp"
#include "platform/platform.hpp"
#include "presets/animpresets.hpp"

namespace book {

// A scene switch's effect and duration.
struct SwitchEffect {
  std::string name;  // "custom" or "crossFade"
  double time = 0;   // ms
};

// Which page is shown, in which of the two alternating scenes, with which turn effect, and
// the run of the page's parts. Its operations are installed in `gal`.
class PageMachine {
 public:
  PageMachine(platform::Platform& platform, Gal& gal, const Device& device,
              Animpresets& animpresets, Bm& bm, Plist& plist, Scenetran& scenetran,
              Audiolist& audiolist, PageRegistry& pages);
  ~PageMachine();
  PageMachine(const PageMachine&) = delete;
  PageMachine& operator=(const PageMachine&) = delete;

  // Makes the full-screen black rectangle above every scene.
  void makeBlackScreen();
  // Installs the operations in `gal` and registers the custom scene effect.
  void install();
  // The first switch: to "scene_1", showing `pageCur`.
  void start();

  void changePage(const PageArg& arg);
  void partPlay(const PageArg& arg);
  void voPlay(const VoOptions& options);
  void tran(const std::string& flag, const TranOptions& options);
  void blackFade(const BlackFadeOptions& options);

  int partCounter() const { return partCounter_; }
  const SwitchEffect& lastEffect() const { return effect_; }
  const platform::ObjectPtr& lastCapture() const { return capture_; }
  PageModule* currentModule() const { return module_; }

 private:
  platform::Platform& platform_;
  Gal& gal_;
  const Device& device_;
  Animpresets& animpresets_;
  Bm& bm_;
  Plist& plist_;
  Scenetran& scenetran_;
  Audiolist& audiolist_;
  PageRegistry& pages_;

  PageModule* module_ = nullptr;
  int partCounter_ = 0;
  int pageChanges_ = 0;
  platform::ObjectPtr capture_;
  SwitchEffect effect_{"custom", 1};
  // A page change asked for while a switch ran: it turns once that switch is over.
  bool switchPending_ = false;
  std::map<std::string, std::unique_ptr<PageScene>> scenes_;

  void switchTo(const std::string& name);
  void requestSwitch(const std::string& name);
  PageScene& sceneObject(const std::string& name);
  platform::ObjectPtr captureScreen();
  void setCustomEffect(const platform::CustomEffect& values);

  void onCreate(PageScene& scene);
  void onShow(PageScene& scene, platform::ScenePhase phase);
  void teardown(PageScene& scene);
  void bookMark(PageScene& scene, const platform::Event& event);
  void tranSC(PageScene& scene);
};

}  // namespace book
