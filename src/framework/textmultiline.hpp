#pragma once

#include <functional>

#include "framework/anchorgroups.hpp"
#include "framework/device.hpp"
#include "framework/text_request.hpp"
#include "platform/display/display.hpp"

namespace book {

// Joins a tappable word to the touch convention (the stage list's enable).
using MakeTappable = std::function<void(const platform::ObjectPtr& word)>;

// Lays out a marked-up text file ("text/" + name + ".txt") as wrapped lines of words, with
// the file's tags for parts, size, font, colour, line gap and tappable words.
class Textmultiline : public TextRenderer {
 public:
  Textmultiline(platform::Display& display, platform::Log& log, const Device& device,
                MakeTappable makeTappable);

  void configText(const TextRequest& request) override;
  platform::GroupPtr textReturn() const override { return textReturn_; }

 private:
  struct Reading;
  platform::Display& display_;
  platform::Log& log_;
  const Device& device_;
  MakeTappable makeTappable_;
  Anchorgroups anchorgroups_;
  platform::GroupPtr textReturn_;
};

}  // namespace book
