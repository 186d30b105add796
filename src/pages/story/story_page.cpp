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

StoryPage::StoryPage(const EngineServices& services, int number) : s(services), number(number) {}

void StoryPage::create(const CreateArgs& args) {
  visit_.end();
  part.clear();
  stages.clear();
  group.clear();
  pageGroup = args.pageGroup;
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
  scale = d.screenWidth / 2048;
  textBaseline = screenBottom - 50;
  imgDir = "pg" + std::to_string(number) + "/";
  build();
}

void StoryPage::dispose() {
  leave();
  s.platform.runtime.events.removeOwner(this);
  visit_.end();
}

Registry& StoryPage::buildStage(const std::string& name) {
  registry = &s.plist.createObj({.list = stages.at(name), .group = group, .pageGroup = pageGroup});
  return *registry;
}

platform::GroupPtr StoryPage::layer(const std::string& key) const {
  auto it = group.find(key);
  return it == group.end() ? nullptr : it->second;
}

platform::ObjectPtr StoryPage::object(const std::string& name) const {
  auto it = registry->find(name);
  return it == registry->end() ? nullptr : it->second;
}

SkeletonObject* StoryPage::spine(const std::string& name) const {
  auto holder = object(name);
  return holder ? fields(*holder).spine.get() : nullptr;
}

void StoryPage::enable(const platform::ObjectPtr& target, bool flag) {
  if (target) s.plist.enable(target, flag);
}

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

void StoryPage::textIn(int m, const std::string& tag, double delay) {
  auto text = layer("text" + std::to_string(m));
  if (!text) return;
  text->toFront();
  if (!s.gal.isTextOn) return;
  s.animpresets.create({.obj = text, .tag = tag, .time = 1, .delay = delay, .alpha = 1});
}

void StoryPage::textSwap(int from, int to) {
  auto old = layer("text" + std::to_string(from));
  if (!s.gal.isTextOn || !old) return;
  s.animpresets.create(
      {.obj = old,
       .tag = "txtOut",
       .time = 1,
       .alpha = 0,
       .onComplete = visit_.guard([this, to](const platform::ObjectPtr&) { textIn(to); })});
}

void StoryPage::narrate(double delay, std::function<void()> complete) {
  VoOptions options{.delay = delay};
  if (complete) options.complete = visit_.guard(std::move(complete));
  s.control.voPlay(options);
}

void StoryPage::narrationGate(double delay, const platform::ObjectPtr& target) {
  narrate(delay, [this, target] { enable(target, true); });
}

void StoryPage::voiceOffWait(double delay, const platform::ObjectPtr& target, double waitMs,
                             const std::string& key) {
  narrate(delay, [this, target, waitMs, key] {
    after(key, s.gal.isVoOn ? 0 : waitMs, [this, target] { enable(target, true); });
  });
}

void StoryPage::tapResponse(const platform::ObjectPtr& target, TapResponse response) {
  if (!target) return;
  enable(target, false);
  s.audiolist.play({.name = response.sound, .volume = response.volume});
  if (response.ripple) {
    const auto& own = fields(*target);
    s.particles1.rings({.group = pageGroup, .x = own.tX.value_or(0), .y = own.tY.value_or(0)});
  }
  if (!response.then) return;
  if (response.delay > 0)
    after(response.key, response.delay, std::move(response.then));
  else
    response.then();
}

void StoryPage::after(const std::string& key, double ms, std::function<void()> action) {
  auto timer = s.platform.runtime.timers.schedule(
      ms, visit_.guard([action = std::move(action)](platform::TimerEvent&) { action(); }));
  s.gal.stashTimer(key, timer);
}

void StoryPage::listen(const std::string& event,
                       std::function<void(const platform::Event&)> handler) {
  s.platform.runtime.events.addListener(event, visit_.guard(std::move(handler)), this);
}

std::string StoryPage::idleAnimation(const std::optional<RecordValue>& tag, int n) {
  std::string loop = std::to_string(n);
  if (!tag) return "loop" + loop;
  if (std::holds_alternative<std::string>(tag->value))
    return std::get<std::string>(tag->value) + "loop" + loop;
  return "pose" + tag->text() + "_loop" + loop;
}

void StoryPage::idleLoop(int count, const std::string& prefix) {
  for (int n = 1; n <= count; ++n) {
    std::string name = prefix + std::to_string(n);
    auto holder = object(name);
    if (!holder || !fields(*holder).spine) continue;
    fields(*holder).spine->animation(
        {.seq = idleAnimation(fields(*holder).tag, 1),
         .onComplete = visit_.guard([this](const AnimationPayload& p) { idleStep(p); })});
  }
}

void StoryPage::idleStep(const AnimationPayload& payload) {
  auto holder = object(payload.name);
  if (!holder || !fields(*holder).spine) return;
  int n = s.platform.runtime.random.between(1, 2);
  fields(*holder).spine->animation(
      {.seq = idleAnimation(fields(*holder).tag, n),
       .onComplete = visit_.guard([this](const AnimationPayload& p) { idleStep(p); })});
}

void StoryPage::flyAway(const FlyAway& flight) {
  auto holder = object(flight.bird);
  SkeletonObject* bird = spine(flight.bird);
  if (!holder || !bird) return;
  // Only the take-off's first event (or end) starts the flight.
  auto started = std::make_shared<bool>(false);
  auto leave = visit_.guard([this, holder, flight, started](const AnimationPayload&) {
    SkeletonObject* flier = fields(*holder).spine.get();
    if (!flier || *started) return;
    *started = true;
    flier->animation({.seq = "fly", .loop = true});
    s.animpresets.create(
        {.obj = holder,
         .time = flight.time,
         .x = flight.x,
         .y = flight.y,
         .onComplete = visit_.guard([this, flight](const platform::ObjectPtr& gone) {
           s.plist.spinetrigger().dispose(gone);
           if (!flight.remove) return;
           gone->removeSelf();
           s.plist.clearEntry(flight.bird);
         })});
  });
  AnimationRequest takeOff{.seq = flight.takeOff};
  if (flight.atEvent)
    takeOff.onEvent = leave;
  else
    takeOff.onComplete = leave;
  bird->animation(takeOff);
}

void StoryPage::stageSwap(const StageSwap& swap) {
  auto cover = layer(swap.cover);
  if (!cover) return;
  cover->toFront();
  s.animpresets.create({.obj = cover,
                        .time = swap.time,
                        .alpha = 1,
                        .onComplete = visit_.guard([this, swap, cover](const platform::ObjectPtr&) {
                          if (swap.stopEverything) {
                            s.plist.spinetrigger().dispose(*registry);
                            s.gal.cancelAllTimers();
                          }
                          std::vector<platform::ObjectPtr> keep = {cover};
                          for (const auto& key : swap.keep)
                            if (auto kept = layer(key)) keep.push_back(kept);
                          s.scTable.cleanGroup(pageGroup, keep);
                          if (swap.nextList) swap.nextList();
                          cover->toFront();
                          s.animpresets.create({.obj = cover, .time = swap.time, .alpha = 0});
                        })});
}

void StoryPage::sendBookmark(const BookmarkParams& params) {
  s.platform.runtime.events.dispatch({.name = "bookMark", .payload = params});
}

void StoryPage::adaptBM(const HudRequest& request) {
  s.control.adaptBM(request);
}

platform::ObjectPtr StoryPage::captureScene(const platform::GroupPtr& into) {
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
  platform::Point centre = into->contentToLocal({screenCenterX, screenCenterY});
  picture->x = centre.x;
  picture->y = centre.y;
  return picture;
}

}  // namespace book
