#include "pages/activities/overlay_slide.hpp"

#include <cmath>

#include "framework/hud_stages.hpp"

// Sections: the overlay's own records; create and show; format and show; swipes; exit.
namespace book {

namespace {

constexpr double kDropHeight = 600;  // the first slide drops in from, and flies out to, this far up
constexpr double kSwipeDistance = 100;
// The layout of autoFormat, in a slide's own units.
constexpr double kPictureHeight = 1200;
constexpr double kPictureTop = 100;
constexpr double kFrameTop = 50;
constexpr double kFrameWider = 100;

std::string slideKey(int index) {
  return "slide" + std::to_string(index);
}

// The dim background that takes the swipes, and the frame autoFormat puts round a picture.
StageList slideBackground(const Device& device) {
  StageRecord frame{.gen = "roundRect",
                    .name = "frame",
                    .anchor = {0.5, 0},
                    .alpha = 0.9,
                    .visible = false,
                    .fill = {1},
                    .cornerRadius = 24};
  return {{.group = "bg"}, fullScreenShade(device, "bg", 0.8), frame};
}

}  // namespace

OverlaySlide::OverlaySlide(const EngineServices& services)
    : OverlayScene(services, overlayPath("slide")) {
  listen("exit", [this](const platform::Event&) { hideOverlay(); });
}

// ---- Create and show ----------------------------------------------------------------------

void OverlaySlide::create(const OverlayParams& params) {
  autoFormat_ = params.autoFormat.value_or(true);
  function1_ = params.function1;
  groupID_ = params.groupID.value_or(1);

  // One list, the overlay's own records first; the caller's list stays as it was given.
  StageList list = slideBackground(services.device);
  if (params.objList) append(list, *params.objList);
  Registry& registry = build(list, "slides");

  hints_ = services.platform.display.newGroup(view());
  services.ui.create({.pageGroup = hints_, .gen = "swiper"});
  services.ui.create({.pageGroup = view(), .gen = "exit"});

  background_ = group.at("bg");
  group.erase("bg");
  count_ = static_cast<int>(group.size());
  frame_ = registry.at("frame");

  if (params.objList) {
    std::string key;
    for (const StageRecord& record : *params.objList) {
      if (record.group) key = *record.group;
      if (record.gen && record.name && registry.count(*record.name))
        pieces_[key].push_back({*record.gen, registry.at(*record.name)});
    }
  }
  onTouch(registry.at("bg"), [this](platform::TouchEvent& touch) { return swipe(touch); });
}

void OverlaySlide::show() {
  index_ = groupID_;
  if (autoFormat_) fitPictures();
  format_ = after("format", 400, [this] { formatAndShow(index_); });
}

void OverlaySlide::fitPictures() {
  const Device& device = services.device;
  for (const auto& [key, pieces] : pieces_) {
    for (const Piece& piece : pieces) {
      const auto& object = piece.object;
      if (piece.gen == "imageRect" && object->height() > 0) {
        object->setWidth(object->width() * kPictureHeight / object->height());
        object->setHeight(kPictureHeight);
      }
      object->x = device.screenCenterX;
      object->y = device.screenCenterY;
    }
  }
}

platform::GroupPtr OverlaySlide::slideGroup(int index) const {
  auto it = group.find(slideKey(index));
  return it == group.end() ? nullptr : it->second;
}

// ---- Format and show ----------------------------------------------------------------------

void OverlaySlide::formatAndShow(int index) {
  auto slide = slideGroup(index);
  if (!slide) return;
  const bool first = !slide_;
  slide_ = slide;
  index_ = index;
  if (autoFormat_) frameSlide(slide, pieces_[slideKey(index)]);

  const Device& device = services.device;
  services.anchorgroups.create(slide, 0.5, 0.5);
  slide->x = device.screenCenterX;
  slide->y = device.screenCenterY;

  if (first) {
    dropping_ = slide;
    dropPlace_ = slide->y;
    slide->alpha = 0;
    slide->y = dropPlace_ - kDropHeight;
    tween({.obj = slide, .tag = "gpAlpha", .time = 0.25, .alpha = 1});
    tween({.obj = slide,
           .tag = "groupIn",
           .time = 0.5,
           .y = dropPlace_,
           .ease = "outBack",
           .onComplete = [this](const platform::ObjectPtr&) { dropping_ = nullptr; }});
  } else {
    settleDropIn();
    // The previous slide first, so that a single slide stays shown.
    if (auto previous = slideGroup(previous_)) previous->alpha = 0.01;
    slide->alpha = 1;
  }
  if (function1_) function1_(slideKey(index));
}

void OverlaySlide::frameSlide(const platform::GroupPtr& slide, const std::vector<Piece>& pieces) {
  const Device& device = services.device;
  const double frameExtra = device.screenSmall ? 275 : 225;
  const double captionRaise = device.screenSmall ? 100 : 75;
  // Measured without the frame: a slide shown again still holds it from its last showing.
  background_->insert(frame_);
  const double width = slide->width();
  frame_->isVisible = true;
  double frameHeight = 0;
  for (const Piece& piece : pieces) {
    if (piece.gen == "imageRect") {
      services.anchorgroups.create(piece.object, 0.5, 0);
      piece.object->y = kPictureTop;
      frameHeight = frameExtra + piece.object->height();
      frame_->x = device.screenCenterX;
      frame_->y = kFrameTop;
      frame_->setWidth(width + kFrameWider);
      frame_->setHeight(frameHeight);
    } else if (piece.gen == "text") {
      piece.object->y = kFrameTop + frameHeight - captionRaise;
    }
  }
  slide->insert(0, frame_);
}

void OverlaySlide::settleDropIn() {
  if (!dropping_) return;
  services.animpresets.cancel({.tag = "gpAlpha"});
  services.animpresets.cancel({.tag = "groupIn"});
  dropping_->alpha = 1;
  dropping_->y = dropPlace_;
  dropping_ = nullptr;
}

// ---- Swipes -------------------------------------------------------------------------------

bool OverlaySlide::swipe(const platform::TouchEvent& touch) {
  // The hints go at the first touch, once.
  if (!hintsFaded_) {
    hintsFaded_ = true;
    tween({.obj = hints_, .tag = "swiper", .time = 0.5, .alpha = 0});
  }
  // Nothing moves before the first slide or once the show is closing.
  if (!slide_ || closing()) return false;
  previous_ = index_;
  if (touch.phase != platform::TouchPhase::Ended) return false;
  const double dx = touch.x - touch.xStart;
  if (std::abs(dx) < kSwipeDistance) return false;
  // A finger moving right goes back a slide, one moving left on.
  int next = dx > 0 ? index_ - 1 : index_ + 1;
  if (next < 1) next = count_;
  if (next > count_) next = 1;
  formatAndShow(next);
  return true;
}

// ---- Exit ---------------------------------------------------------------------------------

// The slide flies up and the show closes 500 ms later; a cross before the first slide closes
// at once and counts nothing.
void OverlaySlide::exit(std::function<void()> done) {
  services.audiolist.play({.name = "btn_select"});
  if (!slide_) {
    platform::Timers::cancel(format_);
    done();
    return;
  }
  settleDropIn();
  tween({.obj = slide_,
         .tag = "groupOut",
         .time = 0.5,
         .y = slide_->y - kDropHeight,
         .alpha = 0,
         .ease = "inBack"});
  after("hide", 500, std::move(done));
}

}  // namespace book
