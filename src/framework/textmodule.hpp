#pragma once

#include <optional>

#include "framework/anchorgroups.hpp"
#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "framework/text_request.hpp"
#include "lang/text_table.hpp"
#include "platform/display/display.hpp"
#include "scripts/stroketext.hpp"

namespace book {

// Draws a range of lines of one text-table entry, in the current language, as a block of
// single-line texts (outlined when the request asks for an outline).
class Textmodule : public TextRenderer {
 public:
  Textmodule(platform::Display& display, platform::Log& log, const Gal& gal, const Device& device,
             platform::Renderer* renderer = nullptr);

  void configText(const TextRequest& request) override;
  platform::GroupPtr textReturn() const override { return textReturn_; }

  TextTables& tables() { return tables_; }
  Stroketext& stroketext() { return stroketext_; }

 private:
  platform::Display& display_;
  platform::Log& log_;
  const Gal& gal_;
  const Device& device_;
  TextTables tables_;
  Stroketext stroketext_;
  Anchorgroups anchorgroups_;
  std::optional<double> defaultSize_;  // fixed at the first call
  platform::GroupPtr textReturn_;

  double pitch(const std::string& font, double size, double factor,
               const TextRequest& request) const;
  void addTextBox(const platform::GroupPtr& block, const TextRequest& request);
};

}  // namespace book
