/*
 * Lays out small marked-up text files with Textmultiline and checks the display tree that comes
 * back: a block of line groups, each holding text pieces. Layout cases go through lay, which
 * writes the markup to the content folder, configures the layout and returns the block; the
 * helpers then reduce that block to pieces, words or line heights that can be compared. Tables of
 * rows drive parts, wrapping, gaps and justification, while single tests cover fonts, colours,
 * tappable words, bad tags and missing files. The last suite checks text files that it does not
 * write itself.
 */
#include "framework/textmultiline.hpp"

#include <gtest/gtest.h>

#include "framework/object_fields.hpp"
#include "framework/text_fixture.hpp"
#include "harness/row_names.hpp"

namespace book {
namespace {

using testing_support::TextFixture;
using Lines = std::vector<std::vector<std::string>>;

// Fixed metrics at the base size 56: every character and every space is 28 wide.
class TextmultilineTest : public testing_support::OwnContentTextFixture {
 protected:
  Textmultiline multi{display, log, device, tappableThroughPlist()};

  // Writes the same file on each call, so a second call in one test replaces the text of the
  // first, and any textFile set in the request is overwritten. The layout object is shared by both
  // calls.
  platform::GroupPtr lay(const std::string& file, TextRequest request = {}) {
    folder.write("text/t.txt", file);
    request.textFile = "t";
    multi.configText(request);
    return multi.textReturn();
  }

