/*
 * Exercises the ScTable helpers for lists, nested tables, display groups, saved files and log
 * printing through one fixture. The fixture gives each test a folder of its own, a capturing log
 * and a random source, and builds the table under test from all three. File tests write and read
 * inside that folder, which is deleted when the test ends, while printing tests look at the
 * captured lines. Helpers called as static members need none of these objects.
 */
#include "presets/sc_table.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "framework/object_fields.hpp"
#include "platform/display/shapes.hpp"

namespace book {
namespace {

class ScTableTest : public ::testing::Test {
 protected:
  // One folder per test process: ctest runs the tests of this suite side by side.
  std::filesystem::path documents = [] {
    // The test name is added to the process id, so tests that run one after another in a single
    // process get separate folders too.
    auto path = std::filesystem::temp_directory_path() /
                ("sc_table_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path);
    return path;
  }();
  platform::Log log;
  platform::Random random;
  // Stays below the log, the random source and the folder: members are built in order of
  // declaration, and this one takes all three.
  ScTable table{log, random, documents};

  void SetUp() override { log.startCapture(); }
  void TearDown() override { std::filesystem::remove_all(documents); }
};

TEST_F(ScTableTest, AddUniqueAppendsOnlyNewValues) {
  std::vector<int> digits;
  EXPECT_TRUE(ScTable::addUnique(digits, 4));
  EXPECT_FALSE(ScTable::addUnique(digits, 4));
  EXPECT_EQ(digits, std::vector<int>{4});
}

TEST_F(ScTableTest, ShuffleWithManyPassesKeepsTheElements) {
  random.seed(3);
  std::vector<int> cards{1, 2, 3, 4, 5, 6, 7, 8};
  auto& same = table.shuffle(cards, 100);
  EXPECT_EQ(&same, &cards);
  // A multiset ignores order but keeps repeats, so the check holds for whatever order the seed
  // gives and still catches a lost or doubled card.
  EXPECT_EQ(std::multiset<int>(cards.begin(), cards.end()),
            (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<int> one{9};
  EXPECT_EQ(table.shuffle(one), std::vector<int>{9});
}

TEST_F(ScTableTest, CountCountsListAndKeyedEntries) {
  EXPECT_EQ(ScTable::count(Table()), 0u);
  EXPECT_EQ(ScTable::count(Table{{"a", 1}, {"b", {1, 2}}}), 2u);
  // Only the leaves count here: a, then 1 and 2 in the list, then c, which makes 4. The two inner
  // tables add nothing themselves.
  EXPECT_EQ(ScTable::count_r(Table{{"a", 1}, {"b", {1, 2, {{"c", 3}}}}}), 4u);
}

TEST_F(ScTableTest, CleanGroupKeepsMarkedChildrenForGood) {
  auto group = std::make_shared<platform::Group>();
  std::vector<platform::ObjectPtr> children;
  for (int i = 0; i < 4; ++i) {
    children.push_back(std::make_shared<platform::Rect>(1, 1));
    group->insert(children.back());
  }
  table.cleanGroup(group, {children[1]});
  EXPECT_EQ(group->numChildren(), 1u);
  EXPECT_TRUE(fields(*children[1]).keep);
  auto added = std::make_shared<platform::Rect>(1, 1);
  group->insert(added);
  // No list is passed this time. children[1] survives by the keep mark from the first call, while
  // the unmarked newcomer is removed.
  table.cleanGroup(group);
  ASSERT_EQ(group->numChildren(), 1u);
  EXPECT_EQ(group->children()[0], children[1]);
  EXPECT_TRUE(added->removed());
}

TEST_F(ScTableTest, PermuteIterHandsOutEveryOrderingOnce) {
  std::vector<int> list{1, 2, 3};
  auto next = ScTable::permute_iter(list);
  std::set<std::vector<int>> seen;
  // The same list is rearranged in place for each ordering, so the set has to store a copy before
  // the next call changes it.
  while (auto* ordering = next()) {
    EXPECT_EQ(ordering, &list);
    EXPECT_TRUE(seen.insert(*ordering).second);
  }
  // Three distinct values have 3 * 2 * 1 = 6 orderings. Calling again after the end still gives
  // null, and the list is back in its first order.
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(next(), nullptr);
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
}

TEST_F(ScTableTest, SaveAndLoadRoundTrip) {
  Table saved{{"page", 9}, {"words", {"kia", "ora"}}, {"nested", {{"on", true}}}};
  EXPECT_TRUE(table.save(saved, "state.json"));
  EXPECT_EQ(table.load("state.json"), saved);
  EXPECT_TRUE(
      table.stripSave(Table{{"_class", 1}, {"keep", {{"__index", 2}, {"x", 3}}}}, "strip.json"));
  EXPECT_EQ(table.load("strip.json"), (Table{{"keep", {{"x", 3}}}}));
}

TEST_F(ScTableTest, FileNamesStayInsideTheDocumentsFolder) {
  // Even sub/file.json, which would lie below the folder, is refused, by save and load alike.
  for (const char* name : {"", "..", ".", "../escape.json", "sub/file.json", "/tmp/abs.json"}) {
    EXPECT_FALSE(table.save(Table{{"a", 1}}, name)) << name;
    EXPECT_FALSE(table.load(name)) << name;
  }
}

TEST_F(ScTableTest, MissingOrMalformedFileLoadsNothing) {
  EXPECT_FALSE(table.load("absent.json"));
  // The temporary stream closes at the end of this statement, so the cut-off text is on disk
  // before load reads it.
  std::ofstream(documents / "broken.json") << "{\"a\": ";
  EXPECT_FALSE(table.load("broken.json"));
}

TEST_F(ScTableTest, GetRandomOfAnEmptyListGivesNothing) {
  EXPECT_FALSE(table.getRandom(std::vector<int>{}));
  EXPECT_EQ(table.getRandom(std::vector<int>{5}), 5);
}

TEST_F(ScTableTest, CompareEntryLogsTheKeysItLooksAt) {
  Table t{{"a", 1}, {"b", 2}};
  EXPECT_FALSE(table.compareEntry(t, "b"));
  EXPECT_EQ(log.count("----------------Found a pair b = 2"), 1);
  EXPECT_TRUE(table.compareEntry(t, "z"));
}

TEST_F(ScTableTest, CombineUniqueKeepsEachValueOnce) {
  Table combined = ScTable::combineUnique({Table{1, 2}, Table{{"x", 2}, {"y", "kia"}}});
  EXPECT_EQ(combined.size(), 3u);
  EXPECT_EQ(ScTable::combineUnique_i({Table{1, 1}}).size(), 1u);
}

TEST_F(ScTableTest, KvPrintAndDumpsWriteOneLinePerEntry) {
  table.kvPrint(Table{{"k", "v"}});
  EXPECT_EQ(log.count("k, v = k v"), 1);
  table.print(Table{{"name", "tui"}, {"wings", {{"left", 1}}}});
  // Nested lines are indented by the width of the text before them: "  [wings] => " has 13
  // characters, so the closing brace follows 13 spaces and the inner entry 15.
  EXPECT_EQ(log.count("  [name] => \"tui\""), 1);
  EXPECT_EQ(log.count("               [left] => 1"), 1);
  EXPECT_EQ(log.count("             }"), 1);
}

TEST_F(ScTableTest, PrintGroupNamesTheChildrenFromTheLast) {
  auto group = std::make_shared<platform::Group>();
  group->name = "layer";
  auto first = std::make_shared<platform::Rect>(1, 1);
  first->name = "first";
  group->insert(first);
  group->insert(std::make_shared<platform::Rect>(1, 1));
  table.printGroup(group);
  const auto& lines = log.captured();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "-----------------");
  EXPECT_EQ(lines[1], "Group name = layer");
  // rfind from position 0 tests only the start of the line. Children are numbered from 1 and
  // printed downwards, so the second one follows the group's name.
  EXPECT_EQ(lines[2].rfind("Child [2] = ", 0), 0u);
  EXPECT_EQ(log.count("child [1] name = first"), 1);
  table.printGroup(first);
  EXPECT_EQ(log.count("This object is not a group."), 1);
}

}  // namespace
}  // namespace book
