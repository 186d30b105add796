/*
 * Lays out a tagged text file as wrapped lines of styled pieces. configText loads the request's
 * settings into a Reading, cuts source lines at spaces and hands tags to tag and other tokens to
 * word. Words of one style gather in pending until a tag, a wrap or the end of the source line
 * turns them into a piece; closeLine anchors the pieces as one line and adds it to the block.
 * Pending words must be flushed before a tag is applied, or they would take the new style. Tag
 * settings other than the gap last across source lines.
 */
#include "framework/textmultiline.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "lang/book_fonts.hpp"

namespace book {

namespace {

constexpr double kSmallScreenFactor = 80.0 / 56.0;
// Matched as prefixes, so the argument stays attached, as in ">s40". The part marker ">p" is not
// listed because configText handles it when a part is wanted.
constexpr const char* kTags[] = {">s", "<s", ">b", "<b", ">i", "<i", ">c", "<c", ">h", "<h", ">l"};

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool isTag(const std::string& token) {
  for (const char* tag : kTags)
    if (startsWith(token, tag)) return true;
  return false;
}

// Words of the close test: tokens that do not begin with "<" or ">".
bool isPlain(const std::string& token) {
  return token.empty() || (token[0] != '<' && token[0] != '>');
}

// A finite number, the whole of the text; "nan" and "inf" are none.
std::optional<double> numberFrom(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<platform::Color> colorFrom(std::string_view text) {
  double parts[3];
  for (int i = 0; i < 3; ++i) {
    // The third number takes whatever is left, so "1,0,0,1" fails on "0,1" and the whole colour is
    // rejected.
    std::size_t comma = i < 2 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    auto number = numberFrom(text.substr(0, comma));
    if (!number) return std::nullopt;
    parts[i] = *number;
    text.remove_prefix(std::min(text.size(), comma + 1));
  }
  return platform::Color{parts[0], parts[1], parts[2], 1};
}

// Cut at every single space: two spaces in a row give an empty token between them.
std::vector<std::string> tokensOf(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t from = 0;
  for (std::size_t space; (space = line.find(' ', from)) != std::string::npos; from = space + 1)
    tokens.push_back(line.substr(from, space - from));
  tokens.push_back(line.substr(from));
  return tokens;
}

// Whether a part marker's argument names the wanted part: as many characters as the part
// has when written out, read as a number when the part is one.
bool markerNames(const std::string& argument, const std::variant<int, std::string>& part) {
  if (const auto* number = std::get_if<int>(&part)) {
    // Part 12 compares two characters: "12b" gives 12 and matches, "1" gives 1 and does not.
    std::string written = std::to_string(*number);
    auto value = numberFrom(std::string_view(argument).substr(0, written.size()));
    return value && *value == *number;
  }
  return startsWith(argument, std::get<std::string>(part));
}

}  // namespace

// The layout state of one call.
struct Textmultiline::Reading {
  Textmultiline& owner;
  const TextRequest& request;

  // Settings from the request.
  double baseSize = 56;
  std::string plainFont = "playtime";
  std::string boldFont = "Newzald-Bold";
  std::string italicFont = "Newzald-BookItalic";
  platform::Paint baseColor;
  double wrapWidth = 0;
  std::string justify = "left";
  double baseGap = 18;

  // What the tags have set.
  double size = 0;
  std::string font;
  platform::Paint color;
  std::optional<std::string> event;
  double gap = 0;

  // The display line being built.
  std::string pending;
  double runningWidth = 0;
  double pieceX = 0;
  double y = 0;
  int lineNumber = 1;
  platform::GroupPtr line = std::make_shared<platform::Group>();
  platform::GroupPtr block = newTextBlock();

  std::set<std::string> reportedTags;

  double widthOf(const std::string& text) const {
    return owner.display_.fonts().measure(text, font, size, 0).width;
  }

  void emitPiece() {
    auto piece = owner.display_.newText(line, {.text = pending, .font = font, .fontSize = size});
    piece->fill = color;
    piece->anchorX = 0;
    piece->anchorY = 0.5;
    piece->x = pieceX;
    piece->y = 0;
    if (event) {
      piece->name = "event" + std::to_string(lineNumber);
      fields(*piece).dispatch = Dispatch(*event);
      owner.makeTappable_(piece);
    }
  }

  void closeLine() {
    double ax = justify == "left" ? 0 : justify == "right" ? 1 : 0.5;
    owner.anchorgroups_.create(line, ax, 0.5);
    line->x = 0;
    line->y = y;
    block->insert(line);
    line = std::make_shared<platform::Group>();
    ++lineNumber;
    // Size 56 with gap 18 moves the next line down by 74. The gap then returns to its base, so a
    // ">l" value serves one display line.
    y += size + gap;
    gap = baseGap;
  }

  void clearLine() {
    pending.clear();
    runningWidth = 0;
    pieceX = 0;
  }

  // Emits the pending words; closes the line when no plain word of the source line is left
  // after them.
  void flush(bool plainWordsLeft) {
    if (pending.empty()) return;
    emitPiece();
    // Closing here, before the tag takes effect, means that in "word >l40" the line of "word"
    // still ends with the old gap, and 40 goes to the next display line.
    if (!plainWordsLeft) closeLine();
    pieceX = line->numChildren() ? line->childrenBounds().xMax : 0;
    pending.clear();
  }

