#include "framework/textmodule.hpp"

#include <gtest/gtest.h>

#include "framework/text_fixture.hpp"
#include "harness/row_names.hpp"

namespace book {
namespace {

using testing_support::TextFixture;

class TextmoduleTest : public TextFixture {
 protected:
  Textmodule textmodule{display, log, gal, device};

  // configText() takes the request and textReturn() builds the block from it, so the two calls
  // belong together in this order.
  platform::GroupPtr draw(const TextRequest& request) {
    textmodule.configText(request);
    return textmodule.textReturn();
  }

  // Children of other types, such as the box image, are passed over, so an index here is a line
  // number less one.
  static std::vector<std::shared_ptr<platform::Text>> textsOf(const platform::GroupPtr& block) {
    std::vector<std::shared_ptr<platform::Text>> texts;
    for (const auto& child : block->children())
      if (auto text = std::dynamic_pointer_cast<platform::Text>(child)) texts.push_back(text);
    return texts;
  }
  static std::vector<std::string> wordsOf(const platform::GroupPtr& block) {
    std::vector<std::string> words;
    for (const auto& text : textsOf(block)) words.push_back(text->text());
    return words;
  }
};

// An unset start or end is left out of the request, which differs from giving a number.
struct RangeRow {
  std::string name;
  std::optional<int> textStart, textEnd;
  std::vector<std::string> lines;
};

class TextmoduleRange : public TextmoduleTest, public ::testing::WithParamInterface<RangeRow> {};

TEST_P(TextmoduleRange, DrawsTheLinesOfTheRange) {
  const RangeRow& row = GetParam();
  auto block = draw({.pageText = "fguide", .textStart = row.textStart, .textEnd = row.textEnd});
  EXPECT_EQ(block->name, "textGroup");
  EXPECT_EQ(wordsOf(block), row.lines);
  EXPECT_EQ(log.count("** TEXT"), 0);
}

// Must stand before kRanges, whose rows copy it: objects in one file are initialised in the order
// they are defined.
const std::vector<std::string> kFguide{
    "Meet the zeko", "Description", "Habitat",    "Feeding",
    "Breeding",      "Predators",   "Extinction", "Field guide of the zeko"};

// Lines count from 1 and both ends are included: 2 to 3 gives Description and Habitat. An end
// without a start is ignored, and an end before the start gives an empty block with no log line.
const RangeRow kRanges[] = {
    {.name = "WholeEntry", .lines = kFguide},
    {.name = "StartAlone", .textStart = 3, .lines = {"Habitat"}},
    {.name = "StartToEnd", .textStart = 2, .textEnd = 3, .lines = {"Description", "Habitat"}},
    {.name = "EndAloneIsTheWholeEntry", .textEnd = 3, .lines = kFguide},
    {.name = "EndBeforeStartIsEmpty", .textStart = 3, .textEnd = 2, .lines = {}},
};
INSTANTIATE_TEST_SUITE_P(Ranges, TextmoduleRange, ::testing::ValuesIn(kRanges), harness::rowName);

struct BadRequestRow {
  std::string name;
  TextRequest request;
  std::string said;
};

class TextmoduleBadRequest : public TextmoduleTest,
                             public ::testing::WithParamInterface<BadRequestRow> {};

// A request that can't be met still returns a block, so a caller may place it or read its children
// without a null check.
TEST_P(TextmoduleBadRequest, GivesAnEmptyBlockAndSaysWhy) {
  auto block = draw(GetParam().request);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->name, "textGroup");
  EXPECT_EQ(block->numChildren(), 0u);
  EXPECT_EQ(log.count(GetParam().said), 1);
}

const BadRequestRow kBadRequests[] = {
    {.name = "UnknownKey",
     .request = {.pageText = "pg8_1"},
     .said = "** TEXT ENTRY NOT FOUND = pg8_1 (eng)"},
    {.name = "NoKey", .request = {}, .said = "** TEXT ENTRY NOT FOUND = "},
    {.name = "PastTheLastLine",
     .request = {.pageText = "gate", .textStart = 2, .textEnd = 4},
     .said = "** TEXT RANGE OUTSIDE = gate (eng) lines 2 to 4 of 3"},
    {.name = "BeforeTheFirstLine",
     .request = {.pageText = "gate", .textStart = 0},
     .said = "** TEXT RANGE OUTSIDE = gate (eng) lines 0 to 0 of 3"},
};
INSTANTIATE_TEST_SUITE_P(BadRequests, TextmoduleBadRequest, ::testing::ValuesIn(kBadRequests),
                         harness::rowName);

// An outline without a value means the lines are plain text; with one they must be StrokedText in
// that colour.
struct PaintRow {
  std::string name;
  FillKey fill;
  StrokeKey stroke;
  platform::Color text;
  std::optional<platform::Color> outline;
};

class TextmodulePaint : public TextmoduleTest, public ::testing::WithParamInterface<PaintRow> {};

// Compares red, green and blue and leaves alpha out. The ASSERT ends this helper alone, so the
// calling test goes on to its next check.
void expectColor(const platform::Paint& paint, const platform::Color& color) {
  ASSERT_EQ(paint.kind, platform::Paint::Kind::Solid);
  EXPECT_DOUBLE_EQ(paint.color.r, color.r);
  EXPECT_DOUBLE_EQ(paint.color.g, color.g);
  EXPECT_DOUBLE_EQ(paint.color.b, color.b);
}

TEST_P(TextmodulePaint, ColoursTheTextAndItsOutline) {
  const PaintRow& row = GetParam();
  auto block = draw({.pageText = "gate", .fill = row.fill, .stroke = row.stroke});
  ASSERT_EQ(block->numChildren(), 3u);
  for (const auto& line : block->children()) {
    auto stroked = std::dynamic_pointer_cast<StrokedText>(line);
    ASSERT_EQ(stroked != nullptr, row.outline.has_value());
    if (!stroked) {
      expectColor(line->fill, row.text);
      continue;
    }
    expectColor(stroked->unstroked->fill, row.text);
    // An outline is 24 copies of the text in the outline's colour, apart from the unstroked text
    // that carries the fill.
    ASSERT_EQ(stroked->strokes.size(), 24u);
    for (const auto& copy : stroked->strokes) expectColor(copy->fill, *row.outline);
  }
}

const platform::Color kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};
// Stroke given as true forces white on black and overrides the fill. Stroke given as a colour
// changes the outline alone: the text keeps its fill, or black if it has none.
const PaintRow kPaints[] = {
    {.name = "BlackByDefault", .text = kBlack},
    {.name = "Fill", .fill = {1, 0, 0}, .text = kRed},
    {.name = "OutlinedIsWhiteOnBlackWhateverTheFill",
     .fill = {1, 0, 0},
     .stroke = true,
     .text = kWhite,
     .outline = kBlack},
    {.name = "OutlineColourOverBlack", .stroke = {1, 1, 1}, .text = kBlack, .outline = kWhite},
    {.name = "OutlineColourKeepsTheFill",
     .fill = {1, 0, 0},
     .stroke = {0, 0, 1},
     .text = kRed,
     .outline = kBlue},
};
INSTANTIATE_TEST_SUITE_P(Paints, TextmodulePaint, ::testing::ValuesIn(kPaints), harness::rowName);

