#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/audiolist.hpp"
#include "framework/bm.hpp"
#include "framework/engine_services.hpp"
#include "framework/hud_request.hpp"
#include "framework/page_control.hpp"
#include "framework/plist.hpp"
#include "framework/spinetrigger.hpp"
#include "framework/visit_scope.hpp"
#include "pages/scoped_page.hpp"

// The story page form. Sections: the calls of the forest; the idiom records (narration, text,
// tap response, fly-away, stage swap, animation chain, idle loop, forest light, cloud drift);
// the form `StoryPage` with its visit state and idioms.
namespace book {

// The calls of the forest that recur from page to page.
extern const std::vector<std::string> kChorusCalls;  // the chorus of 21 calls
extern const std::vector<std::string> kChirpCalls;   // "chirp3" to "chirp6" and "chatter4"
extern const std::vector<std::string> kAlarmCalls;   // looped when a threat enters

// The attachments that recur on the birds' skeletons: the beak drawn open, and the shadow.
extern const std::vector<AttachPair> kOpenBeak;
extern const std::vector<AttachPair> kBirdShadow;

// The narration of the current part and what its end opens. With no wait the target comes on
// inside the narration's completion; with a wait, a timer under `key` switches it on after
// `waitOff` ms when narration is off at that moment, else after `waitOn` ms (a fixed delay
// whatever the switch gives both the same value).
struct Narration {
  double delay = 1000;         // ms before the narration starts
  platform::ObjectPtr target;  // an object or a layer of buttons; none: nothing comes on
  double waitOff = 0;          // ms, narration off when it completes
  double waitOn = 0;           // ms, narration on when it completes
  std::string key = "vo";      // the wait's timer
  std::function<void()> also;  // run at the completion too, after the target's step
};

// A text layer coming in: raised to the front, then faded to 1 when text is on.
struct TextIn {
  int part = 1;  // the layer "text" + part
  std::string tag = "txtIn";
  double delay = 0;   // seconds before the fade
  bool raise = true;  // brought to the front of the page group first
};

// A text layer going out: faded to 0 when text is on, or whatever the switch with `always`.
struct TextOut {
  int part = 1;
  std::string tag = "txtOut";
  double delay = 0;  // seconds before the fade
  bool always = false;
};

// The text of part `from` going out and then that of part `to` coming in. A fade-in of the
// outgoing layer still running is cancelled first. With text off nothing moves, unless
// `outAlways`: then the outgoing layer fades out all the same and the incoming one stays.
struct TextSwap {
  int from = 1, to = 2;
  double outDelay = 0;  // seconds before the fade-out
  double inDelay = 0;   // seconds between the fade-out's end and the fade-in
  bool outAlways = false;
  bool raise = false;  // the incoming layer is brought to the front before its fade-in
  std::string inTag = "txtIn", outTag = "txtOut";
};

// What a tap on a target does besides switching the target off: a tap sound, the tap ripple at
// the touch point, and the step on, at once or after a stashed delay.
struct TapResponse {
  // A tap sound of the global list, or any sound request (a `sync` set); an empty request
  // plays nothing.
  SoundRequest sound = {.name = "btn_clicks"};
  bool ripple = false;
  std::function<void()> then;  // none: the tap moves nothing on
  double delay = 0;            // ms before `then`; above 0 it runs as a timer under `key`
  std::string key = "next";
};

// A bird that takes off and leaves past a screen edge. The flight starts at the take-off's
// first spine event, or at its end when it has none (a skeleton without events, a stand-in).
struct FlyAway {
  std::string bird;  // the skeleton's registry name
  std::string takeOff = "takeOff";
  bool atEvent = true;             // false: the flight starts only at the take-off's end
  std::optional<double> mixTime;   // seconds of the mix into the take-off from what plays
  SoundRequest sound;              // played when the flight starts ("flap"); none by default
  double x = -300, y = 100;        // where the flight ends, in the holder's parent's units
  bool contentTarget = false;      // x and y are content units
  double time = 1;                 // seconds of the flight
  std::optional<std::string> tag;  // the flight tween's tag; the holder's name by default
  bool remove = false;             // the holder also leaves the screen and the registry
  std::function<void()> onFlight;  // run when the flight starts
  std::function<void()> gone;      // run when the bird has left
};

// A change of the whole scene under a full-screen cover. The cover is a layer built at gAlpha 0
// whose rect stands at alpha 1 (`coverLayer`); the swap fades the layer.
struct StageSwap {
  std::string cover;                 // layer key of the cover
  double time = 1;                   // seconds of the cover's fade in and out
  std::optional<std::string> inTag;  // tags of the two fades; the layer's name by default
  std::optional<std::string> outTag;
  std::vector<std::string> keep;  // further layers that stay
  // Stops every skeleton of the registry and cancels the page's pending timers (never the
  // HUD's or an overlay's) when the cover is opaque.
  bool stopEverything = true;
  std::function<void()> nextList;  // builds the next list and starts the new scene
  std::function<void()> revealed;  // run when the cover has faded out again
};

// A run of animations on one skeleton: `first`, then one of `next` at each completion (or at
// each first spine event of the animation, with `atEvent`), at random or in order, until
// `until` says so, another request on that track replaces the chain, or the visit ends.
struct AnimationChain {
  std::string skeleton;              // the holder's registry name
  std::optional<std::string> first;  // none: the first of `next` (or a random one)
  std::vector<std::string> next;
  bool random = true;  // false: in order, wrapping
  bool atEvent = false;
  int track = 0;
  std::optional<double> mixThis;  // seconds of the mix into each animation
  std::function<bool()> until;    // true: the chain stops before the next animation
};

// Idle birds by name: each plays "pose" + tag + "_loop" + `first`, then at each completion a
// loop from `from` to `to` picked at random (string tags and no tag name the loop as
// `StoryPage::idleAnimation` says).
struct IdleLoop {
  std::vector<std::string> birds;
  std::optional<int> first = 1;  // none: the first loop is picked too
  int from = 1, to = 2;
};

// The forest's dappled light and rays over a page: dapples in `dapple` (58 x 16, 50 of them,
// y 0 to 300, grown from small) and two each of three rays in `rays` (y 0 to 100, not grown),
// all twinkling in yellow with a twinkle time of 4.
struct ForestLight {
  std::string dapple = "dapple";
  std::string rays = "rays";
  double dappleAlpha = 0.15;  // the dapples' tint alpha; the rays' is 0.15
};

// Clouds that drift left by fixed steps a frame, each by (screen width - its width) x `rate`,
// narrower ones faster, and come in again from the right once past the left edge. The drift
// goes on while the book is paused.
struct CloudDrift {
  std::string layer = "clouds";
  double rate = 0.0015;
};

// The form every story page derives from: the page's visit (ScopedPage: its working state and
// visit scope) and the idioms the story pages share. A page writes its stage lists in `build`, its
// parts in `part`, and starts itself in `setup`.
class StoryPage : public ScopedPage {
 public:
  StoryPage(const EngineServices& services, int number);

