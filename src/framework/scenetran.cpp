#include "framework/scenetran.hpp"

#include "platform/render/page_curl.hpp"

namespace book {

namespace {

constexpr double kCurlOffset = 0.2;
constexpr double kLevelEnd = 0.01;     // black, curl and book stop below this level
constexpr double kDissolveEnd = 0.04;  // the dissolve's handler stops below this x

}  // namespace

Scenetran::Scenetran(platform::Platform& platform, Gal& gal, const Device& device,
                     Animpresets& animpresets, Audiolist& audiolist)
    : platform_(platform),
      gal_(gal),
      device_(device),
      animpresets_(animpresets),
      audiolist_(audiolist) {
  fadeScreen_ =
      platform_.display.newRect(platform_.stage.top, device_.screenCenterX, device_.screenCenterY,
                                device_.screenWidth * 1.3, device_.screenHeight);
  fadeScreen_->name = "fadeScreen";
  fadeScreen_->fill = platform::Paint::solid({0, 0, 0, 1});
  fadeScreen_->alpha = 0;
}

Scenetran::~Scenetran() {
  if (listener_) platform_.runtime.removeFrameListener(listener_);
}

Scenetran::Effect Scenetran::chosenEffect() const {
  switch (gal_.turnFlag) {
    case TurnFlag::Black:
      return Effect::Black;
    case TurnFlag::Book:
      return Effect::Book;
    case TurnFlag::Curl:
      return Effect::Curl;
    case TurnFlag::Dissolve:
      return Effect::Dissolve;
    default:
      break;
  }
  return Effect::None;
}

void Scenetran::create(const ScenetranParams& params) {
  // An effect cut short by the next turn must not leave the fade screen over the new page.
  if (effect_ != Effect::None) {
    stop();
    fadeScreen_->alpha = 0;
  }
  removeCapture();
  tether_ = ownTether_ = params.tether;
  const FadeColor colour = gal_.fadeClr.value_or(FadeColor{});
  fadeScreen_->fill = platform::Paint::solid({colour.r, colour.g, colour.b, 1});

  const Effect effect = chosenEffect();
  if (effect == Effect::None) return;
  if (!params.obj) {
    platform_.log.print("scenetran: a page turn needs the capture of the old page");
    return;
  }
  capture_ = params.obj;
  switch (effect) {
    case Effect::Curl:
      capture_->x = device_.screenCenterX;
      capture_->y = device_.screenCenterY;
      capture_->setWidth(capture_->width() * 2);
      capture_->setHeight(capture_->height() * 2);
      capture_->effect = platform::kPageCurlEffect;
      [[fallthrough]];
    case Effect::Book:
      fadeScreen_->alpha = 1;
      fadeScreen_->toFront();
      capture_->toFront();
      break;
    case Effect::Black:
      capture_->toFront();
      fadeScreen_->toFront();
      break;
    case Effect::Dissolve:
      capture_->toFront();
      audiolist_.fadeOut({});
      break;
    case Effect::None:
      break;
  }
  effect_ = effect;
  phase2Begun_ = false;
  curlSounded_ = false;
  fadesSounds_ = true;
  listener_ = platform_.runtime.addFrameListener(lifetime_.guard([this](double) { step(); }));
}

void Scenetran::amend(const platform::GroupPtr& view) {
  tether_ = view;
  if (effect_ == Effect::None) removeCapture();
}

void Scenetran::pageShown() {
  fadesSounds_ = false;
}

void Scenetran::fadeLocal(double factor) {
  if (fadesSounds_) audiolist_.fadeLocal(factor);
}

void Scenetran::step() {
  if (!tether_) return;
  const double x = tether_->x;
  const bool phase2 = tether_ != ownTether_;
  const bool firstOfPhase2 = phase2 && !phase2Begun_;
  phase2Begun_ = phase2Begun_ || phase2;
  switch (effect_) {
    case Effect::Black:
      if (firstOfPhase2) removeCapture();
      return stepBlack(x, phase2);
    case Effect::Curl:
      return stepCurl(x, phase2);
    case Effect::Book:
      return stepBook(x, phase2);
    case Effect::Dissolve:
      return stepDissolve(x, firstOfPhase2);
    case Effect::None:
      return;
  }
}

// The old page goes into the fade colour while page sounds fall to half volume; the new page
// comes out of it while they fall to silence.
void Scenetran::stepBlack(double x, bool phase2) {
  const double level = x;
  if (gal_.audioOn) fadeLocal(phase2 ? level / 2 : 1 - level / 2);
  if (phase2 && level < kLevelEnd) {
    stop();
    fadeScreen_->alpha = 0;
    fadeLocal(0);
    return;
  }
  fadeScreen_->alpha = level;
}

// The fade screen lies under the curling page in the first phase, so the uncovered area shows
// the fade colour; in the second it clears and the new page shows through.
void Scenetran::stepCurl(double x, bool phase2) {
  const double p = phase2 ? clearing(x) : 1 - x;
  if (capture_) {
    capture_->effectParams["u"] = p - kCurlOffset;
    capture_->effectParams["angle"] = p;
  }
  if (p < 1 && !curlSounded_) {
    curlSounded_ = true;
    audiolist_.playRaw({.name = "page_curl"});
  }
  if (gal_.audioOn) fadeLocal(p);
}

// The old page folds over its left edge: its right-hand corners close in on the middle of
// that edge.
void Scenetran::stepBook(double x, bool phase2) {
  const double a = phase2 ? 1 - x : x;
  if (phase2 && capture_) capture_->alpha = 2 * x;
  const double p = phase2 ? clearing(x) : 1 - x;
  if (capture_) {
    const double w = device_.screenWidth * a, h = device_.screenHeight * a;
    capture_->set(platform::Prop::Corner4X, -w);
    capture_->set(platform::Prop::Corner4Y, -h);
    capture_->set(platform::Prop::Corner3X, -w);
    capture_->set(platform::Prop::Corner3Y, h);
  }
  if (gal_.audioOn) fadeLocal(p);
}

// The second half of curl and book: the fade screen clears with the level p; below the end level
// the effect stops, its capture goes and the fade screen is left clear. The level, 0 once
// stopped.
double Scenetran::clearing(double p) {
  fadeScreen_->alpha = 2 * p;
  if (p >= kLevelEnd) return p;
  stop();
  removeCapture();
  fadeScreen_->alpha = 0;
  return 0;
}

// The capture covers the screen until the incoming half begins, then fades out over 0.5 s; the
// fade goes on by itself after the handler stops.
void Scenetran::stepDissolve(double x, bool firstOfPhase2) {
  if (!phase2Begun_) return;
  if (firstOfPhase2 && capture_) {
    animpresets_.create({.obj = capture_,
                         .tag = "page",
                         .time = 0.5,
                         .alpha = 0,
                         .onComplete = lifetime_.guard([this](const platform::ObjectPtr& obj) {
                           obj->removeSelf();
                           if (capture_ == obj) capture_ = nullptr;
                         })});
  }
  if (x < kDissolveEnd) stop();
}

void Scenetran::stop() {
  if (listener_) platform_.runtime.removeFrameListener(listener_);
  listener_ = 0;
  effect_ = Effect::None;
}

void Scenetran::removeCapture() {
  if (capture_) capture_->removeSelf();
  capture_ = nullptr;
}

}  // namespace book
