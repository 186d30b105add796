#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/bm.hpp"
#include "framework/engine_services.hpp"
#include "framework/hud_request.hpp"
#include "framework/plist.hpp"
#include "framework/spinetrigger.hpp"
#include "pages/page_module.hpp"
#include "platform/runtime/lifetime.hpp"

namespace book {

// The calls of the forest that recur from page to page.
extern const std::vector<std::string> kChorusCalls;  // the chorus of 21 calls
extern const std::vector<std::string> kChirpCalls;   // "chirp3" to "chirp6" and "chatter4"
extern const std::vector<std::string> kAlarmCalls;   // looped when a threat enters

// What a tap on a target does besides switching the target off: a tap sound, the tap
// ripple at the touch point, and the step on, at once or after a stashed delay.
struct TapResponse {
  std::string sound = "btn_clicks";
  std::optional<double> volume;
  bool ripple = false;
  std::function<void()> then;  // none: the tap moves nothing on
  double delay = 0;            // ms before `then`; above 0 it runs as a timer under `key`
  std::string key = "next";
};

// A bird that takes off and leaves past a screen edge.
struct FlyAway {
  std::string bird;  // the skeleton's registry name
  std::string takeOff = "takeOff";
  bool atEvent = true;  // "fly" starts at the take-off's first spine event, else at its end
  double x = -300, y = 100;
  double time = 1;      // seconds of the flight
  bool remove = false;  // the holder also leaves the screen and the registry
};

// A change of the whole scene under a full-screen cover.
struct StageSwap {
  std::string cover;               // layer key of the cover, already built at alpha 0
  double time = 1;                 // seconds of the cover's fade in and out
  std::vector<std::string> keep;   // further layers that stay
  bool stopEverything = true;      // stops every skeleton and cancels every pending timer
  std::function<void()> nextList;  // builds the next list and starts the new scene
};

// The form every story page derives from: one visit's working state (metrics, stage lists,
// group table, registry) and the idioms the story pages share. A page writes its stage
// lists in `build`, its parts in `part`, and starts itself in `setup`.
class StoryPage : public PageModule {
 public:
  StoryPage(const EngineServices& services, int number);

  // Starts the visit afresh and builds the page.
  void create(const CreateArgs& args) final;
  // Ends the visit: the page's listeners go, and no callback it handed out runs again.
  void dispose() final;

  // The animation of an idle bird's loop `n` for its tag: 4 "pose4_loop1", "h1_" "h1_loop1",
  // no tag "loop1".
  static std::string idleAnimation(const std::optional<RecordValue>& tag, int n);

 protected:
  // The page's own building in `create`: stage lists, first list, parts, effects.
  virtual void build() = 0;
  // The page's own end of the visit, before its listeners go.
  virtual void leave() {}

  EngineServices s;
  const int number;

  // Screen metrics, read at every visit.
  double screenWidth = 0, screenHeight = 0, screenTop = 0, screenBottom = 0, screenLeft = 0,
         screenRight = 0, screenCenterX = 0, screenCenterY = 0, scale = 1;
  bool screenSmall = false;
  double textBaseline = 0;  // screenBottom - 50
  std::string imgDir;       // "pg" + number + "/"

  platform::GroupPtr pageGroup;
  std::map<std::string, StageList> stages;
  GroupTable group;
  Registry* registry = nullptr;

  // Stage lists and their objects.
  Registry& buildStage(const std::string& name);
  platform::GroupPtr layer(const std::string& key) const;
  platform::ObjectPtr object(const std::string& name) const;
  SkeletonObject* spine(const std::string& name) const;
  void enable(const platform::ObjectPtr& target, bool flag);
  // The text layer record of part `m`; `pageText` defaults to "pg" + number + "_" + m.
  StageRecord textLayer(int m, std::optional<std::string> pageText = std::nullopt) const;
  // A transparent full-screen button, in a layer of its own name unless `layerKey` is given.
  StageRecord fullScreenButton(const std::string& name, Dispatch dispatch,
                               std::optional<std::string> layerKey = std::nullopt) const;

  // Text swap: part 1 brings its layer to the front and fades it in; a later part fades the
  // layer before it out and then its own in. Nothing moves with text off.
  void textIn(int m, const std::string& tag = "txtIn", double delay = 0);
  void textSwap(int from, int to);

  // Narration of the current part; `complete` is dropped once the visit is over.
  void narrate(double delay, std::function<void()> complete = {});
  // Narration gate: the target comes on when the part has been told.
  void narrationGate(double delay, const platform::ObjectPtr& target);
  // Voice-off wait: when the narration completes, the target comes on after `waitMs` if
  // narration is off at that moment, else at once, through a timer under `key`.
  void voiceOffWait(double delay, const platform::ObjectPtr& target, double waitMs,
                    const std::string& key);

  // The four steps of a tap on a target; the target is switched off first of all.
  void tapResponse(const platform::ObjectPtr& target, TapResponse response);

  // A timer of the page under its own key; cancelled at the page change.
  void after(const std::string& key, double ms, std::function<void()> action);
  // Listens for a global event until the visit ends.
  void listen(const std::string& event, std::function<void(const platform::Event&)> handler);

  // Idle loop of the birds `prefix` 1 to count.
  void idleLoop(int count, const std::string& prefix = "zeko");

  void flyAway(const FlyAway& flight);
  void stageSwap(const StageSwap& swap);

  // HUD requests: the page's own bookmark request, and changes of the live HUD.
  void sendBookmark(const BookmarkParams& params);
  void adaptBM(const HudRequest& request);
  // A picture of the screen without the HUD's frame and paper, put into `into`.
  platform::ObjectPtr captureScene(const platform::GroupPtr& into);

 private:
  platform::Lifetime visit_;

  void idleStep(const AnimationPayload& payload);
};

}  // namespace book