struct FontRow {
  std::string name;
  std::string lang;
  std::optional<std::string> font;
  std::optional<double> space;
  std::string drawnFont;
  double pitch;
};

class TextmoduleFont : public TextmoduleTest, public ::testing::WithParamInterface<FontRow> {};

// A line at 70 is 87.5 high: the pitch is that times 0.8 in "eng" and 1 in "reo".
TEST_P(TextmoduleFont, ChoosesTheFontAndPitchOfTheLanguage) {
  // The language is set before drawing, since it decides both the default font and the pitch
  // factor.
  const FontRow& row = GetParam();
  gal.lang = row.lang;
  auto texts = textsOf(draw({.pageText = "gate", .font = row.font, .space = row.space}));
  ASSERT_EQ(texts.size(), 3u);
  for (const auto& text : texts) {
    EXPECT_EQ(text->font(), row.drawnFont);
    EXPECT_DOUBLE_EQ(text->fontSize(), 70);
  }
  EXPECT_DOUBLE_EQ(texts[1]->y - texts[0]->y, row.pitch);
  EXPECT_DOUBLE_EQ(texts[2]->y - texts[1]->y, row.pitch);
}

// A font in the request changes the face but not the pitch, which follows the language: newzald in
// "eng" keeps 70, malonia in "reo" keeps 87.5. A space in the request replaces the computed pitch
// outright, so 60 stays 60.
const FontRow kFonts[] = {
    {.name = "EngPlaytime", .lang = "eng", .drawnFont = "playtime", .pitch = 70},
    {.name = "ReoNewzald", .lang = "reo", .drawnFont = "Newzald-Book.otf", .pitch = 87.5},
    {.name = "NewzaldWordInEng",
     .lang = "eng",
     .font = "newzald",
     .drawnFont = "Newzald-Book.otf",
     .pitch = 70},
    {.name = "MaloniaInReo",
     .lang = "reo",
     .font = "malonia",
     .drawnFont = "malonia",
     .pitch = 87.5},
    {.name = "SpaceWins", .lang = "reo", .space = 60, .drawnFont = "Newzald-Book.otf", .pitch = 60},
};
INSTANTIATE_TEST_SUITE_P(Fonts, TextmoduleFont, ::testing::ValuesIn(kFonts), harness::rowName);