  // The casts give null for a child of another kind, so the helpers count on a block holding only
  // groups and a line holding only texts.
  static std::vector<platform::GroupPtr> linesOf(const platform::GroupPtr& block) {
    std::vector<platform::GroupPtr> lines;
    for (const auto& child : block->children())
      lines.push_back(std::dynamic_pointer_cast<platform::Group>(child));
    return lines;
  }
  static std::vector<std::shared_ptr<platform::Text>> piecesOf(const platform::GroupPtr& line) {
    std::vector<std::shared_ptr<platform::Text>> pieces;
    for (const auto& child : line->children())
      pieces.push_back(std::dynamic_pointer_cast<platform::Text>(child));
    return pieces;
  }
  static Lines wordsOf(const platform::GroupPtr& block) {
    Lines words;
    for (const auto& line : linesOf(block)) {
      // Added before the pieces are read, so a line group without pieces would show up as an empty
      // list instead of vanishing from the comparison.
      words.emplace_back();
      for (const auto& piece : piecesOf(line)) words.back().push_back(piece->text());
    }
    return words;
  }
  static std::vector<double> middlesOf(const platform::GroupPtr& block) {
    std::vector<double> ys;
    for (const auto& line : linesOf(block)) ys.push_back(line->y);
    return ys;
  }
};

struct LayoutRow {
  std::string name;
  std::string file;
  // A number or a name picks one part; left empty, the whole file is laid out and its part markers
  // count as plain words.
  std::optional<std::variant<int, std::string>> part;
  std::optional<double> txtWidth;
  Lines lines;
};

class TextmultilineLayout : public TextmultilineTest,
                            public ::testing::WithParamInterface<LayoutRow> {};

TEST_P(TextmultilineLayout, LaysOutTheDisplayLinesAndPieces) {
  const LayoutRow& row = GetParam();
  auto block = lay(row.file, {.txtWidth = row.txtWidth, .part = row.part});
  EXPECT_EQ(block->name, "textGroup");
  EXPECT_EQ(wordsOf(block), row.lines);
  // Also catches reading beyond a part: in the row that ends with >sx, that bad tag would be
  // logged if it were reached. A part that is not in the file gives an empty block without a
  // warning.
  EXPECT_EQ(log.count("**"), 0);
}

// Each word keeps a trailing space, and words of one style join into one piece, so "a b" becomes
// "a b ". A part is found by a marker that begins with it: 1 matches >p12 and "Home" matches
// >pHomepage, but 12 does not match >p1. The next part marker ends the reading, even one with the
// same number. In the wrap rows four letters and a space take 5 x 28 = 140, so three words take
// 420, which is too much for a width of 420 but fits in 421.
const LayoutRow kLayouts[] = {
    {.name = "WholeFile", .file = "a b\nc\n", .lines = {{"a b "}, {"c "}}},
    {.name = "PartAmongOthersStopsAtTheNextMarker",
     .file = ">p1 a b\n>p2 c d\n>p3 e\n>sx never read",
     .part = 2,
     .lines = {{"c d "}}},
    {.name = "NumberPartFoundByALongerMarker",
     .file = ">p12 a b\n>p2 c",
     .part = 1,
     .lines = {{"a b "}}},
    {.name = "NamedPartFoundByAPrefix",
     .file = ">pLinks x\n>pHomepage a\n>pLinks b",
     .part = "Home",
     .lines = {{"a "}}},
    {.name = "LongerPartNotFoundByAShorterMarker",
     .file = ">p1 a\n>p12 b\n>p2 c",
     .part = 12,
     .lines = {{"b "}}},
    {.name = "SamePartAgainEndsIt", .file = ">p1 a\n>p1 b", .part = 1, .lines = {{"a "}}},
    {.name = "WordsBeforeTheEndingMarkerAreTheLastLine",
     .file = ">p1 a\nb >b c >p2 d",
     .part = 1,
     .lines = {{"a "}, {"b ", "c "}}},
    {.name = "PartNotInTheFile", .file = ">p1 a\n>p2 b", .part = 5, .lines = {}},
    {.name = "NoPartShowsMarkersAsWords", .file = ">p1 a", .lines = {{">p1 a "}}},
    {.name = "StylesMakePieces",
     .file = "one >b two <b three",
     .lines = {{"one ", "two ", "three "}}},
    {.name = "RepeatedWordKeepsTheLineOpen", .file = "so >b so", .lines = {{"so ", "so "}}},
    {.name = "TagGluedToAWordHidesIt", .file = ">bword a", .lines = {{"a "}}},
    {.name = "NonTagsAreWords", .file = "<p a", .lines = {{"<p a "}}},
    {.name = "TagsOnlyLineAddsNothing", .file = "a\n>b\n<b\nb", .lines = {{"a "}, {"b "}}},
    {.name = "DoubledSpaceIsAnEmptyWord", .file = "a  b", .lines = {{"a  b "}}},
    {.name = "ByteOrderMarkAndCarriageReturnsGo",
     .file = "\xEF\xBB\xBF"
             "a\r\nb\r\n",
     .lines = {{"a "}, {"b "}}},
    {.name = "WrapStrictlyBelowTheWidth",
     .file = "aaaa aaaa aaaa aaaa",
     .txtWidth = 420,
     .lines = {{"aaaa aaaa "}, {"aaaa aaaa "}}},
    {.name = "WrapJustAboveTheWidth",
     .file = "aaaa aaaa aaaa aaaa",
     .txtWidth = 421,
     .lines = {{"aaaa aaaa aaaa "}, {"aaaa "}}},
    {.name = "OverlongWordOverflowsItsOwnLine",
     .file = "aaaaaaaaaa b",
     .txtWidth = 100,
     .lines = {{"aaaaaaaaaa "}, {"b "}}},
};
INSTANTIATE_TEST_SUITE_P(Layouts, TextmultilineLayout, ::testing::ValuesIn(kLayouts),
                         harness::rowName);

TEST_F(TextmultilineTest, StylesChangeTheFontAndEachPieceStartsWhereTheLastEnds) {
  auto block = lay("one >b two <b >i three <i four");
  auto pieces = piecesOf(linesOf(block).at(0));
  ASSERT_EQ(pieces.size(), 4u);
  std::vector<std::string> fonts;
  std::vector<double> xs;
  for (const auto& piece : pieces) {
    fonts.push_back(piece->font());
    xs.push_back(piece->x);
    EXPECT_DOUBLE_EQ(piece->anchorX, 0);
    EXPECT_DOUBLE_EQ(piece->anchorY, 0.5);
  }
  EXPECT_EQ(fonts, (std::vector<std::string>{"playtime", "Newzald-Bold", "Newzald-BookItalic",
                                             "playtime"}));
  // "one " and "two " are four characters each, 4 x 28 = 112, and "three " is six, 168, so the
  // pieces start at 0, 112, 224 and 224 + 168 = 392. The trailing space is part of the width.
  EXPECT_EQ(xs, (std::vector<double>{0, 112, 224, 392}));
}

// A bold font named in the request replaces the default one, while the system font brings its own
// bold face when the request names none.
TEST_F(TextmultilineTest, RequestFontsAndTheSystemFont) {
  auto named = piecesOf(linesOf(lay("a >b b", {.font = "newzald", .bold = "malonia"})).at(0));
  EXPECT_EQ(named.at(0)->font(), "newzald");
  EXPECT_EQ(named.at(1)->font(), "malonia");
  auto system = piecesOf(linesOf(lay("a >b b", {.font = "systemFont"})).at(0));
  EXPECT_EQ(system.at(0)->font(), platform::Fonts::kSystemFont);
  EXPECT_EQ(system.at(1)->font(), platform::Fonts::kSystemFontBold);
}

// The tag holds red, green and blue from 0 to 1. Closing it brings back the fill of the request,
// here blue, and not a fixed default.
TEST_F(TextmultilineTest, ColourTagColoursTheWordsUntilItIsClosed) {
  auto pieces = piecesOf(linesOf(lay(">c1,0,0 red <c base", {.fill = {0, 0, 1}})).at(0));
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_DOUBLE_EQ(pieces[0]->fill.color.r, 1);
  EXPECT_DOUBLE_EQ(pieces[0]->fill.color.b, 0);
  EXPECT_DOUBLE_EQ(pieces[1]->fill.color.r, 0);
  EXPECT_DOUBLE_EQ(pieces[1]->fill.color.b, 1);
}

struct GapRow {
  std::string name;
  std::string file;
  bool small = false;
  std::vector<double> middles;
  std::vector<double> sizes;  // of the first piece of each line
};

class TextmultilineGaps : public TextmultilineTest, public ::testing::WithParamInterface<GapRow> {};

// The step from one line to the next is the line's size plus the gap in force when that line
// starts. With >l40 at the end of "b", the step from b to c is still 56 + 18 = 74, and only c to d
// becomes 56 + 40 = 96. An empty line adds 56 without a gap: 70 + 18 + 56 = 144.
TEST_P(TextmultilineGaps, LinesStandSizePlusGapApart) {
  const GapRow& row = GetParam();
  // Set after the layout object was built, so the device has to be read when the text is
  // configured, not in the constructor.
  device.screenSmall = row.small;
  auto block = lay(row.file);
  EXPECT_EQ(middlesOf(block), row.middles);
  std::vector<double> sizes;
  // A line group without pieces would make at(0) throw, so this also relies on empty source lines
  // producing no group.
  for (const auto& line : linesOf(block)) sizes.push_back(piecesOf(line).at(0)->fontSize());
  EXPECT_EQ(sizes, row.sizes);
}

// Lines at 56 with the gap 18 stand 74 apart.
const GapRow kGaps[] = {
    {.name = "BaseGap", .file = "a\nb\nc", .middles = {0, 74, 148}, .sizes = {56, 56, 56}},
    {.name = "GapTagLastOnALineAppliesToTheNext",
     .file = "a\nb >l40\nc\nd",
     .middles = {0, 74, 148, 244},
     .sizes = {56, 56, 56, 56}},
    {.name = "GapTagFirstOnALineAppliesToIt",
     .file = ">l40 a\nb",
     .middles = {0, 96},
     .sizes = {56, 56}},
    {.name = "EmptyLineAddsTheBaseSize",
     .file = ">s70 a\n\nb",
     .middles = {0, 144},
     .sizes = {70, 70}},
    {.name = "SmallScreenScalesSizesAndTheGap",
     .file = ">s70 a\n<s b",
     .small = true,
     .middles = {0, 124},
     .sizes = {100, 80}},
};
INSTANTIATE_TEST_SUITE_P(Gaps, TextmultilineGaps, ::testing::ValuesIn(kGaps), harness::rowName);

// The size is scaled by 10/7, from 28 to 40, but a gap given in the request is taken as it is: 40
// + 10 = 50. The default gap does grow, as the small-screen row of the gap table shows with 100 +
// 24 = 124.
TEST_F(TextmultilineTest, RequestSizeAndGapOnSmallScreens) {
  device.screenSmall = true;
  auto block = lay("a\nb", {.fontSize = 28, .lineSpace = 10});
  EXPECT_DOUBLE_EQ(piecesOf(linesOf(block)[0])[0]->fontSize(), 40);
  EXPECT_EQ(middlesOf(block), (std::vector<double>{0, 50}));
}

struct JustifyRow {
  std::string name;
  std::string justify;
  double axis;  // 0 the lines' left edges, 0.5 their centres, 1 their right edges
};

class TextmultilineJustify : public TextmultilineTest,
                             public ::testing::WithParamInterface<JustifyRow> {};

TEST_P(TextmultilineJustify, LinesStandOnOneVerticalAxis) {
  auto block = lay("aa\naaaaaa\na", {.txtJustify = GetParam().justify});
  auto lines = linesOf(block);
  ASSERT_EQ(lines.size(), 3u);
  // Gives the x of the point that should be shared by all lines. With centring, "aa " is 84 wide
  // and "aaaaaa " 196, so their left edges differ by 56 while their centres agree.
  auto axisOf = [&](const platform::GroupPtr& line) {
    auto bounds = line->contentBounds();
    return bounds.xMin + GetParam().axis * bounds.width();
  };
  EXPECT_NEAR(axisOf(lines[0]), axisOf(lines[1]), 1e-9);
  EXPECT_NEAR(axisOf(lines[1]), axisOf(lines[2]), 1e-9);
}

const JustifyRow kJustify[] = {
    {.name = "Left", .justify = "left", .axis = 0},
    {.name = "Right", .justify = "right", .axis = 1},
    {.name = "Center", .justify = "center", .axis = 0.5},
    {.name = "AnyOtherCentres", .justify = "middle", .axis = 0.5},
};
INSTANTIATE_TEST_SUITE_P(Justify, TextmultilineJustify, ::testing::ValuesIn(kJustify),
                         harness::rowName);

// The block is placed at 1024, 768 when the request gives no position. The default anchor puts its
// centre there, and anchor 0, 0 puts its top left corner there.
TEST_F(TextmultilineTest, BlockStandsAtTheScreenCentreOnItsAnchor) {
  auto centred = lay("aa\naaaa")->contentBounds();
  EXPECT_NEAR(centred.centerX(), 1024, 1e-9);
  EXPECT_NEAR(centred.centerY(), 768, 1e-9);
  auto topLeft = lay("aa\naaaa", {.anchor = {0, 0}})->contentBounds();
  EXPECT_NEAR(topLeft.xMin, 1024, 1e-9);
  EXPECT_NEAR(topLeft.yMin, 768, 1e-9);
}

// The text after >h is the event name, and the words up to <h form one piece that sends it with
// itself as the target. The block must be on the stage for touches to reach it.
TEST_F(TextmultilineTest, TappablePieceSendsItsEventUntilAnInputLockSilencesIt) {
  platform::Stage stage{2048, 1536};
  platform::TouchDispatcher touches{stage.root};
  auto block = lay("plain >hgoBird two words <h after");
  stage.scenes->insert(block);
  auto pieces = piecesOf(linesOf(block).at(0));
  ASSERT_EQ(pieces.size(), 3u);
  auto tappable = pieces[1];
  EXPECT_EQ(tappable->text(), "two words ");
  EXPECT_EQ(tappable->name, "event1");
  EXPECT_EQ(pieces[0]->name, "");
  EXPECT_FALSE(fields(*pieces[2]).dispatch);

  std::vector<platform::ObjectPtr> targets;
  runtime.events.addListener("goBird",
                             [&](const platform::Event& e) { targets.push_back(e.target); });
  auto at = tappable->contentBounds();
  touches.touch(platform::TouchPhase::Began, at.centerX(), at.centerY());
  touches.touch(platform::TouchPhase::Ended, at.centerX(), at.centerY());
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0], tappable);

