#include "framework/scenetran.hpp"

namespace book {

void Scenetran::create(const ScenetranParams& params) {
  tether_ = params.tether;
  capture_ = params.obj;
  if (capture_) capture_->toFront();
}

void Scenetran::amend(const platform::GroupPtr& view) {
  tether_ = view;
  // A capture whose fade a page change cut short goes now, whatever the new turn is.
  if (fading_) fading_->removeSelf();
  fading_ = nullptr;
  if (!capture_) return;
  fading_ = std::move(capture_);
  capture_ = nullptr;
  animpresets_.create({.obj = fading_,
                       .tag = "page",
                       .time = 0.5,
                       .alpha = 0,
                       .onComplete = [](const platform::ObjectPtr& obj) { obj->removeSelf(); }});
}

}  // namespace book
