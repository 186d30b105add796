#include "framework/scenetran.hpp"

namespace book {

void Scenetran::create(const ScenetranParams& params) {
  tether_ = params.tether;
  capture_ = params.obj;
  if (capture_) capture_->toFront();
}

void Scenetran::amend(const platform::GroupPtr& view) {
  tether_ = view;
  if (!capture_) return;
  auto capture = std::move(capture_);
  capture_ = nullptr;
  animpresets_.create({.obj = capture,
                       .tag = "page",
                       .time = 0.5,
                       .alpha = 0,
                       .onComplete = [](const platform::ObjectPtr& obj) { obj->removeSelf(); }});
}

}  // namespace book
