#include "pages/activities/page_fguide.hpp"

#include <algorithm>

#include "framework/object_fields.hpp"
#include "framework/overlay_request.hpp"
#include "framework/overlays.hpp"

namespace book {

const std::array<FguideEntry, 7> kFguideEntries = {{
    {"zeko", 949, 1158},
    {"descrip", 948, 1112},
    {"habitat", 951, 1158},
    {"huhu", 954, 819},
    {"nesting", 951, 1099},
    {"predators", 951, 757},
    {"stuffed", 954, 1004},
}};

namespace {

constexpr int kTask = 2;
constexpr double kFirstX = 420;    // entry 1's x on the timeline
constexpr double kPointerY = 620;  // odd entries' pointers; even ones at kPointerY + 400
constexpr double kBarY = 830;      // the bar's centre line
constexpr double kPictureScale = 0.48;
constexpr double kMargin = 200;   // around the full-size picture and the panel
constexpr double kClickMs = 250;  // taps wait this long after a drag ends
const char* const kDir = "fguide/";

// The backdrop, the ground and the frames are not painted by the book's art: their colours
// are this page's own. The frames fill the screen behind a zoomed picture and its panel.
const Components kSky{0.80, 0.88, 0.84};
const Components kGround{0.33, 0.42, 0.24};
const Components kFrameFill{0.09, 0.22, 0.14};
const Components kPointerFill{0.30, 0.22, 0.14};

std::string numbered(const std::string& prefix, int i) {
  return prefix + std::to_string(i);
}

FillKey fill(const Components& color) {
  FillKey key;
  key.value = color;
  return key;
}

}  // namespace

PageFguide::PageFguide(const EngineServices& services) : ActivityPage(services, kTask) {}

// ---- The list -----------------------------------------------------------------------------

StageList PageFguide::startupList() const {
  const double w = screenWidth, h = screenHeight;
  const double labelSize = screenSmall ? 60 : 40;
  auto image = [&](const std::string& name, const std::string& file, double x, double y,
                   double width, double height) {
    return StageRecord{.gen = "imageRect",
                       .name = name,
                       .x = x,
                       .y = y,
                       .w = width,
                       .h = height,
                       .imgFile = kDir + file};
  };
  auto leftAnchored = [](StageRecord record) {
    record.anchor = {0, 0.5};
    return record;
  };
  auto inLayer = [](StageRecord record, const std::string& layer) {
    record.group = layer;
    return record;
  };

  StageList list;
  // The backdrop fills the screen and the ground its lower part; their size and place are
  // this page's own, as the Part names the rects only.
  StageRecord sky{.gen = "rect",
                  .name = "backdrop",
                  .group = "bg",
                  .x = screenCenterX,
                  .y = screenCenterY,
                  .w = w,
                  .h = h};
  sky.fill = fill(kSky);
  StageRecord ground{
      .gen = "rect", .name = "ground", .x = screenCenterX, .y = h - 200, .w = w, .h = 400};
  ground.fill = fill(kGround);
  list.push_back(sky);
  list.push_back(ground);

  // Two screen-wide copies of each tree row, side by side; their height (the screen's) is this
  // page's own.
  for (const auto& [layer, file] :
       {std::pair{"treeBack", "trees_bck"}, {"treeFore", "trees_frnt"}}) {
    const std::string name = file;
    list.push_back(inLayer(leftAnchored(image(name + "L", file, 0, screenCenterY, w, h)), layer));
    list.push_back(leftAnchored(image(name + "R", file, w - 5, screenCenterY, w, h)));
  }

  // The foreground pieces; `setup` lays them out side by side. Their size is this page's own.
  for (int n = 1; n <= 4; ++n) {
    StageRecord piece = image(numbered("fore", n), numbered("fore", n), 0, h - 225, 1400, 450);
    if (n == 1) piece.group = "foreStuff";
    list.push_back(piece);
  }

  // The vignette and the paper texture in four quarters, at half strength. How the quarters
  // lie is this page's own: one to each quarter of the screen, mirrored towards its corner.
  StageRecord vignette{.gen = "imageRect",
                       .name = "vinette",
                       .group = "texture",
                       .x = screenCenterX,
                       .y = screenCenterY,
                       .w = w,
                       .h = h,
                       .imgFile = "shared/vinette",
                       .gAlpha = 0.5};
  list.push_back(vignette);
  const struct {
    const char* name;
    double x, y, sx, sy;
  } quarters[] = {{"texture_tl", 0.25, 0.25, 1, 1},
                  {"texture_tr", 0.75, 0.25, -1, 1},
                  {"texture_bl", 0.25, 0.75, 1, -1},
                  {"texture_br", 0.75, 0.75, -1, -1}};
  for (const auto& q : quarters)
    list.push_back({.gen = "imageRect",
                    .name = q.name,
                    .group = "texture",
                    .x = w * q.x,
                    .y = h * q.y,
                    .w = q.sx * w / 2,
                    .h = q.sy * h / 2,
                    .imgFile = "shared/texture1",
                    .gAlpha = 0.5});

  // The bar and the entries' titles.
  list.push_back(
      inLayer(leftAnchored(image("scollbarMid", "scollbar", 0, kBarY, w, 216)), "scroll"));
  for (int i = 1; i <= 7; ++i)
    list.push_back({.gen = "text",
                    .name = numbered("point_txt", i),
                    .x = screenCenterX,
                    .y = kBarY,
                    .alpha = 0,
                    .pageText = "fguide",
                    .textStart = i,
                    .textEnd = i,
                    .font = "newzald",
                    .fontSize = labelSize});

  // The arrow at the bar's right end and the page's title on the bar; the arrow's size is
  // this page's own.
  StageRecord arrow = image("arrow", "arrow", w - 100, kBarY, 120, 120);
  arrow.group = "ui";
  arrow.gAlpha = 0;
  list.push_back(arrow);
  list.push_back({.gen = "text",
                  .name = "fieldguide_txt",
                  .group = "ui",
                  .x = screenCenterX,
                  .y = kBarY,
                  .pageText = "fguide",
                  .textStart = 8,
                  .textEnd = 8,
                  .font = "newzald",
                  .fontSize = 80,
                  .gAlpha = 0});

  // The pictures at full size; `setup` scales them onto the timeline.
  for (int i = 1; i <= 7; ++i) {
    const FguideEntry& entry = kFguideEntries[static_cast<std::size_t>(i - 1)];
    StageRecord picture =
        image(numbered("img", i), entry.image, screenCenterX, screenCenterY, entry.w, entry.h);
    picture.alpha = 0;
    picture.group = "zekoImgs";
    picture.gAlpha = 0;
    list.push_back(picture);
  }

  StageRecord curtain{.gen = "rect",
                      .name = "cover",
                      .group = "curtain",
                      .x = screenCenterX,
                      .y = screenCenterY,
                      .w = w,
                      .h = h};
  curtain.fill = fill({0, 0, 0});
  list.push_back(curtain);
  return list;
}

// ---- Build and setup ----------------------------------------------------------------------

void PageFguide::build() {
  step_ = screenWidth / 2 - kFirstX;
  mayTap_ = true;
  openEntry_ = 0;
  entry_ = Entry::None;
  lastPointerX_.reset();
  framePose_ = picturePose_ = {};
  stages["startup"] = startupList();
  buildStage("startup");
  timeline_ = platform::ScrollView::create(
      s.platform.runtime, s.platform.touches,
      {.width = screenWidth,
       .height = screenHeight,
       .verticalScrollDisabled = true,
       .friction = 0.8,
       .isBounceEnabled = false,
       .listener = guard([this](const platform::ScrollEvent& event) { onScroll(event); })},
      pageGroup);
  timeline_->name = "timeline";
}

void PageFguide::setup() {
  s.audiolist.create({.list = "p_fguide"});
  s.audiolist.play({.name = "forest", .volume = 0.3, .loop = true, .fadeIn = 1000.0});
  sendBookmark({.dispatch = "quit", .tAlpha = 0, .showFrame = 0});
  listenForQuit();
  listen("initSlider", this, &PageFguide::initSlider);
  listen("rtnOrig", this, &PageFguide::rtnOrig);
  onFrame([this](double) { parallax(); });
  buildTimeline();
}

void PageFguide::leave() {
  timeline_.reset();
}

// The pointers and frames, then each entry on its side of the bar; the bar, the foreground
// and the curtain last.
void PageFguide::buildTimeline() {
  StageList entries{{.group = "entries"}};
  for (int i = 1; i <= 7; ++i) {
    const FguideEntry& entry = kFguideEntries[static_cast<std::size_t>(i - 1)];
    StageRecord pointer{.gen = "rect", .name = numbered("pointer", i), .w = 16, .h = 238};
    pointer.fill = fill(kPointerFill);
    StageRecord frame{.gen = "rect",
                      .name = numbered("frame", i),
                      .id = i,
                      .dispatch = std::string("initSlider"),
                      .w = entry.w / 2,
                      .h = entry.h / 2,
                      .alpha = 0};
    frame.fill = fill(kFrameFill);
    entries.push_back(pointer);
    entries.push_back(frame);
  }
  buildStage(entries);
  for (int i = 1; i <= 7; ++i) placeEntry(i);
  removeLayer("entries");
  // Content as wide as the clamp needs and a step more: the clamp, not the view, bounds it.
  auto end = std::make_shared<platform::Rect>(screenWidth + 7 * step_, 1);
  end->name = "timelineEnd";
  end->anchorX = 0;
  end->isVisible = false;
  timeline_->content()->insert(end);
  tween({.obj = layer("ui"), .time = 1, .alpha = 1});

  // The bar moves by its own x in the frame handler: its layer stops anchoring its children,
  // so that the bar's x is a screen x.
  auto bar = object("scollbarMid");
  auto barLayer = layer("scroll");
  barLayer->anchorChildren = false;
  barLayer->x = barLayer->y = 0;
  s.anchorgroups.create(bar, 0, 0.5);
  bar->xScale = (840 + 7 * step_) / screenWidth;
  bar->x = 0;

  timeline_->toFront();
  layOutForeground();
  layer("curtain")->toFront();
  tween({.obj = object("cover"), .time = 0.5, .alpha = 0});
}

void PageFguide::placeEntry(int i) {
  const FguideEntry& entry = kFguideEntries[static_cast<std::size_t>(i - 1)];
  const bool above = i % 2 == 1;
  const double x = kFirstX + (i - 1) * step_;
  const auto& content = timeline_->content();
  auto pointer = object(numbered("pointer", i));
  auto frame = object(numbered("frame", i));
  auto picture = object(numbered("img", i));
  auto label = object(numbered("point_txt", i));

  content->insert(pointer);
  pointer->x = x;
  pointer->y = above ? kPointerY : kPointerY + 400;

  // Above the bar the label hangs from its top right corner and the frame stands on its bottom
  // left corner; below it the label stands on its bottom right corner and the frame hangs
  // from its top left corner, 2.7 pointer half-heights below the odd pointers' centre.
  const double frameTop = kPointerY + 2.7 * 119;
  const double fw = entry.w / 2, fh = entry.h / 2;
  frame->x = x + 25 + fw / 2;
  frame->y = above ? 714 - fh / 2 : frameTop + fh / 2;
  picture->xScale = picture->yScale = kPictureScale;
  picture->x = frame->x;
  picture->y = frame->y;
  content->insert(frame);
  content->insert(picture);
  content->insert(label);
  s.anchorgroups.create(label, 1, above ? 0 : 1);
  label->x = x - 25;
  label->y = above ? 501 : 1139;

  for (const auto& shown : {label, frame, picture})
    tween({.obj = shown, .tag = shown->name + "In", .time = 1, .alpha = 1});
}

// Each piece's left edge at the right edge of the pieces before it; the layer then stands
// with its left edge at the screen's.
void PageFguide::layOutForeground() {
  double width = 0;
  for (int n = 1; n <= 4; ++n) {
    auto piece = object(numbered("fore", n));
    s.anchorgroups.create(piece, 0, 0.5);
    piece->x = width;
    width += piece->width();
  }
  auto fore = layer("foreStuff");
  s.anchorgroups.create(fore, 0, 0.5);
  fore->x = 0;
}

// ---- Browsing -----------------------------------------------------------------------------

// Clamps the content, written back only when the clamp moves it, so that a glide inside the
// bounds runs on; inside the bounds the layers follow the first pointer at 10, 20 and 40 %.
void PageFguide::parallax() {
  if (!timeline_) return;
  const double lowest = -6 * step_;
  const double at = timeline_->contentPosition().x;
  const double x = std::clamp(at, lowest, 0.0);
  if (x != at) timeline_->scrollToPosition(x, 0);
  if (!(lowest < x && x < 0)) return;
  auto pointer = object("pointer1");
  if (!pointer || !pointer->parent()) return;
  const double p = pointer->parent()->localToContent({pointer->x, pointer->y}).x;
  if (!lastPointerX_) lastPointerX_ = p;
  const double d = *lastPointerX_ - p;
  const std::pair<const char*, double> layers[] = {
      {"treeBack", 0.1}, {"treeFore", 0.2}, {"foreStuff", 0.4}};
  for (const auto& [key, share] : layers)
    if (auto moved = layer(key)) moved->x -= share * d;
  lastPointerX_ = p;
  if (auto bar = object("scollbarMid")) {
    bar->x = 0.25 * p - 100;
    bar->y = kBarY;
  }
}

// A touch on the timeline holds taps off until 250 ms after it ends. Each phase cancels the
// pending "click" first, so that an earlier drag's timer never frees taps during a later one.
void PageFguide::onScroll(const platform::ScrollEvent& event) {
  if (event.phase == platform::ScrollPhase::Moved) return;
  s.gal.cancelTimer("click");
  if (event.phase == platform::ScrollPhase::Began) {
    mayTap_ = false;
    return;
  }
  after("click", kClickMs, [this] { mayTap_ = true; });
}

// ---- Zoom and return ----------------------------------------------------------------------

void PageFguide::initSlider(const platform::Event& event) {
  if (!mayTap_ || entry_ != Entry::None || !event.target || !timeline_) return;
  const auto& id = fields(*event.target).id;
  const auto* number = id ? std::get_if<double>(&id->value) : nullptr;
  if (!number || *number < 1 || *number > 7) return;
  const int i = static_cast<int>(*number);
  auto frame = event.target;
  auto picture = object(numbered("img", i));
  if (!picture) return;

  s.audiolist.play({.name = "btn_clicks"});
  countTask(std::to_string(i));
  enable(pageGroup, false);
  timeline_->setIsLocked(true);
  openEntry_ = i;
  entry_ = Entry::Zooming;

  // Targets are content positions: the screen's less the content's offset.
  const double offset = timeline_->contentPosition().x;
  const FguideEntry& entry = kFguideEntries[static_cast<std::size_t>(i - 1)];
  zoom(frame, framePose_, screenWidth / (entry.w / 2), screenHeight / (entry.h / 2),
       screenCenterX - offset, screenCenterY, {});
  zoom(picture, picturePose_, 1, 1, kMargin + entry.w / 2 - offset, kMargin + entry.h / 2,
       [this, i, entry] {
         entry_ = Entry::Open;
         OverlayRequest request = overlayRequest(
             "slide2", {.index = i, .margLeft = kMargin, .margTop = kMargin, .titleW = entry.w});
         request.effect = "";
         s.overlays.show(overlayPath("slide2"), request);
         s.audiolist.play({.name = "btn_bm"});
       });
}

void PageFguide::rtnOrig(const platform::Event&) {
  if (entry_ != Entry::Open) return;
  entry_ = Entry::Returning;
  const int i = openEntry_;
  openEntry_ = 0;
  s.audiolist.play({.name = "btn_select"});
  s.overlays.hide(100);
  putBack(object(numbered("frame", i)), framePose_, {});
  putBack(object(numbered("img", i)), picturePose_, [this] {
    entry_ = Entry::None;
    enable(pageGroup, true);
    if (timeline_) timeline_->setIsLocked(false);
  });
}

// The object's timeline pose is kept here, at the zoom, for its return.
void PageFguide::zoom(const platform::ObjectPtr& object, Pose& pose, double xScale, double yScale,
                      double x, double y, std::function<void()> then) {
  if (!object) return;
  pose = {object->x, object->y, object->xScale, object->yScale};
  object->toFront();
  tween({.obj = object,
         .tag = object->name,
         .time = 0.5,
         .x = x,
         .y = y,
         .xScale = xScale,
         .yScale = yScale,
         .ease = "outExpo",
         .onComplete = [then = std::move(then)](const platform::ObjectPtr&) {
           if (then) then();
         }});
}

void PageFguide::putBack(const platform::ObjectPtr& object, const Pose& pose,
                         std::function<void()> then) {
  if (!object) return;
  tween({.obj = object,
         .tag = object->name,
         .time = 0.5,
         .x = pose.x,
         .y = pose.y,
         .xScale = pose.xScale,
         .yScale = pose.yScale,
         .ease = "outExpo",
         .onComplete = [then = std::move(then)](const platform::ObjectPtr&) {
           if (then) then();
         }});
}

}  // namespace book
