/*
 * Asks for three digits, shown as words, before it opens the road named by the "page" parameter.
 * create draws the digits and builds the words, the key pad and an empty entry group. code adds a
 * digit per key and, at the third, decide hands over to pass or fail. entered_, matches_ and
 * entry_ describe one attempt and are reset together by restart, which works until the third digit
 * is in. exit also drops a passed gate's pending step.
 */
#include "pages/menus/overlay_pgate.hpp"

#include <charconv>

#include "framework/fit_box.hpp"
#include "framework/hud_stages.hpp"
#include "framework/object_fields.hpp"
#include "framework/overlays.hpp"
#include "presets/sc_table.hpp"

namespace book {

namespace {

const std::array<std::string, 10> kDigitWords{"zero", "one", "two",   "three", "four",
                                              "five", "six", "seven", "eight", "nine"};
// The roads out of the gate.
const std::string kInformation = "vantle";
const std::string kStore = "ruvo";
const std::vector<std::string> kAndroidStores{"google", "amazon", "nook"};

// The card, in design units about the screen's centre.
constexpr double kCentreX = 1024, kCentreY = 768;
constexpr double kTargetY = 540;
constexpr double kEntryY = 700;
// Distance between the typed digits, which stand at x 824, 1024 and 1224.
constexpr double kSlotGap = 200;
constexpr double kKeyRowY = 960, kKeyRowGap = 170, kKeyGap = 180, kKeySize = 150;
constexpr double kDigitSize = 88;
// The card's and the banner's widths, and what the texts on them keep from their edges.
constexpr double kCardWidth = 1300, kBannerWidth = 1150, kBannerHeight = 150;
constexpr double kTextPadding = 50;
const std::string kGateFont = "playtime";

// The shade, the "gate" group and "tryTxt" start invisible. create raises the shade to 0.4, and
// fail brings in "tryTxt" after a wrong code.
StageList gateStage(const Device& device) {
  return {
      {.group = "bg"},
      fullScreenShade(device, "frame", 0),
      {.group = "gate", .gX = device.screenCenterX, .gAlpha = 0},
      {.gen = "imageRect",
       .name = "box",
       .x = kCentreX,
       .y = kCentreY,
       .w = kCardWidth,
       .h = 1100,
       .imgFile = "ui/box"},
      {.gen = "imageRect",
       .name = "instr",
       .x = kCentreX,
       .y = 380,
       .w = kBannerWidth,
       .h = kBannerHeight,
       .imgFile = "ui/instr"},
      {.gen = "imageRect",
       .name = "delete",
       .dispatch = "restart",
       .x = 1480,
       .y = kEntryY,
       .w = 140,
       .h = 100,
       .imgFile = "ui/delete"},
      {.gen = "imageRect",
       .name = "dashes",
       .x = kCentreX,
       .y = 770,
       .w = 600,
       .h = 20,
       .imgFile = "ui/dashes"},
      {.gen = "imageRect",
       .name = "exit",
       .dispatch = "hideOverlay",
       .x = 1600,
       .y = 300,
       .w = 120,
       .h = 120,
       .imgFile = "ui/exit"},
      {.gen = "text",
       .name = "instruct",
       .x = kCentreX,
       .y = 380,
       .fill = {1},
       .pageText = "gate",
       .textStart = 1,
       .textEnd = 1,
       .font = kGateFont,
       .fontSize = 70},
      {.gen = "text",
       .name = "tryTxt",
       .x = kCentreX,
       .y = 620,
       .alpha = 0,
       .fill = {0},
       .pageText = "gate",
       .textStart = 2,
       .textEnd = 3,
       .font = kGateFont,
       .fontSize = 90},
  };
}

}  // namespace

// The loop watches the size and does not count draws, since a repeated digit adds nothing: draws
// of 4, 4, 7, 0 give {4, 7, 0}.
GateDigits drawGateDigits(platform::Random& random) {
  std::vector<int> drawn;
  while (drawn.size() < 3) ScTable::addUnique(drawn, random.between(0, 9));
  return {drawn[0], drawn[1], drawn[2]};
}

// Digits {4, 0, 7} give "four,  zero,  seven  ". A digit outside 0 to 9 makes at() throw.
std::string gateTargetText(const GateDigits& digits) {
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i)
    text += kDigitWords.at(digits[i]) + (i + 1 < digits.size() ? ",  " : "  ");
  return text;
}

