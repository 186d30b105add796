/*
 * Shows two language buttons, each an icon above a label, and turns a tap into a new gal.lang.
 * create lays the stage and calls mark, which draws the current choice from gal.lang. select
 * stores the tapped code, marks again and starts the close. exit compares gal.lang with the value
 * kept at construction and changes to the current page again if they differ.
 */
#include "pages/menus/overlay_lang.hpp"

#include "framework/hud_stages.hpp"
#include "framework/overlays.hpp"

namespace book {

namespace {

constexpr double kIconY = 700, kLabelY = 960;
constexpr double kEnglishX = 744, kMaoriX = 1304;
constexpr double kIconSize = 360, kRingSize = 420;
constexpr double kDimmed = 0.2;

// code is at once the button's name and the value stored in gal.lang; icon and label are the names
// mark looks up in the registry.
struct LanguageParts {
  std::string code, icon, label;
};
const LanguageParts kEnglish{"eng", "icon_en2", "txt_en2"};
const LanguageParts kMaori{"reo", "icon_mi2", "txt_mi2"};

StageList langStage(const Device& device) {
  // One line serves as both start and end, so a label shows a single line of the "lang" text: 1
  // for English, 2 for Maori.
  auto label = [](const std::string& name, double x, int line) {
    return StageRecord{.gen = "text",
                       .name = name,
                       .x = x,
                       .y = kLabelY,
                       .fill = {0},
                       .pageText = "lang",
                       .textStart = line,
                       .textEnd = line,
                       .font = "Newzald-Bold",
                       .fontSize = 60};
  };
  auto image = [](const std::string& name, const std::string& file, double x, double y, double w,
                  double h) {
    return StageRecord{
        .gen = "imageRect", .name = name, .x = x, .y = y, .w = w, .h = h, .imgFile = file};
  };
  auto button = [](const std::string& code, double x) {
    return StageRecord{.gen = "button",
                       .name = code,
                       .dispatch = "select",
                       .x = x,
                       .y = kIconY,
                       .w = kIconSize,
                       .h = kIconSize};
  };
  // The image helper sets no dispatch, so the close event is added to the record afterwards.
  StageRecord returnButton = image("btn_rtn", "ui/btn_rtn", 1640, 250, 140, 140);
  returnButton.dispatch = "hideOverlay";
  return {
      {.group = "bg"},
      fullScreenShade(device, "bg_lang", 0.4),
      {.group = "frame", .gX = device.screenCenterX},
      image("bg_paper", "ui/bg_paper", 1024, 768, 1400, 1000),
      image("frame2", "ui/frame_lang", 1024, 768, 1300, 900),
      returnButton,
      label("txt_mi2", kMaoriX, 2),
      label("txt_en2", kEnglishX, 1),
      image("icon_mi2", "ui/icon_mi", kMaoriX, kIconY, kIconSize, kIconSize),
      image("icon_en2", "ui/icon_en", kEnglishX, kIconY, kIconSize, kIconSize),
      image("select2", "ui/select2", kEnglishX, kIconY, kRingSize, kRingSize),
      button("reo", kMaoriX),
      button("eng", kEnglishX),
  };
}

}  // namespace

OverlayLang::OverlayLang(const EngineServices& services)
    : OverlayScene(services, overlayPath("lang")), langAtOpening_(services.gal.lang) {
  listen("select", [this](const platform::Event& event) { select(event); });
  listen("hideOverlay", [this](const platform::Event&) { hideOverlay(); });
}

void OverlayLang::create(const OverlayParams&) {
  build(langStage(services.device));
  panel_ = group.at("frame");
  scalePanel(panel_);
  panelEntry(panel_);
  mark();
}

// A language other than "reo" counts as English. With "reo" the ring moves to x 1304, the English
// icon and label drop to 0.2, and the "reo" button stops taking taps.
void OverlayLang::mark() {
  Registry& registry = services.plist.registry();
  const bool english = services.gal.lang != kMaori.code;
  const LanguageParts& current = english ? kEnglish : kMaori;
  const LanguageParts& other = english ? kMaori : kEnglish;
  services.plist.enable(registry.at(current.code), false);
  auto icon = registry.at(current.icon);
  auto ring = registry.at("select2");
  ring->x = icon->x;
  ring->y = icon->y;
  icon->alpha = registry.at(current.label)->alpha = 1;
  registry.at(other.icon)->alpha = registry.at(other.label)->alpha = kDimmed;
}

// gal.lang must be set before mark, which reads it, and before hideOverlay, since exit compares
// it. A tap during the close is ignored.
void OverlayLang::select(const platform::Event& event) {
  if (closing() || !event.target) return;
  const std::string& code = event.target->name;
  if (code != kEnglish.code && code != kMaori.code) return;
  services.plist.enable(panel_, false);
  services.gal.lang = code;
  mark();
  hideOverlay();
}

void OverlayLang::exit(std::function<void()> done) {
  Gal& gal = services.gal;
  PageControl& control = services.control;
  // The completion holds a copy of the opening language and no pointer to the overlay, so it can
  // still compare after the overlay is gone.
  panelExit(panel_, 0.25, [&gal, &control, opening = langAtOpening_, done = std::move(done)] {
    // The reload follows the hide request, in the same completion.
    const bool changed = gal.lang != opening;
    done();
    if (changed) control.changePage(gal.pageCur);
  });
}

}  // namespace book