  // Disabling the block is enough to silence the piece inside it, so the count stays at 1.
  plist.enable(block, false);
  touches.touch(platform::TouchPhase::Began, at.centerX(), at.centerY());
  touches.touch(platform::TouchPhase::Ended, at.centerX(), at.centerY());
  EXPECT_EQ(targets.size(), 1u);
  plist.enable(block, true);
  // No Ended follows here, yet the count rises to 2: the event is sent when the finger goes down,
  // not when it lifts.
  touches.touch(platform::TouchPhase::Began, at.centerX(), at.centerY());
  EXPECT_EQ(targets.size(), 2u);
}

// An open >h tag carries over the line break, so "b " is still tappable, but the number in its
// name follows the line it stands on.
TEST_F(TextmultilineTest, TappablePiecesAreNamedAfterTheirDisplayLine) {
  auto block = lay(">hgo a\nb <h c", {});
  auto lines = linesOf(block);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(piecesOf(lines[0])[0]->name, "event1");
  EXPECT_EQ(piecesOf(lines[1])[0]->name, "event2");
  EXPECT_EQ(piecesOf(lines[1])[1]->name, "");
}

// The caller gets an empty block, not a null one, for a missing file, for a request without a file
// and for a path that leads out of the text folder.
TEST_F(TextmultilineTest, MissingFileGivesAnEmptyBlockAndSaysSo) {
  multi.configText({.textFile = "nothing"});
  auto block = multi.textReturn();
  ASSERT_TRUE(block);
  EXPECT_EQ(block->name, "textGroup");
  EXPECT_EQ(block->numChildren(), 0u);
  EXPECT_EQ(log.count("** TEXT FILE NOT FOUND = text/nothing.txt"), 1);
  multi.configText({});
  EXPECT_EQ(multi.textReturn()->numChildren(), 0u);
  multi.configText({.textFile = "../outside"});
  EXPECT_EQ(multi.textReturn()->numChildren(), 0u);
}