TEST_F(TextmoduleTest, ReoCoverTakesTheSizesOfItsLinesAndMeasuresThePitchAgain) {
  gal.lang = "reo";
  for (std::optional<double> space : {std::optional<double>{}, std::optional<double>{60}}) {
    auto texts = textsOf(draw({.pageText = "cover", .space = space}));
    ASSERT_EQ(texts.size(), 19u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      double size = i < 11 ? 70 : i < 13 ? 44 : 38;
      EXPECT_DOUBLE_EQ(texts[i]->fontSize(), size) << "line " << i + 1;
      if (i + 1 < texts.size()) {
        EXPECT_DOUBLE_EQ(texts[i + 1]->y - texts[i]->y, space ? *space : size * 1.25)
            << "after line " << i + 1;
      }
    }
    // These two pin the first line of the 44 and of the 38 group, so a shifted table shows up here
    // as well as in the sizes.
    EXPECT_EQ(texts[11]->text(), "TATA");
    EXPECT_EQ(texts[13]->text(), "KĀENGA");
  }
}

// The flag is set after the textmodule was built, so the device must be read when drawing and not
// copied at construction.
TEST_F(TextmoduleTest, SmallScreensDrawAt100UnlessTheRequestSaysOtherwise) {
  device.screenSmall = true;
  EXPECT_DOUBLE_EQ(textsOf(draw({.pageText = "gate"}))[0]->fontSize(), 100);
  EXPECT_DOUBLE_EQ(textsOf(draw({.pageText = "gate", .fontSize = 50}))[0]->fontSize(), 50);
}

// With the anchor at the top left, the lines start at x 0 inside the block and the block's own
// position is the corner of its bounds.
TEST_F(TextmoduleTest, LinesShareTheAnchorOfTheBlock) {
  auto block = draw({.pageText = "gate", .anchor = {0, 0}});
  auto texts = textsOf(block);
  for (const auto& text : texts) {
    EXPECT_DOUBLE_EQ(text->anchorX, 0);
    EXPECT_DOUBLE_EQ(text->anchorY, 0);
    EXPECT_DOUBLE_EQ(text->x, 0);
  }
  auto bounds = block->contentBounds();
  EXPECT_NEAR(bounds.xMin, block->x, 1e-9);
  EXPECT_NEAR(bounds.yMin, block->y, 1e-9);
}

// The box comes first among the children, which puts it behind the lines. It adds 200 to the
// widest line and 40 to the height of the text: 1460 by 267.5. No anchor is given, so the bottom
// centre is the default.
TEST_F(TextmoduleTest, TextBoxStandsBehindTheLinesAndTheBlockHangsFromItsBottomCentre) {
  auto block = draw({.pageText = "gate", .textBox = true, .tbColor = {0, 0, 1, 0.5}});
  ASSERT_EQ(block->numChildren(), 4u);
  auto box = std::dynamic_pointer_cast<platform::Image>(block->children().front());
  ASSERT_TRUE(box);
  EXPECT_EQ(box->path, "images/shared/textbox.png");
  EXPECT_DOUBLE_EQ(box->fill.color.b, 1);
  EXPECT_DOUBLE_EQ(box->fill.color.a, 0.5);
  // The widest line, "HI - enter the numbers to continue..", is 36 characters of 35; three
  // lines 70 apart, each 87.5 high.
  EXPECT_DOUBLE_EQ(box->width(), 36 * 35 + 200);
  EXPECT_DOUBLE_EQ(box->height(), 2 * 70 + 87.5 + 40);
  auto bounds = block->contentBounds();
  EXPECT_NEAR(bounds.centerX(), block->x, 1e-9);
  EXPECT_NEAR(bounds.yMax, block->y, 1e-9);
}