  void word(const std::string& token) {
    double w = widthOf(token), s = widthOf(" ");
    runningWidth += w + s;
    // A word wider than the wrap width is still accepted on an empty line; otherwise an empty line
    // would be closed ahead of it.
    bool emptyLine = pending.empty() && line->numChildren() == 0;
    // The trailing space counts and the limit itself is out: at width 600, a running 580 plus a
    // word of 15 and a space of 5 wraps.
    if (runningWidth < wrapWidth || emptyLine) {
      pending += token + " ";
      return;
    }
    if (!pending.empty()) emitPiece();
    closeLine();
    pending = token + " ";
    runningWidth = w + s;
    pieceX = 0;
  }

  void malformed(const std::string& token) {
    if (reportedTags.insert(token).second)
      owner.log_.print("** TEXT TAG IGNORED = " + token + " in text/" +
                       request.textFile.value_or("") + ".txt");
  }

  void tag(const std::string& token) {
    std::string argument = token.substr(2);
    std::string_view name(token.data(), 2);
    if (name == ">s") {
      auto number = numberFrom(argument);
      if (!number || *number <= 0 || *number > kMaxTextSize) return malformed(token);
      // The limit applies to the number as written; on a small screen ">s28" then becomes 40.
      size = *number * (owner.device_.screenSmall ? kSmallScreenFactor : 1);
    } else if (name == "<s") {
      size = baseSize;
    } else if (name == ">b") {
      font = boldFont;
    } else if (name == ">i") {
      font = italicFont;
    } else if (name == "<b" || name == "<i") {
      // Bold and italic do not nest: after ">b >i <i" the font is plain, not bold.
      font = plainFont;
    } else if (name == ">c") {
      auto parsed = colorFrom(argument);
      if (!parsed) return malformed(token);
      color = platform::Paint::solid(*parsed);
    } else if (name == "<c") {
      color = baseColor;
    } else if (name == ">h") {
      if (argument.empty()) return malformed(token);
      event = argument;
    } else if (name == "<h") {
      event.reset();
    } else if (name == ">l") {
      auto number = numberFrom(argument);
      // A negative gap is allowed and draws the next line closer: size 56 with -10 gives a step of
      // 46.
      if (!number || std::abs(*number) > kMaxTextSize) return malformed(token);
      gap = *number;
    }
  }
};

Textmultiline::Textmultiline(platform::Display& display, platform::Log& log, const Device& device,
                             MakeTappable makeTappable)
    : display_(display), log_(log), device_(device), makeTappable_(std::move(makeTappable)) {
  addBookFonts(display.fonts());
}

void Textmultiline::configText(const TextRequest& request) {
  Reading r{*this, request};
  bool small = device_.screenSmall;
  r.baseSize = request.fontSize.value_or(56) * (small ? kSmallScreenFactor : 1);
  // With the system font the request's own `bold` is not read; the italic face stays the same in
  // both cases.
  if (request.font == platform::Fonts::kSystemFont) {
    r.plainFont = platform::Fonts::kSystemFont;
    r.boldFont = platform::Fonts::kSystemFontBold;
  } else {
    r.plainFont = request.font.value_or("playtime");
    r.boldFont = request.bold.value_or("Newzald-Bold");
  }
  r.baseColor = requestFill(request, {0, 0, 0, 1});
  r.wrapWidth = request.txtWidth.value_or(device_.screenWidth);
  r.justify = request.txtJustify.value_or("left");
  r.baseGap = request.lineSpace.value_or(small ? 24 : 18);
  r.size = r.baseSize;
  r.font = r.plainFont;
  r.color = r.baseColor;
  r.gap = r.baseGap;

  std::string path = "text/" + request.textFile.value_or("") + ".txt";
  auto file = request.textFile ? display_.content().find(path) : std::nullopt;
  std::ifstream in;
  if (file) in.open(*file, std::ios::binary);
  // Reading goes on with an unopened stream, whose first getline fails, so the caller gets an
  // empty block.
  if (!in.is_open()) log_.print("** TEXT FILE NOT FOUND = " + path);

  const auto& part = request.part;
  bool inPart = false, stopped = false;
  bool firstLine = true;
  for (std::string text; !stopped && std::getline(in, text);) {
    // A UTF-8 byte order mark left in place would stick to the first token and hide a tag there.
    if (firstLine && startsWith(text, "\xEF\xBB\xBF")) text.erase(0, 3);
    firstLine = false;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty()) {
      r.y += r.baseSize;
      r.clearLine();
      continue;
    }
    std::vector<std::string> tokens = tokensOf(text);
    // Plain tokens from each index to the end: "a >b c" gives 2, 1, 1, 0. The extra slot lets the
    // last token ask about what follows it.
    std::vector<int> plainAfter(tokens.size() + 1, 0);
    for (std::size_t i = tokens.size(); i-- > 0;)
      plainAfter[i] = plainAfter[i + 1] + (isPlain(tokens[i]) ? 1 : 0);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const std::string& token = tokens[i];
      if (part && startsWith(token, ">p")) {
        // The next marker after the wanted one ends the reading, whatever it names. The break
        // still reaches the code after the loop, which emits the words gathered so far.
        if (inPart) {
          stopped = true;
          break;
        }
        inPart = markerNames(token.substr(2), *part);
        continue;
      }
      // Tags outside the wanted part are skipped too, so their styles do not reach it.
      if (part && !inPart) continue;
      if (isTag(token)) {
        r.flush(plainAfter[i + 1] > 0);
        r.tag(token);
      } else {
        r.word(token);
      }
    }
    if (!r.pending.empty()) r.emitPiece();
    // A source line of tags alone has no pieces and takes no height.
    if (r.line->numChildren()) r.closeLine();
    r.clearLine();
  }

  anchorgroups_.create(r.block, request.anchor.ax, request.anchor.ay);
  r.block->x = device_.screenCenterX;
  r.block->y = device_.screenCenterY;
  textReturn_ = r.block;
}

}  // namespace book
