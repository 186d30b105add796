/*
 * Runs the heads-up display over a page: a ribbon that bounces when tapped, and a side panel with
 * a menu for the cover or for the book's pages. create builds the layers and listens for named
 * events, whose handlers move the panel through Closed, Opening, Open and Closing. Opening pauses
 * the book; closing either resumes it or changes the page once the slide has ended. Touch is
 * switched off on items while their action runs, and a held touch focus is released when it ends.
 * Settings such as voice, text, sound and language live in the shared gal state.
 */
#include "framework/bm.hpp"

#include <algorithm>
#include <array>

#include "framework/fit_box.hpp"
#include "framework/object_fields.hpp"
#include "platform/audio/audio.hpp"
#include "platform/scene/scene_manager.hpp"

namespace book {

namespace {

const std::array<std::string, 3> kLabels{"more", "back", "cover"};
const platform::Color kCoverPanelTint{0.62, 0.46, 0.32, 1};
// What a menu label keeps from the sides of the panel.
constexpr double kLabelPadding = 16;

// False for an absent id and for one that does not hold a string, so callers need not test for
// either.
bool isWord(const std::optional<PageId>& id, const char* word) {
  if (!id) return false;
  const auto* text = std::get_if<std::string>(&*id);
  return text && *text == word;
}

platform::Color ribbonColor(const std::optional<std::vector<double>>& color) {
  if (!color) return {1, 1, 1, 0.2};
  return platform::colorFromComponents(*color);
}

}  // namespace

// The HUD's timers and tweens are its own: a page's cancel leaves them running.
Bm::Bm(EngineServices services) : s_(services), visit_(s_, this) {}

platform::ObjectPtr Bm::object(const std::string& name) const {
  return visit_.object(name);
}

platform::GroupPtr Bm::hudGroup(const std::string& key) const {
  return visit_.layer(key);
}

// A HUD holds one of the two menus, depending on whether it was built on the cover, so the cover's
// is looked for first and the book's is the fallback.
platform::GroupPtr Bm::menu() const {
  if (auto cover = hudGroup("_navCover")) return cover;
  return hudGroup("_navBook");
}

// Tears down the previous HUD first, so it can be called again for each page. The order matters:
// arrange needs the setup stage's layers, and the menu can go into _navOptions only after its own
// stage is built.
void Bm::create(const BookmarkRequest& request) {
  dispose();
  current_ = request;
  const BookmarkParams& params = request.params;
  const Device& device = s_.device;
  sceneGroup_ = request.sceneGroup;
  pageGroup_ = request.pageGroup;
  ribbonEvent_ = params.dispatch;
  panel_ = Panel::Closed;
  pageGrid_ = leaving_ = holdRibbon_ = false;
  visit_.group.clear();
  visit_.root = sceneGroup_;
  geometry_ = hudGeometry(device);

  visit_.buildStage(hudSetupList(device, geometry_), "setup");
  arrange();
  const bool home = isWord(s_.gal.pageCur, "cover");
  visit_.buildStage(home ? hudCoverList(geometry_) : hudBookList(geometry_),
                    home ? "cover" : "book");
  if (home) object("_navBck")->fill = platform::Paint::solid(kCoverPanelTint);
  auto options = menu();
  options->alpha = 1;
  hudGroup("_navOptions")->insert(options);
  // Comes after the menu is in its final parent, because the fitting measures positions in content
  // coordinates.
  fitMenuLabels();

  if (params.tAlpha) hudGroup("_texture")->alpha = *params.tAlpha;
  if (params.showBM) hudGroup("_bm")->alpha = *params.showBM;
  if (params.showVol) hudGroup("_volNav")->alpha = *params.showVol;
  if (params.showFrame) hudGroup("_frame")->alpha = *params.showFrame;

  auto ribbon = hudGroup("_bm");
  ribbon->isVisible = true;
  object("_bmclr")->fill = platform::Paint::solid(ribbonColor(params.color));
  if (params.hem)
    object("_bmhem")->fill = platform::Paint::solid(platform::colorFromComponents(*params.hem));
  // The ribbon starts 100 above the screen's top and drops in. The tag lets bmInit cancel the drop
  // if the ribbon is tapped early.
  ribbon->y = device.screenTop - 100;
  visit_.tween(
      {.obj = ribbon, .tag = "bmIn", .time = 1, .y = device.screenTop, .ease = "outElastic"});

  // The dimming screen takes touches only while the panel is open; open and close switch it.
  setTouch("_touchScreen", false);
  object("_volOn")->isVisible = s_.gal.audioOn;
  object("_volOff")->isVisible = !s_.gal.audioOn;

  visit_.listen("bmInit", this, &Bm::bmInit);
  visit_.listen("navInit", this, &Bm::navInit);
  visit_.listen("pageDispatch", this, &Bm::pageDispatch);
  visit_.listen("pages", this, &Bm::pages);
  visit_.listen("volToggle", this, &Bm::volToggle);
  visit_.listen("rtnCover", this, &Bm::rtnCover);
  visit_.listen("lang_tap", this, &Bm::lang_tap);
}

// The frame, texture, black screen and the clipped panel go into the layer that slides with
// the page; the panel waits in its clip beyond the right edge; the dimming screen and the
// ribbon stand on top.
void Bm::arrange() {
  auto overLay = hudGroup("_overLay");
  auto nav = hudGroup("_nav");
  nav->insert(hudGroup("_navOptions"));
  overLay->insert(object("_blackScreen"));
  overLay->insert(hudGroup("_frame"));
  overLay->insert(hudGroup("_texture"));
  // The clip stands half a panel beyond the right edge, so sliding _overLay left by navWidth
  // brings it fully in. With a width of 300 its centre goes from 150 outside the edge to 150
  // inside.
  auto clip = s_.platform.display.newContainer(overLay, geometry_.navWidth, s_.device.screenHeight);
  clip->name = "_navClip";
  // The clip was added after the frame and would cover it, so the frame is raised again.
  hudGroup("_frame")->toFront();
  clip->x = s_.device.screenRight + geometry_.navWidth / 2;
  clip->y = s_.device.screenCenterY;
  clip->insert(nav);
  // Starts one width to the left inside the clip, which hides it. open moves it back to 0 while
  // the layer moves left by the same amount.
  nav->x = -geometry_.navWidth;
  nav->y = 0;
  hudGroup("_touchScreen")->toFront();
  hudGroup("_bm")->toFront();
}

// Each label keeps to the panel's strip, as wide on either side of its centre, and to its
// row, whatever its language's words and the face the font falls back to. The menu is anchored
// at its right edge, which a narrower label moves: the menu is put back where it stood.
void Bm::fitMenuLabels() {
  auto options = menu();
  auto icon = object(hudGroup("_navCover") ? "discover" : "_pages");
  if (!options || !icon) return;
  const double before = icon->contentBounds().centerX();
  const platform::Bounds strip = object("_navBck")->contentBounds();
  // The centre's distance to the nearer side, less the padding, counts on both sides. For a strip
  // from 0 to 300 and a centre at 130 that is 2 * (130 - 16) = 228.
  const double room = 2 * (std::min(before - strip.xMin, strip.xMax - before) - kLabelPadding);
  for (const auto& name : menuLabelNames())
    if (auto text = object(name))
      fitBox(*text, std::min(geometry_.labelWidth, room), geometry_.labelHeight);
  // Undoes the shift the fitting caused: if the icon's centre went from 130 to 136, the menu moves
  // 6 to the left.
  options->x -= icon->contentBounds().centerX() - before;
}

void Bm::dispose() {
  current_.reset();
  releaseFocus();
  visit_.endVisit();
}

// The object's event field tells whether it is listening, so repeated calls neither add nor remove
// a listener twice. A missing object is ignored, which lets callers name items that only one of
// the two menus has.
void Bm::setTouch(const std::string& name, bool on) {
  auto target = object(name);
  if (!target) return;
  const bool listening = fields(*target).event == true;
  if (on && !listening) s_.plist.addEvent(target);
  if (!on && listening) s_.plist.removeEvent(target);
}

void Bm::takeFocus(const platform::ObjectPtr& target) {
  s_.platform.touches.setFocus(target);
  focused_ = target;
}

// Gives the focus up only if it is still on the object taken here, so a focus set elsewhere since
// then stays. The object is held weakly and may be gone already.
void Bm::releaseFocus() {
  auto held = focused_.lock();
  if (held && s_.platform.touches.focus() == held) s_.platform.touches.setFocus(nullptr);
  focused_.reset();
}

void Bm::play(const std::string& sound) {
  s_.audiolist.play({.name = sound});
}

void Bm::feedback(const platform::ObjectPtr& item) {
  if (!item) return;
  play("btn_select");
  item->xScale = item->yScale = 0.8;
  visit_.tween({.obj = item, .time = 0.25, .scale = 1, .ease = "outElastic"});
}

// The callback runs when the ribbon is back at rest, half a second later. bmInit relies on this to
// hold its action until the bounce ends.
void Bm::bounce(std::function<void()> then) {
  auto ribbon = hudGroup("_bm");
  ribbon->y = s_.device.screenTop + 15;
  visit_.tween({.obj = ribbon,
                .tag = "bmSelect",
                .time = 0.5,
                .y = s_.device.screenTop,
                .ease = "outElastic",
                .onComplete = [then = std::move(then)](const platform::ObjectPtr&) { then(); }});
}

// Touch on the ribbon goes off at once, so a second tap cannot start another bounce. It comes back
// when the panel has finished opening or closing, or through adaptBM.
void Bm::bmInit(const platform::Event&) {
  takeFocus(object("_bmBtn"));
  setTouch("_bmBtn", false);
  play("btn_bm");
  // A drop-in still running would fight the bounce; the bounce ends at rest.
  s_.animpresets.cancel({.tag = "bmIn"});
  // With an event set, the ribbon only sends that event; the panel stays as it is and the book is
  // not paused. The focus is released first, so the handler starts with touches free.
  if (ribbonEvent_) {
    bounce([this, event = *ribbonEvent_] {
      releaseFocus();
      s_.platform.runtime.events.dispatch({.name = event});
    });
  } else {
    // The book is paused at the tap, before the bounce, and resumed at the end of closingSlide if
    // no page change follows.
    if (!s_.gal.isPaused) {
      s_.gal.isPaused = true;
      s_.gal.pauseAll();
    }
    if (panel_ == Panel::Closed) {
      hudGroup("_touchScreen")->toFront();
      hudGroup("_bm")->toFront();
    }
    // The bounce ends in the move the tap asked for; a dimming tap may have closed the
    // panel meanwhile, and then the ribbon's close is spent.
    bounce([this, opens = panel_ == Panel::Closed] {
      releaseFocus();
      if (opens)
        open();
      else
        close(std::nullopt);
    });
  }
  s_.plist.enable(menu(), true);
}

// The layer goes left by the width while _nav goes right by the same amount, with equal time and
// easing. The two cancel out, so the panel appears to stand still while the page slides off it.
void Bm::open() {
  if (panel_ != Panel::Closed) return;
  panel_ = Panel::Opening;
  if (hudGroup("_navBook")) {
    // pages switches this button off when tapped, so each opening has to switch it on again.
    setTouch("_pages", true);
    paint("_read", s_.gal.isVoOn);
    paint("_text", s_.gal.isTextOn);
  }
  const double width = geometry_.navWidth;
  visit_.tween({.obj = object("_touchScreen"), .tag = "openTouch", .time = 0.25, .alpha = 0.5});
  visit_.tween(
      {.obj = pageGroup_, .tag = "openPageGroup", .time = 0.25, .x = -width, .ease = "outExpo"});
  visit_.tween({.obj = hudGroup("_overLay"),
                .tag = "openOverlay",
                .time = 0.25,
                .x = -width,
                .ease = "outExpo"});
  visit_.tween({.obj = hudGroup("_nav"),
                .tag = "openNav",
                .time = 0.25,
                .x = 0,
                .ease = "outExpo",
                .onComplete = [this](const platform::ObjectPtr&) {
                  // Only now can the panel be closed: close and navInit do nothing in any state
                  // but Open. The ribbon stays off while holdRibbon_ is set.
                  panel_ = Panel::Open;
                  setTouch("_bmBtn", !holdRibbon_);
                  setTouch("_touchScreen", true);
                }});
}

void Bm::navInit(const platform::Event& event) {
  std::optional<PageId> target;
  // A page sent in the payload wins over the tapped object's name. A tap on the dimming screen
  // thus gives the target "_touchScreen", which the closing code treats as no page.
  const auto* sent = std::any_cast<NavInitParams>(&event.payload);
  if (sent && sent->page)
    target = sent->page;
  else if (event.target)
    target = PageId(event.target->name);
  // Tested before the focus is taken, because it is the closing slide that releases it; a tap in
  // another state would leave the focus held.
  if (panel_ != Panel::Open) return;
  if (event.target) takeFocus(event.target);
  close(target);
}

void Bm::close(std::optional<PageId> target) {
  if (panel_ != Panel::Open) return;
  panel_ = Panel::Closing;
  setTouch("_touchScreen", false);
  setTouch("_bmBtn", false);
  // The page grid asked for but not yet shown never comes.
  s_.gal.cancelTimer("pages");
  // Without the page grid the slide starts at once. With it, the overlay gets its 250 ms to hide
  // first.
  if (!pageGrid_) {
    closingSlide(target);
    return;
  }
  pageGrid_ = false;
  s_.overlays.hide(250);
  // The black screen clears only if the reader stays on this page. Before a page change it is left
  // dimmed.
  if (!target || isWord(target, "_touchScreen")) {
    s_.animpresets.cancel({.tag = "_blackScreen"});
    visit_.tween({.obj = object("_blackScreen"), .time = 0.2, .alpha = 0});
  }
  visit_.after("goto", 250, [this, target] { closingSlide(target); });
}

void Bm::closingSlide(std::optional<PageId> target) {
  const double width = geometry_.navWidth;
  visit_.tween({.obj = object("_touchScreen"), .tag = "closeTouch", .time = 0.25, .alpha = 0});
  visit_.tween(
      {.obj = pageGroup_, .tag = "closePageGroup", .time = 0.25, .x = 0, .ease = "outExpo"});
  visit_.tween({.obj = hudGroup("_overLay"),
                .tag = "closeOverlay",
                .time = 0.25,
                .x = 0,
                .ease = "outExpo"});
  visit_.tween({.obj = hudGroup("_nav"),
                .tag = "closeNav",
                .time = 0.25,
                .x = -width,
                .ease = "outExpo",
                .onComplete = [this, target](const platform::ObjectPtr&) {
                  // The state and the focus are settled before the page changes, since the change
                  // can replace this HUD. A page change leaves isPaused set; only a plain close
                  // resumes the book.
                  setTouch("_bmBtn", !holdRibbon_);
                  panel_ = Panel::Closed;
                  releaseFocus();
                  if (target && !isWord(target, "_touchScreen")) {
                    s_.control.changePage(*target);
                  } else if (s_.gal.isPaused) {
                    s_.gal.isPaused = false;
                    s_.gal.resumeAll();
                  }
                }});
}

// pageGrid_ is set at the tap, though the grid shows 200 ms later. A close within that time takes
// the grid's road and cancels the timer.
void Bm::pages(const platform::Event&) {
  if (panel_ != Panel::Open) return;
  setTouch("_pages", false);
  feedback(object("_pages"));
  if (pageGrid_) return;
  pageGrid_ = true;
  visit_.after("pages", 200, [this] {
    s_.overlays.show(overlayPath("pages"),
                     overlayRequest("pages", {.navWidth = geometry_.navWidth}));
  });
  visit_.tween({.obj = object("_blackScreen"), .time = 1, .alpha = 0.5});
}

// The tint is set after the image because the new paint replaces the old colour too. For "_text"
// switched on, the image is images/ui/text_on.png.
void Bm::paint(const std::string& item, bool on) {
  auto square = object(item);
  if (!square) return;
  const std::string base = item == "_text" ? "text" : "read";
  square->fill = platform::Paint::image("images/ui/" + base + (on ? "_on" : "_off") + ".png");
  square->fill.color = platform::colorFromComponents(bookMenuTint());
}

// Once a road to the cover has started, taps are dropped, so a second one cannot start another.
void Bm::pageDispatch(const platform::Event& event) {
  if (!event.target || leaving_) return;
  const std::string& name = event.target->name;
  if (name == "_text")
    textSwitch();
  else if (name == "_read")
    readSwitch();
  else if (name == "_frontCover" || name == "_discover")
    leaveForCover(name == "_frontCover");
}

// Finds the current part's text group among the page's direct children. Null when there is no
// part, no page group, or no group of that name.
platform::GroupPtr Bm::textLayer() const {
  if (!s_.gal.part || !pageGroup_) return nullptr;
  const std::string name = "gp.text" + pageIdText(*s_.gal.part);
  for (const auto& child : pageGroup_->children())
    if (child->name == name) return std::dynamic_pointer_cast<platform::Group>(child);
  return nullptr;
}

void Bm::textSwitch() {
  feedback(object("_text"));
  setTouch("_text", false);
  s_.gal.isTextOn = !s_.gal.isTextOn;
  const bool on = s_.gal.isTextOn;
  paint("_text", on);
  // The button rests for 500 ms, as long as the text layer's slide, so a quick second tap cannot
  // turn the slide round midway.
  visit_.after("on", 500, [this] { setTouch("_text", true); });
  // The setting and the button have changed by now, so on a page without a text layer the switch
  // still takes effect.
  auto layer = textLayer();
  if (!layer) return;
  const Device& device = s_.device;
  // The anchor is set before each tween because the target y counts from it: the layer is placed
  // by its bottom when it comes in and by its top when it goes out.
  if (on) {
    layer->toFront();
    layer->y = 1700;
    s_.anchorgroups.create(layer, 0.5, 1);
    visit_.tween(
        {.obj = layer, .time = 0.5, .y = device.screenBottom - 50, .alpha = 1, .ease = "outBack"});
  } else {
    s_.anchorgroups.create(layer, 0.5, 0);
    visit_.tween(
        {.obj = layer, .time = 0.5, .y = device.screenHeight, .alpha = 1, .ease = "inBack"});
  }
}

void Bm::readSwitch() {
  feedback(object("_read"));
  setTouch("_read", false);
  // Changed before the audio calls, because voStop may run a pending completion at once, and a
  // narration started from there must see the new setting.
  s_.gal.isVoOn = !s_.gal.isVoOn;
  const bool on = s_.gal.isVoOn;
  paint("_read", on);
  if (on)
    s_.audiolist.voReplay();
  else
    s_.audiolist.voStop();
  visit_.after(on ? "on" : "off", 500, [this] { setTouch("_read", true); });
}

// The panel stays open and the book paused until the page goes; nothing of the HUD answers
// meanwhile, so no close can slide the leaving page.
void Bm::leaveForCover(bool cover) {
  leaving_ = true;
  const std::string item = cover ? "_frontCover" : "_discover";
  feedback(object(item));
  setTouch(item, false);
  s_.control.tran(TurnFlag::Black);
  s_.plist.enable(menu(), false);
  setTouch("_bmBtn", false);
  setTouch("_touchScreen", false);
  s_.gal.cover = cover;
  // Without an argument this makes the sounds kept for all scenes local, so the next reset of the
  // page's sounds frees them.
  s_.audiolist.globlDispose();
  s_.overlays.hide(250);
  visit_.after("goto", 250, [this] { s_.control.changePage(PageId(std::string("cover"))); });
}

// An item named "vantle" only loses its touch. "discover" closes the panel and then sends
// togglePg; the others open an overlay and close the panel a second later.
void Bm::rtnCover(const platform::Event& event) {
  if (!event.target) return;
  auto item = event.target;
  const std::string name = item->name;
  setTouch(name, false);
  if (name == "vantle") return;
  feedback(item);
  // One item per opening: a second one within the wait would start a second road.
  s_.plist.enable(menu(), false);
  visit_.after("close", 250, [this, name, item] {
    if (name == "discover") {
      // The ribbon stays off through the face flip, so the panel cannot open over it.
      holdRibbon_ = true;
      setTouch("_bmBtn", false);
      close(std::nullopt);
      visit_.after("off", 500, [this] { setTouch("_bmBtn", false); });
      // The closing slide takes 250 ms, so after 500 the panel is shut before the page flips.
      visit_.after("close", 500, [this, item] {
        s_.platform.runtime.events.dispatch({.name = "togglePg", .target = item});
      });
      return;
    }
    s_.platform.runtime.events.dispatch({.name = "overlays", .target = item});
    s_.plist.enable(sceneGroup_, true);
    visit_.after("closeIt", 1000, [this] { close(std::nullopt); });
  });
}

void Bm::volToggle(const platform::Event&) {
  takeFocus(object("_volBtn"));
  visit_.after("vol", 300, [this] { releaseFocus(); });
  auto on = object("_volOn"), off = object("_volOff");
  // The visible icon is the state that is switched. Only the master volume changes, so the
  // channels keep their own levels for when sound returns.
  const bool turningOff = on->isVisible;
  s_.gal.audioOn = !turningOff;
  s_.platform.audio->setMasterVolume(turningOff ? 0 : 1);
  on->isVisible = !turningOff;
  off->isVisible = turningOff;
}

void Bm::lang_tap(const platform::Event& event) {
  if (!event.target) return;
  play("btn_select");
  s_.plist.enable(pageGroup_, false);
  const auto& tag = fields(*event.target).tag;
  // The tag "en" gives "eng"; another tag, or none, gives "reo".
  s_.gal.lang = tag && tag->text() == "en" ? "eng" : "reo";
  languageIndicator();
  // Showing the cover again rebuilds it in the new language. The short wait lets this tap's
  // handler finish before its page goes.
  visit_.after("refresh", 1, [this] { s_.control.changePage(PageId(std::string("cover"))); });
}

// Does nothing while no HUD is up. Names come without their underscore, so "bm" means the group
// _bm; an unknown one is logged and skipped. Alpha defaults to 0, so a request without it hides
// the groups it names.
void Bm::adaptBM(const HudRequest& request) {
  if (!current_) return;
  const double alpha = request.alpha.value_or(0);
  const double time = request.time.value_or(1);
  if (request.dispatch) ribbonEvent_ = request.dispatch;
  // Applied after dispatch, so a request with both leaves the ribbon without an event, and a tap
  // moves the panel again.
  if (request.nilDispatch) ribbonEvent_.reset();
  if (request.enable) {
    // The page takes the ribbon back: a hold for the face flip is over.
    holdRibbon_ = false;
    setTouch("_bmBtn", *request.enable);
  }
  auto named = [this](const std::string& name) {
    auto layer = hudGroup("_" + name);
    if (!layer) s_.platform.log.print("adaptBM: the HUD has no group _" + name);
    return layer;
  };
  for (const auto& name : request.show)
    if (auto layer = named(name)) layer->alpha = alpha;
  for (const auto& name : request.fade)
    if (auto layer = named(name)) visit_.tween({.obj = layer, .time = time, .alpha = alpha});
  if (request.label) labelChange(*request.label);
  if (isWord(s_.gal.pageCur, "cover")) {
    languageIndicator();
    visit_.tween({.obj = hudGroup("lang"), .time = 1, .alpha = 1});
  }
}

// Every label fades out; the later of two quick requests cancels the earlier one's tweens, so
// one label shows at the end.
void Bm::labelChange(const std::string& label) {
  // Checked before anything fades, so an unknown label leaves the present one showing.
  if (std::find(kLabels.begin(), kLabels.end(), label) == kLabels.end()) {
    s_.platform.log.print("adaptBM: no ribbon label " + label);
    return;
  }
  for (const auto& name : kLabels) {
    s_.animpresets.cancel({.tag = "_" + name});
    visit_.tween({.obj = object("_" + name), .time = 0.5, .alpha = 0});
  }
  s_.gal.cancelTimer("label");
  // Waits out the 500 ms fade of the old label. The objects are looked up when the wait ends, as
  // they may no longer be there.
  visit_.after("label", 500, [this, label] {
    auto shown = object("_" + label);
    auto ribbon = hudGroup("_bm");
    if (!shown || !ribbon) return;
    // Scales the label to the ribbon's width: a ribbon 60 wide at scale 1 and a label 120 wide
    // give 0.5. A label without width is left alone, which avoids dividing by zero.
    if (shown->width() > 0)
      shown->xScale = shown->yScale = ribbon->width() * ribbon->xScale / shown->width();
    visit_.tween({.obj = shown, .time = 0.5, .alpha = 1});
  });
}

// For "eng", en_on and mi_off show while en_off and mi_on are hidden, and btn_en stops taking
// touches because its language is already in use.
void Bm::languageIndicator() {
  const bool english = s_.gal.lang == "eng";
  const std::string current = english ? "en" : "mi", other = english ? "mi" : "en";
  auto setAlpha = [this](const std::string& name, double alpha) {
    if (auto target = object(name)) target->alpha = alpha;
  };
  setAlpha(current + "_on", 1);
  setAlpha(current + "_off", 0);
  setAlpha(other + "_on", 0);
  setAlpha(other + "_off", 1);
  setTouch("btn_" + current, false);
}

}  // namespace book
