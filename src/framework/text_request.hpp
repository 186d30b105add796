#pragma once

#include <optional>
#include <string>
#include <variant>

#include "framework/stage_record.hpp"
#include "platform/display/object.hpp"

namespace book {

// The one parameter table of both text renderers, filled from a stage record of gen "text".
struct TextRequest {
  platform::GroupPtr pageGroup;
  std::optional<std::string> textFile;
  std::optional<double> txtWidth;
  std::optional<std::string> pageText;
  std::optional<int> textStart, textEnd;
  Components fill;
  StrokeKey stroke;
  std::optional<std::string> font;
  std::optional<std::string> bold;
  std::optional<double> fontSize;
  AnchorKey anchor;
  std::optional<bool> textBox;
  Components tbColor;
  std::optional<std::variant<int, std::string>> part;
  std::optional<std::string> txtJustify;
  std::optional<double> space, lineSpace;
};

// A renderer that turns a text request into a block: `configText` draws it and leaves it
// in `textReturn` for the caller to take.
// An empty text block, the group named "textGroup" that both renderers fill with lines.
inline platform::GroupPtr newTextBlock() {
  auto block = std::make_shared<platform::Group>();
  block->name = "textGroup";
  return block;
}

class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  virtual void configText(const TextRequest& request) = 0;
  virtual platform::GroupPtr textReturn() const = 0;
};

}  // namespace book