int gateKeyDigit(int key) {
  return key % 10;
}

OverlayPgate::OverlayPgate(const EngineServices& services)
    : OverlayScene(services, overlayPath("pgate")) {
  listen("code", [this](const platform::Event& event) { code(event); });
  listen("restart", [this](const platform::Event&) { restart(); });
  listen("hideOverlay", [this](const platform::Event&) { hideOverlay(); });
}

// The order matters: build makes the "gate" group that panel_ takes, and the words, keys and entry
// group are then made inside panel_. The words also need target_ to be drawn first.
void OverlayPgate::create(const OverlayParams& params) {
  page_ = params.page.value_or("");
  Registry& registry = build(gateStage(services.device));
  panel_ = group.at("gate");
  target_ = drawGateDigits(services.platform.runtime.random);
  makeTargetText();
  makeKeyPad();
  makeEntryGroup();

  // The prompt stays on its banner and the words and the failure message on the card, in
  // whatever face the gate's font falls back to.
  fitBox(*registry.at("instruct"), kBannerWidth - 2 * kTextPadding, kBannerHeight);
  fitBox(*registry.at("tryTxt"), kCardWidth - 2 * kTextPadding);
  registry.at("frame")->alpha = 0.4;
  scalePanel(panel_);
  panelEntry(panel_);
  after("inMenu", 300, [this] { services.audiolist.play({.name = "btn_appear"}); });

  // A missing page arrives here as "" and closes the gate too. The check stands last so that exit
  // finds panel_ already set.
  if (page_ != kInformation && page_ != kStore) {
    services.platform.log.print("parental gate: \"" + page_ +
                                "\" names no road out of the book; the gate closes");
    hideOverlay();
  }
}

// The words get a group of their own, so that fail can fade them with one tween.
void OverlayPgate::makeTargetText() {
  targetText_ = services.platform.display.newGroup(panel_);
  auto words = services.platform.display.newText(targetText_, {.text = gateTargetText(target_),
                                                               .x = kCentreX,
                                                               .y = kTargetY,
                                                               .font = kGateFont,
                                                               .fontSize = kDigitSize});
  fitBox(*words, kCardWidth - 2 * kTextPadding);
  for (const auto& line : targetText_->children()) line->fill = platform::Paint::solid({0, 0, 0});
}

// On the first call entry_ is null. On a restart the old group is removed, and the digits typed
// into it go with it.
void OverlayPgate::makeEntryGroup() {
  if (entry_) entry_->removeSelf();
  entry_ = services.platform.display.newGroup(panel_);
}

void OverlayPgate::makeKeyPad() {
  auto& display = services.platform.display;
  for (int key = 1; key <= 10; ++key) {
    // Two rows of five, centred on the middle column. Key 7 has row 1 and column 1, so it stands
    // at x 1024 - 180 = 844 and y 960 + 170 = 1130.
    int row = (key - 1) / 5, column = (key - 1) % 5;
    double x = kCentreX + (column - 2) * kKeyGap, y = kKeyRowY + row * kKeyRowGap;
    auto image = display.newImage(panel_, "images/ui/btn_num.png", kKeySize, kKeySize);
    image->x = x;
    image->y = y;
    // The name holds the key's number, not its digit: the key labelled 0 is named "10", and code
    // turns it back with gateKeyDigit.
    image->name = std::to_string(key);
    fields(*image).dispatch = Dispatch(std::string("code"));
    services.plist.enable(image, true);
    auto label = display.newText(panel_, {.text = std::to_string(gateKeyDigit(key)),
                                          .x = x,
                                          .y = y,
                                          .font = kGateFont,
                                          .fontSize = kDigitSize});
    label->fill = platform::Paint::solid({0, 0, 0});
  }
}

