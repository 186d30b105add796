#include "framework/bm.hpp"

namespace book {

void Bm::create(const BookmarkRequest& request) {
  current_ = request;
}

void Bm::dispose() {
  current_.reset();
}

}  // namespace book
