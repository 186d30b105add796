#pragma once

#include "framework/text_request.hpp"

namespace book {

// Draws a marked-up text file as a block of words.
class Textmultiline : public TextRenderer {
 public:
  void configText(const TextRequest& request) override;
  platform::GroupPtr textReturn() const override { return textReturn_; }

 private:
  platform::GroupPtr textReturn_;
};

}  // namespace book
