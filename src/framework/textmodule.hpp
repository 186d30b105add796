#pragma once

#include "framework/text_request.hpp"

namespace book {

// Draws lines of a text-table entry as a block of texts.
class Textmodule : public TextRenderer {
 public:
  void configText(const TextRequest& request) override;
  platform::GroupPtr textReturn() const override { return textReturn_; }

 private:
  platform::GroupPtr textReturn_;
};

}  // namespace book
