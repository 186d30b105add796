/*
 * Draws a range of lines from one entry of the language's text table, one display object per line,
 * into a fresh block kept in textReturn_. configText settles font and size with the table's
 * override before the request and the request before the default, then walks the lines downward by
 * a step that pitch gives. Anchoring comes after the last line is in, the table's own block
 * position after that, and the optional box last, because it is measured from the finished lines.
 */
#include "framework/textmodule.hpp"

#include "lang/book_fonts.hpp"

namespace book {

namespace {

constexpr int kOutlineWidth = 2;

// The outline a request asks for: its colour, black for any other value; none when unset.
std::optional<platform::Color> outlineOf(const StrokeKey& stroke) {
  if (const auto* color = std::get_if<Components>(&stroke.value))
    return platform::colorFromComponents(*color);
  if (const auto* outlined = std::get_if<bool>(&stroke.value); outlined && !*outlined)
    return std::nullopt;
  if (stroke) return platform::Color{0, 0, 0, 1};
  return std::nullopt;
}

std::string lineRange(int first, int last, std::size_t count) {
  return "lines " + std::to_string(first) + " to " + std::to_string(last) + " of " +
         std::to_string(count);
}

}  // namespace

Textmodule::Textmodule(platform::Display& display, platform::Log& log, const Gal& gal,
                       const Device& device, platform::Renderer* renderer)
    : display_(display),
      log_(log),
      gal_(gal),
      device_(device),
      tables_(display.content(), log),
      stroketext_(display, device, renderer) {
  addBookFonts(display.fonts());
}

// The height of the sample "Testy text" in the font and size, times the language's factor;
// a request's `space` instead when it sets one.
double Textmodule::pitch(const std::string& font, double size, double factor,
                         const TextRequest& request) const {
  // A fixed `space` ignores the factor and the size, so lines of different sizes then keep equal
  // steps.
  if (request.space) return *request.space;
  // A sample 90 high with the factor 0.8 gives a step of 72.
  platform::Text sample(display_.fonts(), "Testy text", font, size);
  return sample.height() * factor;
}

void Textmodule::configText(const TextRequest& request) {
  if (!defaultSize_) defaultSize_ = device_.screenSmall ? 100 : 70;
  TextTable& table = tables_.table(gal_.lang);
  bool reo = gal_.lang == "reo";
  std::string defaultFont = reo ? "newzald" : "playtime";
  double factor = request.spaceOffset.value_or(reo ? 1 : 0.8);

  // The fresh block is set before the lookup, so both early returns leave an empty block here, not
  // the one from the previous call.
  textReturn_ = newTextBlock();
  std::string key = request.pageText.value_or("");
  if (!table.load(key)) {
    log_.print("** TEXT ENTRY NOT FOUND = " + key + " (" + gal_.lang + ")");
    return;
  }
  const TableOverrides& overrides = table.overrides;
  const std::vector<LineRecord> lines = table.textContent;

  platform::Paint textColor = requestFill(request, {0, 0, 0, 1});
  std::optional<platform::Color> outline = outlineOf(request.stroke);
  // An outline without a colour of its own turns the letters white and drops the request's fill;
  // an outline given as a colour keeps the fill.
  if (outline && !std::holds_alternative<Components>(request.stroke.value))
    textColor = platform::Paint::solid({1, 1, 1, 1});

  double size = overrides.fontSize.value_or(request.fontSize.value_or(*defaultSize_));
  double originX = 0, y = 0;
  if (device_.screenSmall) {
    originX += overrides.offsetX;
    y += overrides.offsetY;
  }
  std::string font = overrides.font.value_or(request.font.value_or(defaultFont));
  if (font == "newzald") font = "Newzald-Book.otf";
  double step = pitch(font, size, factor, request);

  const std::string& align = overrides.txtAlign;
  double ax = request.anchor.ax, ay = request.anchor.ay;
  if (overrides.anchorGroup) {
    ax = (*overrides.anchorGroup)[0];
    ay = (*overrides.anchorGroup)[1];
  }

  int count = static_cast<int>(lines.size());
  int first = request.textStart.value_or(1);
  int last = request.textStart ? request.textEnd.value_or(first) : count;
  // A range is checked only when it runs forwards: 3 to 9 of 5 lines is logged and draws nothing.
  // An empty entry gives 1 to 0, which passes without a message and skips the loop.
  if (first <= last && (first < 1 || last > count)) {
    log_.print("** TEXT RANGE OUTSIDE = " + key + " (" + gal_.lang + ") " +
               lineRange(first, last, lines.size()));
    return;
  }

  const platform::GroupPtr& block = textReturn_;
  for (int number = first; number <= last; ++number) {
    const LineRecord& line = lines[static_cast<std::size_t>(number - 1)];
    // A line's size holds for the lines after it too, and the new step sets the distance to the
    // next line, since y was already advanced for this one.
    if (line.size) {
      size = *line.size;
      step = pitch(font, size, factor, request);
    }
    // The weight also carries on to later lines, and false selects the plain system font, not the
    // font chosen above.
    if (line.bold)
      font = *line.bold ? platform::Fonts::kSystemFontBold : platform::Fonts::kSystemFont;
    if (outline) {
      auto stroked = stroketext_.create({.text = line.text,
                                         .x = originX,
                                         .y = y,
                                         .font = font,
                                         .fontSize = size,
                                         .align = align,
                                         .color = textColor,
                                         .strokeColor = *outline,
                                         .strokeWidth = kOutlineWidth});
      // A snapshot draws its copies around its anchor point, so it keeps its centre there
      // and moves instead until its point (ax, ay) lies at the line's place.
      stroked->x += (0.5 - ax) * stroked->width();
      // With ay 0 and a height of 80 the snapshot moves down by 40, which puts its top edge at y.
      stroked->y += (0.5 - ay) * stroked->height();
      block->insert(stroked);
    } else {
      auto text = display_.newText(block, {.text = line.text,
                                           .x = originX,
                                           .y = y,
                                           .font = font,
                                           .fontSize = size,
                                           .align = align});
      text->fill = textColor;
      text->anchorX = ax;
      text->anchorY = ay;
    }
    y += step;
  }

  anchorgroups_.create(block, ax, ay);
  if (overrides.textGroupX) block->x = *overrides.textGroupX;
  if (overrides.textGroupY) block->y = *overrides.textGroupY;
  if (request.textBox) addTextBox(block, request);
}

// A tinted box behind the lines, as wide as the block plus 200 and as high as it plus 40;
// the block then hangs from its bottom centre.
void Textmodule::addTextBox(const platform::GroupPtr& block, const TextRequest& request) {
  // Measured before the box goes in, so the box's place comes from the lines alone: xMin -150,
  // width 300 and anchorX 0.5 give x 0.
  platform::Bounds lines = block->childrenBounds();
  auto box = display_.newImage(nullptr, "images/shared/textbox.png", 100, 100);
  box->fill = platform::Paint::solid(request.tbColor.empty()
                                         ? platform::Color{1, 1, 1, 0.7}
                                         : platform::colorFromComponents(request.tbColor));
  box->x = lines.xMin + block->anchorX * lines.width();
  box->y = lines.yMin + block->anchorY * lines.height();
  block->insert(box);
  box->setWidth(block->width() + 200);
  box->setHeight(block->height() + 40);
  // The box was inserted after the lines and would cover them if it stayed in front.
  box->toBack();
  anchorgroups_.create(block, 0.5, 1);
}

}  // namespace book
