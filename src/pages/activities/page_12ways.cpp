#include "pages/activities/page_12ways.hpp"

#include "framework/hud_stages.hpp"
#include "framework/overlays.hpp"
#include "pages/activities/twelve_ways_slides.hpp"

// Sections: the stage lists "setup" and "home"; setup and part 1; the bird pair's "begin"; the
// link bar's "parents".
namespace book {

namespace {

constexpr int kTask = 4;
// The paper page begins here; the art takes the screen's left up to it.
constexpr double kPaperLeft = 720;
// The Home text's top-left corner, and what it leaves free on the right.
constexpr double kTextLeft = 800, kTextTop = 100, kTextRightMargin = 20;
constexpr double kLinksGap = 100;  // between the text's end and the link bar
const std::string kFont = "newzald";
const std::string kTextFile = "12ways";

// An image of the left side's art, as wide as the art; its height and centre line are ours.
StageRecord vantleArt(const char* name, const char* image, double y, double h) {
  return {.gen = "imageRect",
          .name = name,
          .x = kPaperLeft / 2,
          .y = y,
          .w = kPaperLeft,
          .h = h,
          .imgFile = std::string("vantle/") + image};
}

StageList setupList(const Device& d) {
  StageList list{
      {.group = "bg"},
      {.gen = "rect",
       .name = "bg",
       .x = d.screenCenterX,
       .y = d.screenCenterY,
       .w = d.screenWidth,
       .h = d.screenHeight},
      {.group = "back"},
      {.gen = "rect",
       .name = "back2_vt",
       .x = d.screenCenterX,
       .y = d.screenCenterY,
       .w = d.screenWidth,
       .h = d.screenHeight,
       .fill = {0.188, 0.659, 0.510}},
      // Clouds high in the sky, the gradient over the whole height, woods at the foot.
      vantleArt("cloud_low_vt", "cloud_low", 560, 360),
      vantleArt("cloud_hi_vt", "cloud_hi", 260, 360),
      vantleArt("grad_vt", "grad", d.screenCenterY, d.screenHeight),
      vantleArt("wood_lo_vt", "wood_lo", d.screenBottom - 250, 500),
      vantleArt("wood_hi_vt", "wood_hi", d.screenBottom - 450, 600),
      {.gen = "rect",
       .name = "page_vt",
       .x = (kPaperLeft + d.screenRight) / 2,
       .y = d.screenCenterY,
       .w = d.screenRight - kPaperLeft,
       .h = d.screenHeight,
       .fill = {0.890, 0.855, 0.780}},
  };
  // The vignette spans the design width with the quarters, so that the layer's stretch to the
  // screen's width takes both.
  StageList texture =
      textureRecords(d, "texture", [](const std::string& base) { return base + "_vt"; });
  texture.front().gAlpha = 0.5;
  texture.insert(texture.begin() + 1, {.gen = "imageRect",
                                       .name = "vinette_vt",
                                       .x = 1024,
                                       .y = d.screenCenterY,
                                       .w = 2048,
                                       .h = d.screenHeight,
                                       .imgFile = "shared/vinette"});
  append(list, texture);
  append(list, {
                   {.group = "zekoBtns"},
                   {.gen = "imageRect",
                    .name = "zeko_pair_vt",
                    .dispatch = std::string("begin"),
                    .x = 366.5,
                    .y = 820,
                    .w = 715,
                    .h = 469,
                    .anchor = {0.5, 0.65},
                    .imgFile = "vantle/zeko_pair"},
               });
  return list;
}

// The Home text and the link bar under it. The bar starts where the text does and is as wide;
// it is built at y 0 and placed under the text's end by part 1.
StageList homeList(const Device& d) {
  const double width = d.screenWidth - kTextLeft - kTextRightMargin;
  const double endWidth = 305 * d.scale, barHeight = 318 * d.scale, icon = 264 * d.scale;
  const double middle = barHeight / 2;
  const double iconInset = (barHeight - icon) / 2;
  StageRecord linkbox{.gen = "rect",
                      .name = "linkbox",
                      .x = kTextLeft + width / 2,
                      .y = middle,
                      .w = width - 2 * endWidth,
                      .h = barHeight,
                      .fill = {0.882, 0.659, 0.416}};
  auto end = [&](const char* name, double x, double xScale) -> StageRecord {
    return {.gen = "imageRect",
            .name = name,
            .x = x,
            .y = middle,
            .w = endWidth,
            .h = barHeight,
            .xScale = xScale,
            .imgFile = "12ways/box_end"};
  };
  return {
      {.group = "txtHome", .gAnchor = {0, 0}},
      {.gen = "text",
       .name = "text1",
       .x = kTextLeft,
       .y = kTextTop,
       .w = width,
       .anchor = {0, 0},
       .textMulti = true,
       .file = kTextFile,
       .font = kFont,
       .part = "Home"},
      {.group = "links", .gAnchor = {0, 0}},
      linkbox,
      end("box_end_l", kTextLeft + endWidth / 2, 1),
      end("box_end_r", kTextLeft + width - endWidth / 2, -1),
      {.gen = "imageRect",
       .name = "vticon",
       .x = kTextLeft + iconInset + icon / 2,
       .y = middle,
       .w = icon,
       .h = icon,
       .imgFile = "12ways/vticon"},
      // Between the icon and the right end piece, with the icon's inset on both sides.
      {.gen = "text",
       .name = "links",
       .x = kTextLeft + 2 * iconInset + icon,
       .y = middle,
       .w = width - endWidth - 3 * iconInset - icon,
       .anchor = {0, 0.5},
       .textMulti = true,
       .file = kTextFile,
       .font = kFont,
       .part = "Links"},
      // From the bar's left end; what runs past the screen's right edge is clipped.
      {.gen = "button",
       .name = "goVT",
       .dispatch = std::string("parents"),
       .x = kTextLeft,
       .y = middle,
       .w = d.screenWidth - 200,
       .h = barHeight,
       .anchor = {0, 0.5}},
      {.group = "home", .gAlpha = 0},
  };
}

}  // namespace

Page12ways::Page12ways(const EngineServices& services) : ActivityPage(services, kTask) {}

void Page12ways::build() {
  scrollView_.reset();
  stages["setup"] = setupList(s.device);
  stages["home"] = homeList(s.device);
  part = {[this] { home(); }};
  buildStage("setup");
}

void Page12ways::setup() {
  control.tran(TurnFlag::Black);
  sendBookmark({.dispatch = std::string("quit"), .tAlpha = 0});
  listenForQuit();
  listen("parents", [this](const platform::Event&) { parents(); });
  listen("begin", [this](const platform::Event&) { begin(); });
  part.front()();
}

// ---- Part 1 -------------------------------------------------------------------------------

void Page12ways::home() {
  buildStage("home");
  auto home = group.at("home");
  auto text = group.at("txtHome");
  auto links = group.at("links");
  home->insert(text);
  home->insert(links);
  links->y = text->y + text->height() + kLinksGap;

  scrollView_ = platform::ScrollView::create(s.platform.runtime, s.platform.touches,
                                             {.left = 0,
                                              .top = 20,
                                              .width = screenWidth,
                                              .height = 1500,
                                              .horizontalScrollDisabled = true,
                                              .isBounceEnabled = false,
                                              .bottomPadding = 130},
                                             pageGroup);
  scrollView_->name = "onBottom";
  scrollView_->content()->insert(home);
  // The pair stays tappable through the scroll view's empty left part.
  pageGroup->insert(group.at("zekoBtns"));

  tween({.obj = home, .tag = "home", .time = 1, .alpha = 1});
  tween({.obj = object("zeko_pair_vt"),
         .tag = "btn",
         .time = 1,
         .scale = 1.1,
         .ease = "inOutQuad",
         .loop = true,
         .reflect = true});
}

// ---- The bird pair and the link bar -------------------------------------------------------

void Page12ways::begin() {
  // The pulse stops where it is, on either leg, for the rest of the visit.
  s.animpresets.pause({.tag = "btn"});
  s.audiolist.play({.name = "btn_select", .volume = 0.5});
  OverlayParams params{.objList = twelveWaysSlides(s.device),
                       .autoFormat = false,
                       .function1 = guard([this](const std::string& slide) { countTask(slide); })};
  s.overlays.show(overlayPath("slide"), overlayRequest("slide", std::move(params)));
}

void Page12ways::parents() {
  enable(pageGroup, false);
  after("enable", 400, [this] { enable(pageGroup, true); });
  after("pages", 200, [this] {
    s.overlays.show(overlayPath("pgate"), overlayRequest("pgate", {.page = "vantle"}));
  });
}

}  // namespace book
