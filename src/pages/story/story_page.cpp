/*
 * Shared behaviour for the story pages: stage records for common layers, text fades, narration,
 * tap responses, looping skeletons, scene changes and ambience. create() resets the state of a
 * visit and then calls the page's own build(). From there most sequences advance by completions,
 * where the end of a tween, timer, narration or animation starts the next step. Steps look up
 * layers and skeletons by key when they run, and many simply stop if nothing is found. Two flags,
 * `swapping_` and `turned_`, keep a scene swap from overlapping another and a page from turning
 * twice through turnOnce().
 */
#include "pages/story/story_page.hpp"

#include <memory>

#include "framework/object_fields.hpp"
#include "platform/display/image.hpp"
#include "platform/render/renderer.hpp"

namespace book {

const std::vector<std::string> kChorusCalls = {
    "female2",  "male2",  "female1", "chirp1", "chirp2",   "excite2", "female4",
    "female3",  "flute1", "flute3",  "flute5", "flute6",   "flute7",  "male1",
    "chatter3", "male3",  "male6",   "male4",  "chatter2", "male5",   "male7"};
const std::vector<std::string> kChirpCalls = {"chirp3", "chirp4", "chirp5", "chirp6", "chatter4"};
const std::vector<std::string> kAlarmCalls = {"excite1", "excite2", "cry4", "chatter2", "male5"};
// Each pair is a slot followed by the attachment shown in it.
const std::vector<AttachPair> kOpenBeak = {{"zeko_big/beak_low", "zeko_big/beak_low_m"},
                                           {"zeko_big/beak_top", "zeko_big/beak_top_m"}};
const std::vector<AttachPair> kBirdShadow = {{"shadow", "zeko_big/shadow1"}};

namespace {

// Whether a sound request names anything to play.
bool asksForSound(const SoundRequest& sound) {
  return sound.name || !sound.list.empty() || !sound.random.empty() || !sound.sync.empty();
}

}  // namespace

StoryPage::StoryPage(const EngineServices& services, int number)
    : ScopedPage(services), number(number) {}

void StoryPage::create(const CreateArgs& args) {
  startVisit(args);
  // Both flags refuse repeat calls, so one left set from an earlier visit would block this visit's
  // first swap or turn.
  swapping_ = false;
  turned_ = false;
  // textLayer() copies the baseline into its records, so it has to be set before build() declares
  // them.
  textBaseline = screenBottom - 50;
  imgDir = "pg" + std::to_string(number) + "/";
  build();
}

// The group key "text" + m is what textIn(), textOut() and textSwap() look up, so the two must
// stay in step. On page 9, m = 2 gives the layer "text2", the object "part2_txt" and, with no
// `pageText` passed, the text key "pg9_2".
StageRecord StoryPage::textLayer(int m, std::optional<std::string> pageText) const {
  std::string n = std::to_string(m);
  return {.gen = "text",
          .name = "part" + n + "_txt",
          .group = "text" + n,
          .x = screenCenterX,
          .y = textBaseline,
          .anchor = {0.5, 1},
          .stroke = true,
          .pageText = pageText ? *pageText : "pg" + std::to_string(number) + "_" + n,
          .gAlpha = 0.01};
}

StageRecord StoryPage::fullScreenButton(const std::string& name, Dispatch dispatch,
                                        std::optional<std::string> layerKey) const {
  return {.gen = "button",
          .name = name,
          .group = layerKey ? *layerKey : name,
          .dispatch = std::move(dispatch),
          .x = screenCenterX,
          .y = screenCenterY,
          .w = screenWidth,
          .h = screenHeight};
}

StageRecord StoryPage::screenRect(const std::string& name, Components fill,
                                  std::optional<std::string> layerKey) const {
  StageRecord rect{.gen = "rect",
                   .name = name,
                   .group = layerKey ? *layerKey : name,
                   .x = screenCenterX,
                   .y = screenCenterY,
                   .w = screenWidth,
                   .h = screenHeight};
  rect.fill.value = std::move(fill);
  return rect;
}

// The rectangle itself is opaque and its layer starts at alpha 0, because stageSwap() fades the
// layer and not the object in it.
StageRecord StoryPage::coverLayer(const std::string& name, Components fill,
                                  std::optional<std::string> layerKey) const {
  StageRecord cover = screenRect(name, std::move(fill), std::move(layerKey));
  cover.alpha = 1;
  cover.gAlpha = 0;
  return cover;
}

// Several text layers can share one tag, so the transition is cancelled only if it is still
// running on this very layer; another layer's fade under the same tag goes on.
void StoryPage::stopFadeIn(const platform::GroupPtr& text, const std::string& tag) {
  auto fading = s.gal.transition(tag);
  if (fading && fading->running() && fading->object == text) s.animpresets.cancel({.tag = tag});
}

void StoryPage::textIn(const TextIn& text) {
  auto shown = layer("text" + std::to_string(text.part));
  if (!shown) return;
  // Raising comes before the text setting is checked, so the layer's order changes even when the
  // text stays hidden.
  if (text.raise) shown->toFront();
  if (!s.gal.isTextOn) return;
  tween({.obj = shown, .tag = text.tag, .time = 1, .delay = text.delay, .alpha = 1});
}

void StoryPage::textOut(const TextOut& text) {
  auto gone = layer("text" + std::to_string(text.part));
  // With text switched off there is normally nothing to hide; `always` forces the fade for a layer
  // that may be visible regardless.
  if (!gone || !(s.gal.isTextOn || text.always)) return;
  stopFadeIn(gone, "txtIn");
  tween({.obj = gone, .tag = text.tag, .time = 1, .delay = text.delay, .alpha = 0});
}

// The new text starts only when the old one has faded out, so the two never cross. textIn() checks
// the text setting again at that moment: with `outAlways` and text off, the old layer goes and the
// new one stays hidden.
void StoryPage::textSwap(const TextSwap& swap) {
  auto old = layer("text" + std::to_string(swap.from));
  if (!old || !(s.gal.isTextOn || swap.outAlways)) return;
  stopFadeIn(old, swap.inTag);
  tween({.obj = old,
         .tag = swap.outTag,
         .time = 1,
         .delay = swap.outDelay,
         .alpha = 0,
         .onComplete = [this, swap](const platform::ObjectPtr&) {
           textIn({.part = swap.to, .tag = swap.inTag, .delay = swap.inDelay, .raise = swap.raise});
         }});
}

// Plays the voice-over and, on its completion, enables `target` and runs `also`. The completion is
// set only when one of them is given. `also` does not wait for the target's delay.
void StoryPage::narrate(const Narration& narration) {
  VoOptions options{.delay = narration.delay};
  if (narration.target || narration.also) {
    options.complete = guard([this, narration] {
      if (narration.target) {
        if (narration.waitOff > 0 || narration.waitOn > 0) {
          // The setting is read when the narration completes, not when it starts. Page 8 passes
          // waitOff = 2000, so with the voice off its button is enabled 2000 ms after completion.
          const double wait = s.gal.isVoOn ? narration.waitOn : narration.waitOff;
          after(narration.key, wait, [this, target = narration.target] { enable(target, true); });
        } else {
          enable(narration.target, true);
        }
      }
      if (narration.also) narration.also();
    });
  }
  control.voPlay(options);
}

// A null target drops the whole response, `then` included, so a page must not rely on `then`
// without a button.
void StoryPage::tapResponse(const platform::ObjectPtr& target, TapResponse response) {
  if (!target) return;
  // Disabled before anything else, so that a second tap during the delay does not queue another
  // response. Nothing here enables it again; that is left to a later narrate() or to the page.
  enable(target, false);
  if (asksForSound(response.sound)) s.audiolist.play(response.sound);
  if (response.ripple) {
    // The ripple is centred on the position stored in the target's fields, with 0 for a coordinate
    // that is not set.
    const auto& own = fields(*target);
    s.particles1.rings({.group = pageGroup, .x = own.tX.value_or(0), .y = own.tY.value_or(0)});
  }
  if (!response.then) return;
  if (response.delay > 0)
    after(response.key, response.delay, std::move(response.then));
  else
    response.then();
}

// Builds the name of loop `n` from the kind of tag: none gives "loop1" for n = 1, the string
// "sit_" gives "sit_loop1" and the number 3 gives "pose3_loop1". The names must match the
// animations in the skeleton data.
std::string StoryPage::idleAnimation(const std::optional<RecordValue>& tag, int n) {
  std::string loop = std::to_string(n);
  if (!tag) return "loop" + loop;
  if (std::holds_alternative<std::string>(tag->value))
    return std::get<std::string>(tag->value) + "loop" + loop;
  return "pose" + tag->text() + "_loop" + loop;
}

StageRecord StoryPage::idleBird(const std::string& name, const RecordValue& tag, double x, double y,
                                double scale, const std::string& scheme, const std::string& data) {
  StageRecord bird = skeletonRecord(name, data, x, y, scale);
  // idleStep() later reads the tag back from the object's fields, so the opening pose and the
  // following loops come from the same set.
  bird.tag = tag;
  bird.scheme = scheme;
  bird.pose = idleAnimation(tag, 1);
  return bird;
}

// Numbers start at 1 to match the pages' object names: a count of 3 with the prefix "zeko" gives
// zeko1, zeko2 and zeko3. A count of 0 gives an empty list.
std::vector<std::string> StoryPage::birdRun(int count, const std::string& prefix) {
  std::vector<std::string> birds;
  for (int n = 1; n <= count; ++n) birds.push_back(prefix + std::to_string(n));
  return birds;
}

void StoryPage::idleLoop(const IdleLoop& loop) {
  for (const auto& bird : loop.birds) {
    // Without `first` each bird draws its own number, so the birds need not start on the same
    // loop.
    const int n = loop.first ? *loop.first : s.platform.runtime.random.between(loop.from, loop.to);
    idleStep(bird, n, loop.from, loop.to);
  }
}

// The completion finds the bird by the name it reports and picks its next loop.
void StoryPage::idleStep(const std::string& bird, int n, int from, int to) {
  auto holder = object(bird);
  // A bird that has gone ends its own loop here without affecting the others.
  if (!holder || !fields(*holder).spine) return;
  fields(*holder).spine->animation(
      {.seq = idleAnimation(fields(*holder).tag, n),
       .onComplete = guard([this, from, to](const AnimationPayload& done) {
         idleStep(done.name, s.platform.runtime.random.between(from, to), from, to);
       })});
}

// Plays `first`, if given, and then entries of `next`, each started by the one before. An empty
// request is ignored silently, while an unknown skeleton is logged.
void StoryPage::animationChain(const AnimationChain& chain) {
  if (chain.next.empty() && !chain.first) return;
  if (!spine(chain.skeleton)) {
    s.platform.log.print("animationChain: no skeleton " + chain.skeleton);
    return;
  }
  chainStep(chain, 0);
}

// Step `index` plays `first` at 0 when there is one, else the next of the list.
void StoryPage::chainStep(const AnimationChain& chain, std::size_t index) {
  SkeletonObject* skeleton = spine(chain.skeleton);
  // Checked at each step, since the skeleton may have gone since the last one. `until` is asked
  // before the first step too, so a condition that already holds plays nothing.
  if (!skeleton || (chain.until && chain.until())) return;
  std::string seq;
  if (index == 0 && chain.first) {
    seq = *chain.first;
  } else if (chain.next.empty()) {
    // A chain with only `first` ends here at step 1, after playing it once.
    return;
  } else if (chain.random) {
    const int last = static_cast<int>(chain.next.size());
    // The draw runs from 1 to the list's size, and taking 1 off makes it a valid index.
    seq = chain.next[static_cast<std::size_t>(s.platform.runtime.random.between(1, last) - 1)];
  } else {
    // `first` uses up step 0, so the list is shifted by one. With `first` and three entries, step
    // 1 plays entry 0, step 3 entry 2, and step 4 wraps to 3 % 3 = 0.
    const std::size_t listed = chain.first ? index - 1 : index;
    seq = chain.next[listed % chain.next.size()];
  }
  AnimationRequest request{.seq = seq, .track = chain.track, .mixThis = chain.mixThis};
  // The chain is captured by value because the callback outlives the caller's argument.
  auto onward = [this, chain, index] { chainStep(chain, index + 1); };
  if (chain.atEvent)
    onceAtEventOrEnd(request, onward);
  else
    request.onComplete = guard([onward](const AnimationPayload&) { onward(); });
  skeleton->animation(request);
}

// Runs `step` at the animation's first event, or at its end if no event came before, but not
// twice. Both callbacks are copies of one closure, so the flag sits behind a shared pointer; a
// plain bool would be copied too, and each copy would run the step.
void StoryPage::onceAtEventOrEnd(AnimationRequest& request, std::function<void()> step) {
  auto done = std::make_shared<bool>(false);
  auto once = guard([done, step = std::move(step)](const AnimationPayload&) {
    if (*done) return;
    *done = true;
    step();
  });
  request.onEvent = once;
  request.onComplete = once;
}

// The first call decides the target; later calls do nothing, even with a different one, until
// create() clears the flag.
void StoryPage::turnOnce(const PageArg& target) {
  if (turned_) return;
  turned_ = true;
  control.changePage(target);
}

// Plays the take-off, then loops "fly" while a tween carries the bird to its target. `onFlight`
// runs as the flight starts and `gone` after arrival.
void StoryPage::flyAway(const FlyAway& flight) {
  auto holder = object(flight.bird);
  SkeletonObject* bird = spine(flight.bird);
  if (!holder || !bird) {
    s.platform.log.print("flyAway: no skeleton " + flight.bird);
    return;
  }
  // The take-off's callback lives in the bird's own track: it holds the bird weakly, so that
  // a page left before the take-off ends leaves no cycle behind.
  auto leave = [this, weakHolder = std::weak_ptr<platform::DisplayObject>(holder), flight] {
    auto holder = weakHolder.lock();
    if (!holder) return;
    SkeletonObject* flier = fields(*holder).spine.get();
    if (!flier) return;
    flier->animation({.seq = "fly", .loop = true});
    if (asksForSound(flight.sound)) s.audiolist.play(flight.sound);
    platform::Point to{flight.x, flight.y};
    // The tween moves the bird in its parent's coordinates, so a target given in content
    // coordinates is converted first. It is done at departure, using the parent's position at that
    // moment.
    if (flight.contentTarget && holder->parent()) to = holder->parent()->contentToLocal(to);
    tween({.obj = holder,
           .tag = flight.tag,
           .time = flight.time,
           .x = to.x,
           .y = to.y,
           .onComplete = [this, flight](const platform::ObjectPtr& left) {
             // The animation is disposed of before the object is removed and its entry cleared,
             // and `gone` comes last, whether or not the bird was removed.
             s.plist.spinetrigger().dispose(left);
             if (flight.remove) {
               left->removeSelf();
               s.plist.clearEntry(flight.bird);
             }
             if (flight.gone) flight.gone();
           }});
    if (flight.onFlight) flight.onFlight();
  };
  AnimationRequest takeOff{.seq = flight.takeOff, .mixThis = flight.mixTime};
  if (flight.atEvent)
    onceAtEventOrEnd(takeOff, leave);
  else
    takeOff.onComplete = guard([leave](const AnimationPayload&) { leave(); });
  bird->animation(takeOff);
}

// Changes the scene behind a cover: the cover fades in, the old layers are cleaned away,
// `nextList` builds the new ones, and the cover fades out. `time` is the length of each fade, so
// the whole swap takes at least twice that.
void StoryPage::stageSwap(const StageSwap& swap) {
  auto cover = layer(swap.cover);
  if (!cover) {
    s.platform.log.print("stageSwap: no cover layer " + swap.cover);
    return;
  }
  // A refused swap is dropped, not queued: its `nextList` and `revealed` do not run.
  if (swapping_) {
    s.platform.log.print("stageSwap: a swap is already under way");
    return;
  }
  swapping_ = true;
  cover->toFront();
  tween({.obj = cover,
         .tag = swap.inTag,
         .time = swap.time,
         .alpha = 1,
         .onComplete = [this, swap, cover](const platform::ObjectPtr&) {
           // Done only once the cover is opaque, so that the old scene does not freeze in view.
           // Timers the new scene needs must therefore be started in `nextList` or later.
           if (swap.stopEverything) {
             s.plist.spinetrigger().dispose(*registry);
             cancelTimers();
           }
           // The cover heads the list of survivors, as it still has to hide the rebuilding and
           // then fade out.
           std::vector<platform::ObjectPtr> keep = {cover};
           for (const auto& key : swap.keep)
             if (auto kept = layer(key)) keep.push_back(kept);
           s.scTable.cleanGroup(pageGroup, keep);
           if (swap.nextList) swap.nextList();
           // Layers built by `nextList` may land above the cover, so it is raised again before the
           // reveal.
           cover->toFront();
           tween({.obj = cover,
                  .tag = swap.outTag,
                  .time = swap.time,
                  .alpha = 0,
                  .onComplete = [this, swap](const platform::ObjectPtr&) {
                    // Cleared before `revealed` runs, so that callback may start another swap.
                    swapping_ = false;
                    if (swap.revealed) swap.revealed();
                  }});
         }});
}

// Two sets of twinkles light the canopy: 50 small dapples within the top 300 units, and two large
// rays drawn from three images within the top 100. Only the dapples' alpha is adjustable; the rays
// keep 0.15.
void StoryPage::forestLight(const ForestLight& light) {
  const platform::Color yellow{1, 1, 0, 0.15};
  s.particles1.starTwinkle({.obj = "images/shared/dapple.png",
                            .w = 58,
                            .h = 16,
                            .count = 50,
                            .group = layer(light.dapple),
                            .Y1 = 0,
                            .Y2 = 300,
                            .fill = {1, 1, 0, light.dappleAlpha},
                            .time = 4});
  s.particles1.starTwinkle({.obj = std::vector<TwinkleImage>{{"images/shared/ray1.png", 511, 726},
                                                             {"images/shared/ray2.png", 567, 711},
                                                             {"images/shared/ray3.png", 850, 711}},
                            .count = 2,
                            .group = layer(light.rays),
                            .Y1 = 0,
                            .Y2 = 100,
                            .fill = yellow,
                            .time = 4,
                            .scale = "off"});
}

void StoryPage::nightStars(const std::string& layerKey) {
  s.particles1.starTwinkle(
      {.obj = "images/shared/star.png", .w = 45, .h = 45, .count = 80, .group = layer(layerKey)});
}

void StoryPage::nightCalls() {
  // Crickets and bird calls use separate channels, so a call does not take over the looping
  // crickets.
  s.audiolist.play({.name = "crickets", .channel = 3, .loop = true});
  every("pork", 5000, 0, [this](int) { s.audiolist.play({.name = "morepork", .channel = 4}); });
}

// Returns the frame listener's number, which the caller needs to stop the drift.
int StoryPage::cloudDrift(const CloudDrift& drift) {
  return onFrame([this, drift](double) {
    auto clouds = layer(drift.layer);
    if (!clouds) return;
    for (const auto& cloud : clouds->children()) {
      const double width = cloud->width();
      // Narrower clouds move faster: on a 2048-wide screen at rate 0.001, a cloud 1024 wide moves
      // 1.024 units left a frame and one 548 wide moves 1.5. A cloud as wide as the screen stands
      // still.
      cloud->x -= (screenWidth - width) * drift.rate;
      // With x at the cloud's centre, it has fully left the screen at minus half its width and
      // comes back just beyond the right edge: a 1024-wide cloud passes -512 and returns at 2560.
      if (cloud->x < -width / 2) cloud->x = screenWidth + width / 2;
    }
  });
}

platform::ObjectPtr StoryPage::captureScene(const platform::GroupPtr& into) {
  // Paired with the call after the capture that sets alpha back to 1; a return added between them
  // would skip the restore.
  adaptBM({.alpha = 0, .show = {"overLay"}});
  platform::ObjectPtr picture;
  if (s.platform.renderer) picture = s.platform.renderer->captureScreen();
  if (!picture) {
    // Without a renderer the picture is a blank of the screen's size.
    auto blank = std::make_shared<platform::Image>("", screenWidth, screenHeight);
    blank->pixels = std::make_shared<platform::PixelImage>();
    picture = blank;
  }
  adaptBM({.alpha = 1, .show = {"overLay"}});
  into->insert(picture);
  // The screen's centre is converted to the group's own coordinates, so the picture lines up with
  // the screen even if the group is shifted. `into` must not be null.
  platform::Point centre = into->contentToLocal({screenCenterX, screenCenterY});
  picture->x = centre.x;
  picture->y = centre.y;
  return picture;
}

}  // namespace book
