#pragma once

#include <memory>

#include "framework/audiolist.hpp"
#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "platform/display/object.hpp"
#include "platform/display/shapes.hpp"
#include "platform/platform.hpp"
#include "platform/runtime/lifetime.hpp"
#include "presets/animpresets.hpp"

namespace book {

struct ScenetranParams {
  platform::ObjectPtr obj;    // the screen capture of the old page, centred on the screen
  platform::GroupPtr tether;  // the outgoing view, whose x is the progress of the turn
};

// The page-turn effects: black, curl, book and dissolve, drawn on the capture of the old page
// while the scene switch runs. An effect keeps no clock: each frame it reads x of the current
// tether, and it is in its second phase once `amend` has replaced the tether it was given.
// The curl is the renderer's page-curl filter on the capture. Making the module makes the fade
// screen, which lasts for the whole run.
class Scenetran {
 public:
  enum class Effect { None, Black, Curl, Book, Dissolve };

  Scenetran(platform::Platform& platform, Gal& gal, const Device& device, Animpresets& animpresets,
            Audiolist& audiolist);
  ~Scenetran();
  Scenetran(const Scenetran&) = delete;
  Scenetran& operator=(const Scenetran&) = delete;

  // Starts the effect whose flag is set in `gal` on the capture (black before book before curl
  // before dissolve). A running effect is stopped and its capture dropped first.
  void create(const ScenetranParams& params);
  // Makes `view` the current tether. A capture left over from an earlier turn (a dissolve whose
  // fade a page change cut short) goes.
  void amend(const platform::GroupPtr& view);
  // The new page is shown and the sounds of the page left are freed: the frames the running
  // effect has left to draw leave sound levels alone, as the sounds now playing are the new
  // page's.
  void pageShown();

  const platform::GroupPtr& tether() const { return tether_; }
  const std::shared_ptr<platform::Rect>& fadeScreen() const { return fadeScreen_; }
  Effect running() const { return effect_; }

 private:
  platform::Platform& platform_;
  Gal& gal_;
  const Device& device_;
  Animpresets& animpresets_;
  Audiolist& audiolist_;
  std::shared_ptr<platform::Rect> fadeScreen_;

  platform::GroupPtr tether_;
  platform::GroupPtr ownTether_;  // the tether the running effect was given
  platform::ObjectPtr capture_;   // held until the effect removes it
  Effect effect_ = Effect::None;
  bool phase2Begun_ = false;
  bool curlSounded_ = false;  // "page_curl" played in this turn
  bool fadesSounds_ = false;  // the page left's sounds are still there to fade
  int listener_ = 0;
  platform::Lifetime lifetime_;

  Effect chosenEffect() const;
  void step();
  void stepBlack(double x, bool phase2);
  void stepCurl(double x, bool phase2);
  void stepBook(double x, bool phase2);
  void stepDissolve(double x, bool phase2);
  double clearing(double p);
  void fadeLocal(double factor);
  void stop();
  void removeCapture();
};

}  // namespace book
