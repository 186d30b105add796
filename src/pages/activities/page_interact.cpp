/*
 * Shows a bird that the reader turns by dragging sideways, inside a sky box that turns with it,
 * plus a keyboard of twelve sound keys and a button that toggles the overlay "voice". build() lays
 * out the stage, the 36 stacked frames and the sky; setup() starts the sounds, the listeners and
 * the intro, whose end opens the page to dragging. From then on drag() turns movement into single
 * steps that change picture and yaw together. A pressed control is held until its animation ends,
 * and leave() gives back a focus still held and drops the page's objects.
 */
#include "pages/activities/page_interact.hpp"

#include "framework/object_fields.hpp"
#include "framework/overlays.hpp"

// Sections: the frame and key tables; the stage list "startUp"; the build and the frames;
// the intro; the drag and the steps; the keys, the tab and more; the end of the visit.
namespace book {

namespace {

// In milliseconds, because the tint goes straight to the runtime's tweens; the two intro moves
// that run beside it pass the same span to tween() divided by 1000.
constexpr double kSilhouetteToColour = PageInteract::kIntroMs;
constexpr double kKeyboardPeak = 1300;  // the top of the keyboard at the height of its rise
constexpr double kMoreShown = 1240, kMoreHidden = 1550;
constexpr double kKeyAlpha = 0.6;
constexpr double kCaptionHoldMs = 1000;
// fill() gives this picture to the frames that are not shown, so that just one frame at a time
// refers to a picture of the turn.
const std::string kPlaceholder = "images/ui/btnback@2.png";

// The keyboard's parts, in design units about the screen's centre line.
constexpr double kFrameWidth = 1440, kFrameHeight = 330;
// A pitch of 116 leaves 12 units between keys. Twelve keys span 11 * 116 + 104 = 1380, which
// leaves 30 units at either end of the 1440 wide frame; a thirteenth key would not fit.
constexpr double kKeyWidth = 104, kKeyHeight = 260, kKeyPitch = 116;
constexpr double kTabWidth = 260, kTabIcon = 120;

}  // namespace

// The bird's 36 pictures turn it once round. Rows 1, 5, 12, 27 and 36 are the pictures'
// own; 14 is the lowest (562) and 28 the tallest (602) and leftmost (424.5). The rest follow
// the turn between them: widest side-on at 5 (851), narrowest head-on at 27 (603).
const std::array<PageInteract::FrameRow, PageInteract::kFrames>& PageInteract::frameTable() {
  // The columns are width, height and centre x; makeFrames() scales them to the screen. Row n
  // belongs to picture n, so the order of the rows is the order of the turn.
  static const std::array<FrameRow, kFrames> table{{
      {797, 584, 468.5},                                                         // 1
      {818, 585, 477},   {836, 585, 486}, {846, 585, 492},   {851, 585, 495.5},  // 5
      {845, 583, 493},   {831, 580, 487}, {812, 577, 478},   {792, 574, 465},   {771, 572, 453},
      {750, 570, 442},   {730, 568, 434},  // 12
      {712, 565, 430},   {695, 562, 432},  // 14
      {680, 563, 437},   {668, 566, 443}, {657, 569, 449},   {648, 573, 455},   {640, 577, 461},
      {633, 581, 466},   {626, 585, 471}, {620, 589, 475},   {615, 592, 478},   {611, 595, 480.5},
      {607, 597, 482},   {605, 599, 483}, {603, 600, 483.5},  // 27
      {610, 602, 424.5},                                      // 28
      {626, 600, 431},   {643, 598, 438}, {660, 595, 446},   {676, 592, 454},   {692, 589, 462},
      {706, 586, 468},   {716, 584, 473}, {724, 582, 478},  // 36
  }};
  return table;
}

// Each row gives the key's object and picture name, the sound it plays and the caption it shows,
// from left to right. Sound and caption are numbered apart: "key7" plays "male7" but reads "Male
// Call 4".
const std::vector<PageInteract::KeyRow>& PageInteract::keys() {
  static const std::vector<KeyRow> rows{
      {"key1", "female1", "Female Call 1"},
      {"key2", "male1", "Male Call 1"},
      {"key3", "male2", "Male Call 2"},
      {"key4", "male3", "Male Call 3"},
      {"key5", "chatter3", "Chatter 1"},
      {"key6", "flute1", "Flute-like Call"},
      {"key7", "male7", "Male Call 4"},
      {"key8", "female4", "Female Call 2"},
      {"key9", "cry4", "Cry"},
      {"key10", "flute8", "Alert 1"},
      {"key11", "alert1", "Alert 2"},
      {"key12", "cry3", "Chatter 2"},
  };
  return rows;
}

PageInteract::PageInteract(const EngineServices& services) : ActivityPage(services, 1) {}

// The order of the list matters: a group's entry comes first and the records that belong in it
// follow without naming it again.
StageList PageInteract::startUp() const {
  const double cx = screenCenterX;
  auto image = [](std::string name, std::string file, double x, double y, double w, double h) {
    return StageRecord{.gen = "imageRect",
                       .name = std::move(name),
                       .x = x,
                       .y = y,
                       .w = w,
                       .h = h,
                       .imgFile = std::move(file)};
  };
  // The hints at each edge: an arrow, and the edge's glow over it.
  auto hint = [&](const std::string& side, double edge, double inward) {
    // `inward` is 1 at the left edge and -1 at the right, so one formula places both sides: the
    // arrow's centre lies at screenLeft + 140 * scale or at screenRight - 140 * scale.
    StageRecord arrow = image("swiper" + side, "ui/swiper", edge + inward * 140 * scale,
                              screenCenterY, 160 * scale, 320 * scale);
    arrow.alpha = 0.5;
    arrow.fill = {1.0};
    // The arrow is mirrored at the left edge and the glow at the right one, so the two tests are
    // opposite on purpose.
    if (inward > 0) arrow.xScale = -1;
    // At 200 wide and centred 100 from the edge, the glow reaches exactly to the edge of the
    // screen.
    StageRecord glow = image("swipedge" + side, "ui/swipedge", edge + inward * 100 * scale,
                             screenCenterY, 200 * scale, screenHeight);
    glow.alpha = 0.2;
    if (inward < 0) glow.xScale = -1;
    return std::pair{arrow, glow};
  };
  const auto [leftArrow, leftGlow] = hint("L", screenLeft, 1);
  const auto [rightArrow, rightGlow] = hint("R", screenRight, -1);

  StageRecord moreButton =
      image("more", "ui/more", screenRight - 150 * scale, kMoreHidden, 196 * scale, 196 * scale);
  moreButton.dispatch = std::string("more");

  StageList list{
      {.group = "swipe"},
      {.gen = "rect",
       .name = "swipeLayer",
       .x = cx,
       .y = screenCenterY,
       .w = screenWidth,
       .h = screenHeight,
       .alpha = 0},
      {.group = "zekoSeq", .gAlpha = 0},
      {.group = "more", .gAlpha = 0},
      moreButton,
      {.group = "rotate", .gAlpha = 0},
      leftArrow,
      leftGlow,
      rightArrow,
      rightGlow,
      {.group = "keyboard",
       .gAnchor = {0.5, 0},
       .gX = cx,
       .gY = screenHeight - kTabRow,
       .gAlpha = 0},
      {.gen = "button",
       .name = "tab",
       .tag = "closed",
       .dispatch = std::string("setKey"),
       .x = cx,
       .y = kTabRow / 2,
       .w = kTabWidth,
       .h = kTabRow},
      image("tabImg", "ui/sfx_icon", cx, kTabRow / 2, kTabIcon, kTabIcon),
      image("keyframe", "zekoturn/keyframe", cx, kTabRow + kFrameHeight / 2, kFrameWidth,
            kFrameHeight),
  };
  // The last entry is still the keyboard's frame here. A record added after it in the list above
  // would take this alpha in its place.
  list.back().alpha = kKeyAlpha;
  // Centres the row on the screen: with twelve keys the first centre is cx - 116 * 11 / 2 = cx -
  // 638 and the last is cx + 638.
  const double first = cx - kKeyPitch * (static_cast<double>(keys().size()) - 1) / 2;
  for (std::size_t i = 0; i < keys().size(); ++i) {
    const KeyRow& key = keys()[i];
    StageRecord record = image(key.name, "zekoturn/" + key.name, first + kKeyPitch * i,
                               kTabRow + kFrameHeight / 2, kKeyWidth, kKeyHeight);
    // The key carries its own data: playKey() reads the caption back from the id and the sound
    // from the tag, so it needs no lookup in keys().
    record.id = key.caption;
    record.tag = key.sound;
    record.dispatch = std::string("playKey");
    record.alpha = kKeyAlpha;
    list.push_back(record);
  }
  list.push_back({.group = "text"});
  return list;
}

// --- The build and the frames.

void PageInteract::build() {
  // The state of the last visit is put back first, so that a new build starts at picture 1 with no
  // turn, no lock and the hints still to come.
  current_ = 1;
  yaw_ = 0;
  lastX_.reset();
  locked_ = false;
  hintsGone_ = false;
  held_.clear();
  caption_.reset();

  // These three calls depend on each other: makeFrames() draws into the group "zekoSeq" that the
  // stage creates, and fill() indexes the frames.
  buildStage(startUp());
  makeFrames();
  fill(1, picture(1));

  auto sky = s.platform.display.newGroup(pageGroup);
  sky->name = "skybox";
  group["skybox"] = sky;
  skybox_ =
      std::make_unique<Skybox>(s.platform, SkyboxOptions{.parent = sky,
                                                         .images = {.path = "images/zekoturn/",
                                                                    .file = "forest",
                                                                    .extension = "jpg",
                                                                    .width = 512,
                                                                    .height = 512}});
  // The sky's group is made after the stage and would otherwise cover it.
  sky->toBack();

  showBM = false;
  auto seq = layer("zekoSeq");
  seq->alpha = 1;
  s.anchorgroups.create(seq, 0.5, 1);
  // The bird starts at 0.9 and the sky at 1.1; setup() brings both to 1 in the same time, so the
  // bird seems to come nearer while the sky draws back.
  seq->xScale = seq->yScale = 0.9;
  skybox_->object()->xScale = skybox_->object()->yScale = 1.1;
  // Black turns the first picture into a silhouette. It has to follow fill(), which replaces the
  // frame's whole paint and would lose the colour.
  frames_.front()->fill.color = {0, 0, 0, 1};
  sendBookmark({.dispatch = "quit", .tAlpha = 0});
  // makeFrames() has raised the bird above the stage, so the keyboard is raised over it again, and
  // the text last so that a caption lies over the keys.
  layer("keyboard")->toFront();
  layer("text")->toFront();
  keyboardHeight_ = layer("keyboard")->height();
}

void PageInteract::makeFrames() {
  frames_.clear();
  auto seq = layer("zekoSeq");
  // The table is measured for a screen 1024 wide. At a width of 2048, k is 2 and row 1 becomes
  // 1594 by 1168, centred at x 937.
  const double k = 2 * screenWidth / 2048;
  const double bottom = screenHeight + 2 * s.device.slideX;
  for (int n = 1; n <= kFrames; ++n) {
    const FrameRow& row = frameTable()[n - 1];
    auto frame = s.platform.display.newRect(seq, row.x * k, bottom, row.w * k, row.h * k);
    frame->name = "zeko_" + std::to_string(n);
    // The pictures differ in height; anchored by their lower edge, they stand on one line and the
    // bird does not bob as it turns.
    frame->anchorY = 1;
    frame->isVisible = false;
    frames_.push_back(frame);
  }
  seq->toFront();
}

std::string PageInteract::picture(int n) {
  return "images/zekoturn/zekoturn_" + std::to_string(n) + ".png";
}

// `n` counts from 1 and must lie within 1 to kFrames. The loop clears the whole stack, so the
// caller need not say which frame was showing.
void PageInteract::fill(int n, const std::string& file) {
  for (const auto& frame : frames_) {
    frame->isVisible = false;
    frame->fill = platform::Paint::image(kPlaceholder);
  }
  const auto& shown = frames_[static_cast<std::size_t>(n - 1)];
  shown->fill = platform::Paint::image(file);
  shown->isVisible = true;
}

// --- The intro.

void PageInteract::setup() {
  s.audiolist.create({.list = "p_interact"});
  s.audiolist.play({.name = "forest", .volume = 0.5, .loop = true});
  s.audiolist.play({.name = "harp"});
  // These names must match the `dispatch` values that startUp() gives to the keys, the tab and the
  // button.
  listen("playKey", this, &PageInteract::playKey);
  listen("setKey", this, &PageInteract::setKey);
  listen("more", this, &PageInteract::more);
  listenForQuit();
  onTouch(object("swipeLayer"), [this](platform::TouchEvent& touch) { return drag(touch); });

  tween({.obj = skybox_->object(),
         .tag = "boxIn",
         .time = kIntroMs / 1000,
         .scale = 1,
         .ease = "inOutQuad"});
  // Of the intro's tweens, this one alone leads on to introEnd().
  tween({.obj = layer("zekoSeq"),
         .tag = "zekoIn",
         .time = kIntroMs / 1000,
         .scale = 1,
         .ease = "inOutQuad",
         .onComplete = [this](const platform::ObjectPtr&) { introEnd(); }});
  // The silhouette gains its colours; stashed, so that it dies with the page.
  s.gal.stashTransition(
      "tint", s.platform.runtime.tweens.to(frames_.front(), {.to = {{platform::Prop::FillR, 1},
                                                                    {platform::Prop::FillG, 1},
                                                                    {platform::Prop::FillB, 1}},
                                                             .time = kSilhouetteToColour}));
}

void PageInteract::introEnd() {
  // The layer is drawn with alpha 0, so it is made to take touches by this flag, which is set once
  // the intro is over.
  object("swipeLayer")->isHitTestable = true;
  keyboardIntro();
  auto hints = layer("rotate");
  hints->toFront();
  // The tag "prompt" is the one hideHints() cancels when the reader drags before the hints have
  // fully appeared.
  tween({.obj = hints, .tag = "prompt", .time = 1, .alpha = 1, .ease = "inOutQuad"});
}

void PageInteract::keyboardIntro() {
  auto keyboard = layer("keyboard");
  // The resting place is noted before the keyboard is shifted; read afterwards, it would lie 100
  // units too low and the bounce would end there.
  keyboardRest_ = keyboard->y;
  keyboard->y = keyboardRest_ + 100;
  keyboard->alpha = 1;
  moveKeyboard({.time = 0.25,
                .y = kKeyboardPeak,
                .ease = "outQuad",
                .onComplete = [this](const platform::ObjectPtr&) {
                  moveKeyboard({.time = 1, .y = keyboardRest_, .ease = "outBounce"});
                }});
  after("inKeys", 300, [this] { s.audiolist.play({.name = "btn_appear2"}); });
}

// --- The drag and the steps.

bool PageInteract::drag(platform::TouchEvent& touch) {
  hideHints();
  countTask("_drag");
  // A phase that comes without its touch's "began" only gives the last x.
  if (touch.phase != platform::TouchPhase::Began && lastX_) {
    // Only the direction counts, not the distance: from 500 to 480 is one step left, as is 500 to
    // 300, and an unchanged x gives no step.
    if (touch.x < *lastX_)
      step(Turn::Left);
    else if (touch.x > *lastX_)
      step(Turn::Right);
  }
  lastX_ = touch.x;
  // The x is forgotten at the end of a touch, so that a later touch without a "began" is not
  // compared with the place where this one stopped.
  if (touch.phase == platform::TouchPhase::Ended || touch.phase == platform::TouchPhase::Cancelled)
    lastX_.reset();
  return true;
}

void PageInteract::hideHints() {
  if (hintsGone_) return;
  hintsGone_ = true;
  // The fade-in may still be running, and two tweens would then pull the same alpha in opposite
  // directions.
  s.gal.cancelTransition("prompt");
  tween({.obj = layer("rotate"), .tag = "hintsOut", .time = 0.5, .alpha = 0, .ease = "inOutQuad"});
}

void PageInteract::step(Turn turn) {
  // A step asked for during the lock is dropped, not queued, so a fast drag turns the bird at most
  // once per kLockMs.
  if (locked_) return;
  frames_[static_cast<std::size_t>(current_ - 1)]->isVisible = false;
  int next = 0;
  if (turn == Turn::Left) {
    yaw_ += kYawStep;
    // The pictures form a ring: a step left from 36 shows 1, and a step right from 1 shows 36. The
    // yaw just keeps adding up.
    next = current_ == kFrames ? 1 : current_ + 1;
  } else {
    yaw_ -= kYawStep;
    next = current_ == 1 ? kFrames : current_ - 1;
  }
  skybox_->update(yaw_, 0);
  fill(next, picture(next));
  current_ = next;
  locked_ = true;
  after("lock", kLockMs, [this] { locked_ = false; });
}

// --- The keys, the tab and more.

void PageInteract::hold(const platform::ObjectPtr& control) {
  // Each hold() needs a release(), which the callers hang on the end of their animation. `held_`
  // keeps weak references, so it does not keep a control alive.
  s.platform.touches.setFocus(control);
  s.plist.enable(control, false);
  held_.push_back(control);
}

void PageInteract::release(const platform::ObjectPtr& control) {
  s.plist.enable(control, true);
  // Another control may have taken the focus meanwhile: if key2 is pressed while key1 still fades,
  // the release of key1 must leave key2 its focus.
  if (s.platform.touches.focus() == control) s.platform.touches.setFocus(nullptr);
  std::erase_if(held_, [&](const auto& held) {
    auto locked = held.lock();
    return !locked || locked == control;
  });
}

void PageInteract::playKey(const platform::Event& event) {
  auto key = event.target;
  if (!key) return;
  hold(key);
  const ObjectFields& own = fields(*key);
  caption(own.id ? own.id->text() : "");
  if (own.tag) s.audiolist.play({.name = own.tag->text()});
  key->alpha = 1;
  // The key stays disabled until this fade is done, so the same key sounds at most once per half
  // second.
  tween({.obj = key,
         .time = 0.5,
         .alpha = kKeyAlpha,
         .onComplete = [this](const platform::ObjectPtr& done) { release(done); }});
}

// One text object serves the whole visit: the first press creates it and later ones change its
// words.
void PageInteract::caption(const std::string& text) {
  if (!caption_) {
    caption_ = s.platform.display.newText(layer("text"), {.text = text,
                                                          .x = screenCenterX,
                                                          .y = screenHeight - 200,
                                                          .font = "malonia",
                                                          .fontSize = screenSmall ? 180.0 : 88.0});
    caption_->fill = platform::Paint::solid({1, 1, 1, 1});
  } else {
    s.gal.cancelTransition("textOut");
    // A cancelled fade leaves the alpha wherever it had got to, so it is set back to full.
    caption_->alpha = 1;
    caption_->setText(text);
  }
  // The fade of an earlier press must not cut this caption short.
  s.gal.cancelTimer("out");
  after("out", kCaptionHoldMs,
        [this] { tween({.obj = caption_, .tag = "textOut", .time = 1, .alpha = 0}); });
}

void PageInteract::moveKeyboard(TweenRequest request) {
  // Keyboard moves share one tag, so a new move replaces the one under way and the two never
  // compete for y.
  s.gal.cancelTransition("keyboard");
  request.obj = layer("keyboard");
  request.tag = "keyboard";
  tween(std::move(request));
}

void PageInteract::moveMore(TweenRequest request) {
  s.gal.cancelTransition("moreSlide");
  request.obj = layer("more");
  request.tag = "moreSlide";
  tween(std::move(request));
}

void PageInteract::setKey(const platform::Event& event) {
  auto tab = event.target;
  if (!tab) return;
  s.audiolist.play({.name = "btn_select", .volume = 0.5});
  hold(tab);
  // The tween runs on the keyboard's group, so its callback receives that group; the tab to
  // release is therefore looked up by name.
  auto released = [this](const platform::ObjectPtr&) { release(object("tab")); };
  ObjectFields& own = fields(*tab);
  // The tab's own tag is the record of whether the keyboard is open; it starts as "closed" in
  // startUp() and flips at the press, before the move has ended.
  if (own.tag && own.tag->text() == "closed") {
    own.tag = "open";
    moveKeyboard({.time = 0.5, .y = keyboardOpenY(), .ease = "outElastic", .onComplete = released});
    layer("more")->y = kMoreHidden;
    moveMore({.time = 2, .delay = 0.5, .y = kMoreShown, .alpha = 1, .ease = "outElastic"});
  } else {
    own.tag = "closed";
    moveKeyboard({.time = 0.25, .y = keyboardClosedY(), .ease = "inExpo", .onComplete = released});
    moveMore({.time = 0.8, .y = kMoreHidden, .alpha = 0, .ease = "inBack"});
  }
  countTask("_keyboard");
}

void PageInteract::more(const platform::Event& event) {
  auto button = event.target;
  if (!button) return;
  hold(button);
  s.audiolist.play({.name = "btn_select", .volume = 0.5});
  button->xScale = button->yScale = 0.7;
  tween({.obj = button,
         .tag = "morePress",
         .time = 0.5,
         .scale = 1,
         .ease = "outElastic",
         .onComplete = [this](const platform::ObjectPtr& done) { release(done); }});
  const std::string path = overlayPath("voice");
  // The flag makes the button a toggle; unset counts as closed.
  if (!s.gal.olVoice.value_or(false)) {
    s.gal.olVoice = true;
    // The overlay's height leaves out the keyboard's height, measured in build(), and 30 units
    // more.
    s.overlays.show(path, overlayRequest("voice", {.w = screenWidth - 600 * scale,
                                                   .h = screenHeight - keyboardHeight_ - 30,
                                                   .x = screenCenterX,
                                                   .y = 20}));
  } else {
    s.gal.olVoice = false;
    // A different overlay may be up by now; the path test keeps this press from hiding it.
    if (OverlayScene* shown = s.overlays.shown(); shown && shown->path() == path)
      shown->hideOverlay();
  }
  countTask("_voice");
}

// --- The end of the visit.

void PageInteract::leave() {
  s.gal.olVoice = false;
  // Leaving in the middle of a press would otherwise leave the focus on a control of this page.
  // This must run before the list is cleared; controls already gone are skipped.
  for (const auto& held : held_)
    if (auto control = held.lock(); control && s.platform.touches.focus() == control)
      s.platform.touches.setFocus(nullptr);
  held_.clear();
  caption_.reset();
  skybox_.reset();
  frames_.clear();
}

}  // namespace book