class TextmoduleOwnTable : public testing_support::OwnContentTextFixture {
 protected:
  // This body runs after the textmodule member is built, so the table has to be read on request
  // and not at construction. The folder itself comes from the first base and exists before the
  // content root that points at it.
  TextmoduleOwnTable() {
    folder.write("lang/texteng.json", R"({"entries": [
      {"key": "gate", "lines": ["a", {"text": "b", "bold": true}, "c", {"text": "d", "bold": false}]}
    ]})");
  }
  Textmodule textmodule{display, log, gal, device};
};

// The bold flag carries over: "c" has none and stays bold after "b". An explicit false on "d"
// gives the regular system font and doesn't return to playtime.
TEST_F(TextmoduleOwnTable, BoldSwitchesThisLineAndTheLaterOnesToASystemFont) {
  textmodule.configText({.pageText = "gate"});
  std::vector<std::string> fonts;
  for (const auto& line : textmodule.textReturn()->children())
    fonts.push_back(std::dynamic_pointer_cast<platform::Text>(line)->font());
  EXPECT_EQ(fonts, (std::vector<std::string>{"playtime", platform::Fonts::kSystemFontBold,
                                             platform::Fonts::kSystemFontBold,
                                             platform::Fonts::kSystemFont}));
}

// Through the stage-list builder: an outlined story text hangs from its bottom centre, and a
// gradient fill reaches the lines.
class TextRecordTest : public TextFixture {
 protected:
  // The builder gets its groups and page from the fixture, so they outlive the objects a test
  // looks up in the registry.
  GroupTable groups;
  platform::GroupPtr page = display.newGroup();
  Registry& build(const StageList& list) {
    return plist.createObj({.list = list, .group = groups, .pageGroup = page});
  }
};

TEST_F(TextRecordTest, OutlinedBlockStandsOnItsBottomCentre) {
  auto& registry = build({{.gen = "text",
                           .name = "t",
                           .group = "text1",
                           .x = 1024,
                           .y = 1486,
                           .anchor = {0.5, 1},
                           .stroke = true,
                           .pageText = "pg9_1"}});
  // The registry holds the block as a general object, so it is cast back to a group to reach its
  // lines.
  auto block = std::dynamic_pointer_cast<platform::Group>(registry.at("t"));
  ASSERT_TRUE(block);
  ASSERT_EQ(block->numChildren(), 2u);
  auto first = std::dynamic_pointer_cast<StrokedText>(block->children()[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text, "pg9_1 line 1");
  auto bounds = block->contentBounds();
  EXPECT_NEAR(bounds.centerX(), 1024, 1e-9);
  EXPECT_NEAR(bounds.yMax, 1486, 1e-9);
  // Line bottoms stand one pitch apart: 70 high lines at 0.8.
  auto line = [&](int i) {
    return block->children()[static_cast<std::size_t>(i)]->contentBounds();
  };
  // Comparing bottom with bottom cancels whatever the outline adds to the bounds, as both lines
  // have the same one; what is left is 70 * 1.25 * 0.8 = 70.
  EXPECT_NEAR(line(1).yMax - line(0).yMax, 70, 1e-9);
  EXPECT_NEAR(line(0).centerX(), line(1).centerX(), 1e-9);
}

// The gradient must be set on the lines themselves, since they carry the fill: color1 becomes the
// paint's color, color2 its second colour, and the direction is passed on as given.
TEST_F(TextRecordTest, GradientFillReachesTheLines) {
  auto& registry = build({{.gen = "text",
                           .name = "t",
                           .group = "g",
                           .fill = "grad",
                           .color1 = {1, 0, 0},
                           .color2 = {0, 0, 1},
                           .direction = "up",
                           .pageText = "gate"}});
  auto block = std::dynamic_pointer_cast<platform::Group>(registry.at("t"));
  ASSERT_TRUE(block);
  for (const auto& line : block->children()) {
    ASSERT_EQ(line->fill.kind, platform::Paint::Kind::Gradient);
    EXPECT_DOUBLE_EQ(line->fill.color.r, 1);
    EXPECT_DOUBLE_EQ(line->fill.color2.b, 1);
    EXPECT_EQ(line->fill.direction, "up");
  }
}

}  // namespace
}  // namespace book
