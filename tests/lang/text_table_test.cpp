/*
 * Checks the text tables on two kinds of content. The shipped tables are compared with lists
 * written out here: keys, line counts, sizes and wording, partly through TextTable and partly on
 * the raw JSON. Small tables written to a temporary content folder then show what happens to
 * missing, malformed or unusual input. Most checks follow one path: a table is made for a language
 * code, load() fills textContent with one entry's lines, and the captured log shows what was
 * reported.
 */
#include "lang/text_table.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "framework/text_fixture.hpp"
#include "harness/row_names.hpp"
#include "lang/json_file.hpp"

namespace book {
namespace {

using testing_support::ContentFolder;
using testing_support::shippedAssets;

// The counts are kept per language because they may differ: "pg4_1" has 2 lines in eng and 4 in
// reo.
struct Shape {
  std::string key;
  std::size_t eng, reo;
};

// Every entry of the book's tables in their order, with its lines in each language.
const std::vector<Shape> kShape = {
    {"lang", 4, 4},        {"fguide", 8, 8},   {"bookmark", 6, 6}, {"bmLabels", 3, 3},
    {"cover", 19, 19},     {"discover", 5, 5}, {"games", 15, 15},  {"gate", 3, 3},
    {"slideshow", 26, 26}, {"vantle", 17, 17}, {"help", 16, 16},   {"pg1_1", 1, 1},
    {"pg1_2", 4, 4},       {"pg1_3", 4, 4},    {"pg2_1", 4, 4},    {"pg2_2", 3, 3},
    {"pg3_1", 3, 2},       {"pg3_2", 4, 4},    {"pg4_1", 2, 4},    {"pg4_2", 2, 4},
    {"pg5_1", 2, 4},       {"pg5_2", 2, 2},    {"pg6_1", 2, 3},    {"pg6_2", 2, 3},
    {"pg7_1", 2, 2},       {"pg7_2", 2, 2},    {"pg7_3", 2, 2},    {"pg8", 4, 4},
    {"pg9_1", 2, 2},       {"pg9_2", 2, 2},    {"pg10_1", 3, 3},   {"pg10_2", 2, 3},
    {"pg11_1", 2, 4},      {"pg11_2", 4, 4},   {"pg12_1", 4, 4},   {"pg12_2", 4, 4},
    {"pg13_1", 4, 4},      {"pg13_2", 4, 4},   {"pg14_1", 3, 3},   {"pg14_2", 4, 3},
    {"pg15_1", 3, 3},      {"pg15_2", 1, 1},   {"pg16_1", 2, 2},   {"pg16_2", 1, 1},
    {"pg17_1", 2, 3},      {"pg17_2", 2, 2},   {"pg18_1", 2, 2},   {"pg18_2", 3, 3},
    {"pg19_1", 2, 2},      {"pg19_2", 2, 2},   {"pg19_3", 1, 1},   {"pg20_1", 2, 3},
    {"pg20_2", 6, 4},      {"pg21", 4, 4},     {"pg21_2", 1, 1},
};

// The log and the content root are declared before the tables, which are constructed from both and
// so must be destroyed first.
class ShippedTables : public ::testing::Test {
 protected:
  void SetUp() override { log.startCapture(); }
  platform::Log log;
  platform::ContentRoot content{shippedAssets()};
  TextTables tables{content, log};
};

TEST_F(ShippedTables, HoldTheSameKeysInOrderWithEachLanguagesLineCounts) {
  std::vector<std::string> keys;
  for (const auto& shape : kShape) keys.push_back(shape.key);
  // Guards the list itself: a key dropped from both kShape and the tables would otherwise go
  // unnoticed.
  ASSERT_EQ(keys.size(), 55u);
  for (const std::string code : {"eng", "reo"}) {
    TextTable& table = tables.table(code);
    EXPECT_EQ(table.keys(), keys) << code;
    for (const auto& shape : kShape) {
      // Fatal on failure, since the count below means nothing unless this entry's lines were
      // loaded.
      ASSERT_TRUE(table.load(shape.key)) << code << " " << shape.key;
      EXPECT_EQ(table.textContent.size(), code == "eng" ? shape.eng : shape.reo)
          << code << " " << shape.key;
    }
    // These pages have one joined entry each, "pg8" and "pg21", so the keys with "_1" must not
    // load, even though "pg21_2" exists.
    for (const char* joined : {"pg8_1", "pg21_1"}) EXPECT_FALSE(table.load(joined));
  }
  // This comes after the failed loads above, so asking for an unknown key must not log anything
  // either.
  EXPECT_EQ(log.captured(), std::vector<std::string>{});
}

TEST_F(ShippedTables, OnlyReoCoverLinesTwelveAndFourteenCarryASize) {
  for (const std::string code : {"eng", "reo"}) {
    TextTable& table = tables.table(code);
    for (const auto& key : table.keys()) {
      table.load(key);
      for (std::size_t i = 0; i < table.textContent.size(); ++i) {
        const LineRecord& line = table.textContent[i];
        EXPECT_FALSE(line.bold) << code << " " << key << " " << i + 1;
        bool sized = code == "reo" && key == "cover" && (i + 1 == 12 || i + 1 == 14);
        EXPECT_EQ(line.size.has_value(), sized) << code << " " << key << " " << i + 1;
      }
    }
  }
  TextTable& reo = tables.table("reo");
  reo.load("cover");
  // The size is optional; comparing it with a number also fails when no size is set.
  EXPECT_EQ(reo.textContent[11].size, 44);
  EXPECT_EQ(reo.textContent[13].size, 38);
}

struct VerbatimRow {
  std::string name;
  std::string key;
  std::vector<std::string> eng;
  std::vector<std::string> reo;  // empty: the same lines as "eng"
};

// Deriving from the shipped fixture gives each row its own log and tables, so no row sees lines
// that another one loaded.
class VerbatimLines : public ShippedTables, public ::testing::WithParamInterface<VerbatimRow> {};

// Lines that the book gives word for word; a line of "*" is one whose wording comes with the
// book (a stand-in).
TEST_P(VerbatimLines, AreCopiedByteForByte) {
  const VerbatimRow& row = GetParam();
  for (const std::string code : {"eng", "reo"}) {
    const auto& expected = code == "reo" && !row.reo.empty() ? row.reo : row.eng;
    TextTable& table = tables.table(code);
    ASSERT_TRUE(table.load(row.key));
    // Lines of "*" are skipped below but still count here, so each row must list as many lines as
    // its entry has: "discover" needs five although only its last is compared. The check also
    // keeps the index below within textContent.
    ASSERT_EQ(table.textContent.size(), expected.size()) << code;
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (expected[i] != "*") {
        EXPECT_EQ(table.textContent[i].text, expected[i]) << code << i + 1;
      }
  }
}

const VerbatimRow kVerbatim[] = {
    {.name = "Lang", .key = "lang", .eng = {"ENGLISH", "MĀORI", "EN", "MI"}},
    {.name = "Fguide",
     .key = "fguide",
     .eng = {"Meet the zeko", "Description", "Habitat", "Feeding", "Breeding", "Predators",
             "Extinction", "Field guide of the zeko"}},
    {.name = "Bookmark",
     .key = "bookmark",
     .eng = {"PAGES", "TEXT", "READ", "COVER", "DISCOVER", "ONLINE"},
     .reo = {"TOHU", "TUHINGA", "RĪTI", "TĀTI", "KITE", "RAUEMI"}},
    {.name = "BmLabels",
     .key = "bmLabels",
     .eng = {"MORE", "BACK", "COVER"},
     .reo = {"TĀPIRI", "AURAKI", "TĀTI"}},
    {.name = "Cover",
     .key = "cover",
     .eng = {"DISCOVER", "PARENTS", "LANGUAGE", "CREDITS", "HELP", "WRITTEN BY", "*",
             "ILLUSTRATED BY", "*", "MORE", "BACK", "UP", "CLOSE", "FIELD", "GUIDE", "PLAY",
             "GAMES", "12", "WAYS"},
     .reo = {"KITE", "MĀTUA", "TE REO", "HŌNORE", "TUARĀ", "KAITUHITUHI", "*", "RINGATOI", "*",
             "TĀPIRI", "AURAKI", "TATA", "MĀTAKI", "KĀENGA", "ARATAKI", "PUREI", "KĀRI", "12",
             "TUARĀ"}},
    {.name = "Discover",
     .key = "discover",
     .eng = {"*", "*", "*", "*", "Discover & Collect"},
     .reo = {"*", "*", "*", "*", "Kite & Rokiroki"}},
    {.name = "Games",
     .key = "games",
     .eng = {"PREDATOR MATCH", "FIND the PAIRS", "BEAT the CLOCK", "YOU DID IT!", "OUT OF TIME!",
             "RETURN to GAME", "NEW GAME", "DISCOVER", "STORY", "*", "*", "*", "*", "*", "*"}},
    {.name = "Gate",
     .key = "gate",
     .eng = {"HI - enter the numbers to continue..", "Sorry, please ask a parent",
             "or guardian for help."}},
    {.name = "HelpMenuWords",
     .key = "help",
     .eng = {"*", "*", "*", "*", "*", "*", "TEXT", "*", "READ", "*", "PAGES", "*", "PARENTS", "*",
             "LANGUAGE", "*"}},
};
// The row names end up in the test names, and gtest requires them to be unique within a suite.
INSTANTIATE_TEST_SUITE_P(Shipped, VerbatimLines, ::testing::ValuesIn(kVerbatim), harness::rowName);

// A stand-in line names its entry and line, and its entry says which lines stand in; the
// lines the book gives, and those that are the same in both languages, match across tables.
TEST_F(ShippedTables, StandInsNameTheirKeyAndLineAndAreMarked) {
  // The entries whose reo lines must equal the eng lines one for one. "discover" is not among them
  // because only its first four lines are shared; it has a check of its own below.
  const std::set<std::string> sameInBoth = {"lang",   "fguide", "games", "gate",  "slideshow",
                                            "vantle", "help",   "pg1_1", "pg21_2"};
  std::map<std::string, std::vector<std::string>> english;
  // The order matters: eng fills the map that the reo pass compares with.
  for (const std::string code : {"eng", "reo"}) {
    // Read as raw JSON, because the check needs the "standIn" marks next to the lines they speak
    // of.
    auto document = readJsonFile(shippedAssets() / "lang" / ("text" + code + ".json"));
    ASSERT_TRUE(document);
    EXPECT_EQ((*document)["language"], code);
    for (const auto& entry : (*document)["entries"]) {
      std::string key = entry["key"];
      std::set<int> marked;
      // The mark takes two forms: true covers every line of the entry, while a list names single
      // lines, counted from 1.
      if (entry.contains("standIn")) {
        if (entry["standIn"].is_boolean()) {
          EXPECT_TRUE(entry["standIn"].get<bool>());
          for (int i = 1; i <= static_cast<int>(entry["lines"].size()); ++i) marked.insert(i);
        } else {
          for (const auto& line : entry["standIn"]) marked.insert(line.get<int>());
        }
      }
      std::vector<std::string> texts;
      int number = 0;
      for (const auto& line : entry["lines"]) {
        ++number;
        std::string text =
            line.is_string() ? line.get<std::string>() : line["text"].get<std::string>();
        std::string standIn = key + " line " + std::to_string(number);
        EXPECT_EQ(text == standIn, marked.count(number) == 1) << code << " " << standIn;
        texts.push_back(text);
      }
      if (code == "eng") english[key] = texts;
      if (code == "reo" && sameInBoth.count(key)) {
        EXPECT_EQ(texts, english[key]) << key;
      }
      if (code == "reo" && key == "discover") {
        // The fifth line is left out because it is translated: "Discover & Collect" in eng, "Kite
        // & Rokiroki" in reo.
        EXPECT_EQ(std::vector(texts.begin(), texts.begin() + 4),
                  std::vector(english[key].begin(), english[key].begin() + 4));
      }
    }
  }
}

TEST_F(ShippedTables, LoadReplacesTheLinesAndResetsTheOverrides) {
  TextTable& eng = tables.table("eng");
  eng.load("gate");
  // A copy, because the second load replaces textContent.
  auto first = eng.textContent;
  // Every value differs from its default, so a field that load() failed to reset would show below.
  eng.overrides = {.offsetX = 5, .txtAlign = "left", .fontSize = 12, .textGroupY = 3};
  eng.load("gate");
  EXPECT_EQ(eng.textContent.size(), first.size());
  EXPECT_EQ(eng.textContent[0].text, first[0].text);
  EXPECT_EQ(eng.overrides.offsetX, 0);
  EXPECT_EQ(eng.overrides.txtAlign, "center");
  EXPECT_FALSE(eng.overrides.fontSize);
  EXPECT_FALSE(eng.overrides.textGroupY);
  // Asking for the same code again must give the same object, so a reference taken earlier still
  // sees later loads.
  EXPECT_EQ(&tables.table("eng"), &eng);
  tables.table("reo").load("bookmark");
  EXPECT_EQ(tables.table("reo").textContent[0].text, "TOHU");
}

// Tables that are missing or malformed never crash: what is wrong is said once, and what
// could be read is kept.
struct BadTableRow {
  std::string name;
  std::optional<std::string> file;  // none: no file at all
  std::vector<std::string> said;
  std::string readable;  // an entry that still loads, or empty
};

class BadTable : public ::testing::TestWithParam<BadTableRow> {
 protected:
  ContentFolder folder;
  platform::Log log;
};

// The language is fixed at "eng", also for the test below that writes the table of "xx"; that
// table must load all the same.
std::string tableOf(const std::string& entries) {
  return R"({"language": "eng", "entries": [)" + entries + "]}";
}

TEST_P(BadTable, IsNamedOnceAndKeepsWhatItCouldRead) {
  const BadTableRow& row = GetParam();
  if (row.file) folder.write("lang/texteng.json", *row.file);
  // Capture has to start before the table is constructed, since the messages are counted before
  // any load() is called.
  log.startCapture();
  platform::ContentRoot content{folder.path()};
  TextTable table(content, log, "eng");
  // Each text is the beginning of a message and must be found exactly once. Messages that a row
  // does not list do not fail the test.
  for (const auto& line : row.said)
    EXPECT_EQ(log.count("** TEXT TABLE lang/texteng.json: " + line), 1) << line;
  // Holds for every row, even with no file at all: an unknown key is refused and leaves no lines
  // behind.
  EXPECT_FALSE(table.load("nothing"));
  EXPECT_TRUE(table.textContent.empty());
  if (!row.readable.empty()) {
    EXPECT_TRUE(table.load(row.readable));
  }
}

// A faulty line is dropped and the rest of its entry kept. In "BadLines" four of the six lines are
// refused, leaving "a" and "d", hence 2 lines where 3 are expected. In "SizesNegativeZeroOrHuge"
// the sizes -5, 0 and 5000 are refused, and the three lines left match the expected count. Entries
// out of order, or with a wrong number of lines, are reported but still load. 1e400 is beyond the
// range of a double, so the parser refuses the whole file.
const BadTableRow kBadTables[] = {
    {.name = "Missing", .said = {"not found"}},
    {.name = "NotJson", .file = "{\"entries\": [", .said = {"not JSON"}},
    {.name = "NoEntries", .file = "[1, 2]", .said = {"no list of entries"}},
    {.name = "EntryWithoutKey",
     .file = tableOf(R"({"lines": []}, {"key": "gate", "lines": ["a", "b", "c"]})"),
     .said = {"entry 1 has no key and list of lines", "entry \"lang\" is missing"},
     .readable = "gate"},
    {.name = "UnknownAndTwice",
     .file = tableOf(R"({"key": "menu", "lines": []}, {"key": "lang", "lines": ["a"]},)"
                     R"({"key": "lang", "lines": ["b"]})"),
     .said = {"entry \"menu\" is not one of the book's", "entry \"lang\" comes twice",
              "entry \"lang\" has 1 lines, 4 expected"},
     .readable = "lang"},
    {.name = "OutOfOrder",
     .file = tableOf(R"({"key": "fguide", "lines": []}, {"key": "lang", "lines": []})"),
     .said = {"entry \"fguide\" stands where \"lang\" belongs"},
     .readable = "fguide"},
    {.name = "BadLines",
     .file = tableOf(R"({"key": "gate", "lines": ["a", 7, {"size": 3}, {"text": "b", "size": "x"},)"
                     R"({"text": "c", "bold": 1}, {"text": "d", "bold": true}]})"),
     .said = {"entry \"gate\" line 2 is neither", "entry \"gate\" line 3 is neither",
              "entry \"gate\" line 4 is neither", "entry \"gate\" line 5 is neither",
              "entry \"gate\" has 2 lines, 3 expected"},
     .readable = "gate"},
    {.name = "SizesNegativeZeroOrHuge",
     .file =
         tableOf(R"({"key": "gate", "lines": [{"text": "a", "size": -5}, {"text": "b", "size": 0},)"
                 R"({"text": "c", "size": 5000}, "d", {"text": "e", "size": 44}, "f"]})"),
     .said = {"entry \"gate\" line 1 is neither", "entry \"gate\" line 2 is neither",
              "entry \"gate\" line 3 is neither"},
     .readable = "gate"},
    {.name = "NumberPastADouble",
     .file = tableOf(R"({"key": "gate", "lines": [{"text": "a", "size": 1e400}]})"),
     .said = {"not JSON"}},
};
INSTANTIATE_TEST_SUITE_P(Tables, BadTable, ::testing::ValuesIn(kBadTables), harness::rowName);

// Nothing may be trimmed, collapsed or normalised on the way from the file to textContent.
TEST(TextTableLines, KeepTheirBytesWithBlanksAndFields) {
  ContentFolder folder;
  folder.write("lang/textxx.json",
               tableOf(R"({"key": "lang", "lines": ["  two  blanks  ", "“quoted”…",)"
                       R"({"text": "Ō", "size": 44, "bold": true}]})"));
  platform::Log log;
  platform::ContentRoot content{folder.path()};
  TextTable table(content, log, "xx");
  ASSERT_TRUE(table.load("lang"));
  // "lang" should have four lines; with three it still loads, and no line is added to fill the
  // gap.
  ASSERT_EQ(table.textContent.size(), 3u);
  EXPECT_EQ(table.textContent[0].text, "  two  blanks  ");
  // Spelled as UTF-8 bytes, so that the curly quotes and the ellipsis cannot pass as their plain
  // look-alikes.
  EXPECT_EQ(table.textContent[1].text, "\xE2\x80\x9Cquoted\xE2\x80\x9D\xE2\x80\xA6");
  // The single code point U+014C; an O followed by a combining macron would look the same but
  // fail.
  EXPECT_EQ(table.textContent[2].text, "\xC5\x8C");
  EXPECT_EQ(table.textContent[2].size, 44);
  EXPECT_EQ(table.textContent[2].bold, true);
}

}  // namespace
}  // namespace book