// A refused tag leaves the size in force and is not shown as a word. >snan stands on both lines
// but is logged a single time.
TEST_F(TextmultilineTest, SizesThatAreNoNumberNegativeOrHugeAreIgnoredAndNamedOnce) {
  auto block = lay(">snan a >sinf b >s-5 c >s0 d >s5000 e >lnan f >l1e9 g\n>snan h");
  EXPECT_EQ(wordsOf(block), (Lines{{"a ", "b ", "c ", "d ", "e ", "f ", "g "}, {"h "}}));
  for (const auto& line : linesOf(block))
    for (const auto& piece : piecesOf(line)) EXPECT_DOUBLE_EQ(piece->fontSize(), 56);
  for (const char* tag : {">snan", ">sinf", ">s-5", ">s0", ">s5000", ">lnan", ">l1e9"})
    EXPECT_EQ(log.count(std::string("** TEXT TAG IGNORED = ") + tag), 1) << tag;
}

// Covers a value that is no number, a colour with two components, tags without a value and a
// number with leftover characters. The words around them keep the default size, colour and empty
// name.
TEST_F(TextmultilineTest, MalformedTagsAreIgnoredAndNamedOnce) {
  auto block = lay(">sx a >c1,0 b >l c >h d >s5e\n>sx e");
  EXPECT_EQ(wordsOf(block), (Lines{{"a ", "b ", "c ", "d "}, {"e "}}));
  for (const auto& line : linesOf(block))
    for (const auto& piece : piecesOf(line)) {
      EXPECT_DOUBLE_EQ(piece->fontSize(), 56);
      EXPECT_DOUBLE_EQ(piece->fill.color.r, 0);
      EXPECT_EQ(piece->name, "");
    }
  // The space after >l and >h is part of the expected text, so only the bare tags match and not
  // longer ones that begin alike.
  for (const char* tag : {">sx", ">c1,0", ">l ", ">h ", ">s5e"})
    EXPECT_EQ(log.count(std::string("** TEXT TAG IGNORED = ") + tag), 1) << tag;
}