  // Starts the visit afresh and builds the page.
  void create(const CreateArgs& args) final;

  // The animation of an idle bird's loop `n` for its tag: 4 "pose4_loop1", "h1_" "h1_loop1",
  // no tag "loop1".
  static std::string idleAnimation(const std::optional<RecordValue>& tag, int n);
  // The registry names of a numbered run of birds: `prefix` + 1 to `count`.
  static std::vector<std::string> birdRun(int count, const std::string& prefix = "zeko");

 protected:
  const int number;

  double textBaseline = 0;  // screenBottom - 50
  std::string imgDir;       // "pg" + number + "/"

  // The path of `file` in the page's own image folder.
  std::string img(const std::string& file) const { return imgDir + file; }
  // An image of the page's own folder whose file has its name.
  StageRecord image(const std::string& name, double x, double y, double w, double h) const {
    return imageRecord(name, img(name), x, y, w, h);
  }
  // A bird skeleton of `data` tagged `tag` in the scheme `scheme`, posed in its first idle loop.
  static StageRecord idleBird(const std::string& name, const RecordValue& tag, double x, double y,
                              double scale, const std::string& scheme,
                              const std::string& data = "zeko_big");

  // The text layer record of part `m`; `pageText` defaults to "pg" + number + "_" + m.
  StageRecord textLayer(int m, std::optional<std::string> pageText = std::nullopt) const;
  // A transparent full-screen button, in a layer of its own name unless `layerKey` is given.
  StageRecord fullScreenButton(const std::string& name, Dispatch dispatch,
                               std::optional<std::string> layerKey = std::nullopt) const;
  // A rect `name` in `fill` over the whole screen, in layer `layerKey` (default `name`): a
  // page's ground colour.
  StageRecord screenRect(const std::string& name, Components fill,
                         std::optional<std::string> layerKey = std::nullopt) const;
  // The full-screen cover of a stage swap: the screen rect `name` in `fill` at alpha 1, in layer
  // `layerKey` (default `name`) at gAlpha 0.
  StageRecord coverLayer(const std::string& name, Components fill,
                         std::optional<std::string> layerKey = std::nullopt) const;

  // Text: part 1 brings its layer in; a later part swaps; nothing moves with text off.
  void textIn(const TextIn& text);
  void textOut(const TextOut& text);
  void textSwap(const TextSwap& swap);

  // The narration of the current part, its gate and its wait.
  void narrate(const Narration& narration = {});

  // The four steps of a tap on a target; the target is switched off first of all.
  void tapResponse(const platform::ObjectPtr& target, TapResponse response);

  void idleLoop(const IdleLoop& loop);
  void flyAway(const FlyAway& flight);
  // A second swap asked for while one runs is refused and named.
  void stageSwap(const StageSwap& swap);
  void animationChain(const AnimationChain& chain);
  // Fills the request's event and completion callbacks so that `step` runs once: at the
  // animation's first spine event, or at its completion when no event came.
  void onceAtEventOrEnd(AnimationRequest& request, std::function<void()> step);
  // Turns the page once in the visit: a second call (a second completion, a second tap)
  // does nothing.
  void turnOnce(const PageArg& target = std::nullopt);

  // Shared scene pieces.
  void forestLight(const ForestLight& light = {});
  // The night sky's stars: 80 white stars of 45 x 45 over the whole screen in `layerKey`.
  void nightStars(const std::string& layerKey = "stars");
  // The night's sounds: "crickets" looping on channel 3 and, every 5000 ms without end (timer
  // "pork"), "morepork" on channel 4.
  void nightCalls();
  // Starts the drift; returns its frame listener's id for `removeFrame`.
  int cloudDrift(const CloudDrift& drift = {});

  // A picture of the screen without the HUD's frame and paper, put into `into`.
  platform::ObjectPtr captureScene(const platform::GroupPtr& into);

 private:
  bool swapping_ = false;
  bool turned_ = false;

  void idleStep(const std::string& bird, int n, int from, int to);
  void chainStep(const AnimationChain& chain, std::size_t index);
  // Cancels a fade-in under `tag` still running on `text`.
  void stopFadeIn(const platform::GroupPtr& text, const std::string& tag);
};

}  // namespace book