// Takes one key press: checks the key, shows its digit in the next slot and compares it with the
// target digit in the same place.
void OverlayPgate::code(const platform::Event& event) {
  // After the third digit further presses do nothing, so entered_ never outgrows target_ and the
  // index below stays in range.
  if (entered_.size() >= target_.size() || !event.target) return;
  int key = 0;
  const std::string& name = event.target->name;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), key);
  // The whole name must be a number from 1 to 10. A name such as "3a" parses as 3 but stops before
  // its end and is refused.
  if (error != std::errc() || end != name.data() + name.size() || key < 1 || key > 10) return;
  services.audiolist.play({.name = "btn_select"});
  int digit = gateKeyDigit(key);
  std::size_t slot = entered_.size();
  entered_.push_back(digit);
  // The slot becomes a double before 1 is taken off; an unsigned 0 - 1 would wrap to a huge
  // number. Slot 0 gives x 1024 - 200 = 824.
  auto text = services.platform.display.newText(
      entry_, {.text = std::to_string(digit),
               .x = kCentreX + (static_cast<double>(slot) - 1) * kSlotGap,
               .y = kEntryY,
               .font = kGateFont,
               .fontSize = kDigitSize});
  text->fill = platform::Paint::solid({0, 0, 0});
  // A wrong digit is only remembered here, so the user learns nothing until three are in. A later
  // right digit does not clear it.
  if (digit != target_[slot]) matches_ = false;
  if (entered_.size() == target_.size()) decide();
}

// Clears the attempt but keeps target_, so the same three words still have to be typed. Once the
// third digit is in, it does nothing.
void OverlayPgate::restart() {
  if (entered_.size() >= target_.size()) return;
  services.audiolist.play({.name = "btn_select"});
  entered_.clear();
  matches_ = true;
  makeEntryGroup();
}

void OverlayPgate::decide() {
  services.plist.enable(panel_, false);
  // The exit is switched on after the panel is switched off; the other way round it would go off
  // with the rest.
  services.plist.enable(services.plist.registry().at("exit"), true);
  if (matches_)
    pass();
  else
    fail();
}

// Records the time of the unlock, then waits under the timer name "go", which exit cancels: a gate
// closed during the wait opens nothing.
void OverlayPgate::pass() {
  services.gal.timeUnlock = services.platform.runtime.wallClockSeconds();
  after("go", 100, [this] {
    services.gal.fadeBlack = true;
    // The store road needs no black screen: the popup is asked for and the gate closes at once.
    // The other road shows its overlay when the fade to black completes.
    if (page_ == kStore) {
      services.platform.system->showStorePopup(services.platform.options.storeAppId,
                                               kAndroidStores);
      hideOverlay();
      return;
    }
    services.control.blackFade(
        {.time = 0.25, .alpha = 1, .onComplete = guard([this](const platform::ObjectPtr&) {
                                     // A gate closed while the screen went black leads nowhere: the
                                     // black lifts again.
                                     if (closing()) {
                                       services.gal.fadeBlack = false;
                                       services.control.blackFade({.time = 0.25, .alpha = 0});
                                       return;
                                     }
                                     services.overlays.show(overlayPath(page_),
                                                            {.isModal = true, .time = 0});
                                   })});
  });
}

// Clears away the words, the typed digits, the delete key and the dashes together. Only the
// dashes' fade carries a completion, so the failure message is brought in once, after the fade.
void OverlayPgate::fail() {
  auto fade = [this](const platform::ObjectPtr& object, const std::string& tag,
                     std::function<void(const platform::ObjectPtr&)> done = {}) {
    tween({.obj = object, .tag = tag, .time = 0.25, .alpha = 0, .onComplete = std::move(done)});
  };
  Registry& registry = services.plist.registry();
  fade(targetText_, "targ");
  fade(entry_, "nums");
  fade(registry.at("delete"), "del");
  fade(registry.at("dashes"), "dash", [this](const platform::ObjectPtr&) {
    tween({.obj = services.plist.registry().at("tryTxt"), .tag = "try", .time = 0.25, .alpha = 1});
  });
}

void OverlayPgate::exit(std::function<void()> done) {
  // Cancelled before the panel leaves, so that pass's delayed step cannot start a road from a
  // closing gate.
  services.gal.cancelTimer("go");
  panelExit(panel_, 0, std::move(done));
  after("outMenu", 300, [this] { services.audiolist.play({.name = "away"}); });
}

}  // namespace book