// The first text leaves its size, bold, colour and event tags open on purpose; the second call on
// the same object must start from the defaults again.
TEST_F(TextmultilineTest, TagsDoNotCarryOverToTheNextCall) {
  lay(">s90 >b >c1,0,0 >hgo a");
  auto piece = piecesOf(linesOf(lay("a")).at(0)).at(0);
  EXPECT_DOUBLE_EQ(piece->fontSize(), 56);
  EXPECT_EQ(piece->font(), "playtime");
  EXPECT_DOUBLE_EQ(piece->fill.color.r, 0);
  EXPECT_EQ(piece->name, "");
}

// The stand-in files the screens read hold the parts they ask for.
struct ShippedRow {
  std::string name;
  std::string file;
  std::optional<std::variant<int, std::string>> part;
};

class ShippedTextFile : public TextFixture, public ::testing::WithParamInterface<ShippedRow> {
 protected:
  Textmultiline multi{display, log, device, tappableThroughPlist()};
};

TEST_P(ShippedTextFile, HoldsTheAskedPartAsAStandIn) {
  multi.configText({.textFile = GetParam().file, .part = GetParam().part});
  auto block = multi.textReturn();
  EXPECT_GE(block->numChildren(), 1u);
  std::string all;
  for (const auto& line : block->children())
    for (const auto& piece : std::dynamic_pointer_cast<platform::Group>(line)->children())
      all += std::dynamic_pointer_cast<platform::Text>(piece)->text();
  // The capital or small first letter is left out of the search so that both spellings match.
  EXPECT_NE(all.find("tand-in"), std::string::npos) << all;
  EXPECT_EQ(log.count("**"), 0);
}

// Since a number is matched as a prefix, part 1 of 12ways comes out right only if its marker
// stands before those of 10, 11 and 12.
std::vector<ShippedRow> shippedRows() {
  std::vector<ShippedRow> rows;
  for (int part = 1; part <= 9; ++part)
    rows.push_back(
        {.name = "CreditsMenu" + std::to_string(part), .file = "credits_menu", .part = part});
  rows.push_back({.name = "Credits", .file = "credits"});
  for (int entry = 1; entry <= 7; ++entry)
    rows.push_back(
        {.name = "Fguide" + std::to_string(entry), .file = "fguide" + std::to_string(entry)});
  rows.push_back({.name = "Voice", .file = "voice"});
  rows.push_back({.name = "TwelveWaysHome", .file = "12ways", .part = "Home"});
  rows.push_back({.name = "TwelveWaysLinks", .file = "12ways", .part = "Links"});
  for (int slide = 1; slide <= 12; ++slide)
    rows.push_back({.name = "TwelveWays" + std::to_string(slide), .file = "12ways", .part = slide});
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Files, ShippedTextFile, ::testing::ValuesIn(shippedRows()),
                         harness::rowName);

}  // namespace
}  // namespace book
