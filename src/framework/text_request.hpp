#pragma once

#include <optional>
#include <string>
#include <variant>

#include "framework/stage_record.hpp"
#include "platform/display/object.hpp"
#include "platform/display/paint.hpp"

namespace book {

// The one parameter table of both text renderers, filled from a stage record of gen "text":
// its `file` becomes `textFile`, its `w` becomes `txtWidth`, every other key keeps its name.
struct TextRequest {
  platform::GroupPtr pageGroup;
  std::optional<std::string> textFile;
  std::optional<double> txtWidth;
  std::optional<std::string> pageText;
  std::optional<int> textStart, textEnd;
  FillKey fill;
  Components color1, color2;  // with `fill` "grad": a gradient from color1 to color2
  std::optional<std::string> direction;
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
  std::optional<double> spaceOffset;
};

// The request's `fill` as paint: its colour, the gradient that "grad" asks for, or the
// renderer's default colour.
inline platform::Paint requestFill(const TextRequest& request, platform::Color otherwise) {
  if (const auto* components = std::get_if<Components>(&request.fill.value))
    return platform::Paint::solid(platform::colorFromComponents(*components));
  if (const auto* word = std::get_if<std::string>(&request.fill.value); word && *word == "grad")
    return platform::Paint::gradient(platform::colorFromComponents(request.color1),
                                     platform::colorFromComponents(request.color2),
                                     request.direction.value_or("down"));
  return platform::Paint::solid(otherwise);
}

// An empty text block, the group named "textGroup" that both renderers fill with lines.
inline platform::GroupPtr newTextBlock() {
  auto block = std::make_shared<platform::Group>();
  block->name = "textGroup";
  return block;
}

// A renderer that turns a text request into a block: `configText` draws it and leaves it
// in `textReturn` for the caller to take.
class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  virtual void configText(const TextRequest& request) = 0;
  virtual platform::GroupPtr textReturn() const = 0;
};

}  // namespace book
