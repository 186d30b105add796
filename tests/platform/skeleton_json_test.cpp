/*
 * Feeds skeleton JSON to the reader, from fixture files and from inline text, and checks both the
 * data it returns and the lines it logs. Capture is switched on before a read whose log lines are
 * to be checked. Three outcomes are told apart: a full read that logs nothing, a read that skips
 * unplayed features and names them in one line, and a refusal that gives no data and one line with
 * the file and the place of the fault.
 */
#include "platform/skeleton/skeleton_json.hpp"

#include <gtest/gtest.h>

#include "harness/row_names.hpp"
#include "skeleton_fixture.hpp"

namespace platform {
namespace {

TEST(SkeletonJsonTest, ReadsTheFixtureWholeWithoutADiagnostic) {
  Log log;
  log.startCapture();
  auto data = testing::readWalker(log);
  ASSERT_TRUE(data);
  EXPECT_TRUE(log.captured().empty());
  EXPECT_EQ(data->bones.size(), 3u);
  // Parents are indexes into the same bone list: the arm, bone 2, hangs from the body, bone 1.
  EXPECT_EQ(data->bones[2].parent, 1);
  EXPECT_EQ(data->slots[2].color.a, 128 / 255.0);
  // A skin is searched by slot index and attachment name together, so the slot's name is resolved
  // first. The image may differ from the attachment's name, as it does for this one.
  const auto* fist = data->findSkin("default")->find(data->findSlot("arm"), "fist");
  ASSERT_TRUE(fist);
  EXPECT_EQ(fist->image, "parts/fist");
  EXPECT_DOUBLE_EQ(data->findAnimation("fly3")->duration, 3);
  const auto& shout = data->findAnimation("fly3")->events.at(0);
  EXPECT_EQ(shout.stringValue, "caw");
  EXPECT_DOUBLE_EQ(shout.floatValue, 0.5);
  // The draw-order key moves the hat two places back: hat, body, arm.
  EXPECT_EQ(data->findAnimation("dress")->drawOrder.at(0).order, (std::vector<int>{2, 0, 1}));
}

// Unplayed features must cost nothing but themselves. The text holds two meshes, yet the line
// names mesh attachments once, and the names do not follow the order of the text. The region in
// slot 0 and the rotation of "tip" in the same animation survive.
TEST(SkeletonJsonTest, ListOfSkinsWithWhatIsNotPlayedReadsTheRestWithOneLine) {
  Log log;
  log.startCapture();
  auto data = SkeletonJson(log).readText(R"({
    "bones": [{"name": "root"}, {"name": "tip", "parent": "root"}],
    "ik": [{"name": "reach", "bones": ["root"], "target": "tip"}],
    "slots": [{"name": "a", "bone": "root", "attachment": "a"},
              {"name": "b", "bone": "tip", "attachment": "b"}],
    "skins": [{"name": "default", "attachments": {
      "a": {"a": {"width": 4, "height": 4}},
      "b": {"b": {"type": "mesh", "uvs": [], "vertices": []},
            "c": {"type": "mesh", "uvs": [], "vertices": []}}}}],
    "animations": {"wave": {"deform": {}, "bones": {"tip": {"rotate": [{"angle": 5}]}}}}
  })",
                                         "bird.json");
  ASSERT_TRUE(data);
  ASSERT_EQ(log.captured().size(), 1u);
  EXPECT_EQ(log.captured()[0],
            "skeleton bird.json: skipped, not played here: deform timelines, ik constraints, "
            "mesh attachments");
  EXPECT_TRUE(data->skins.at(0).find(0, "a"));
  EXPECT_FALSE(data->skins.at(0).find(1, "b"));
  EXPECT_EQ(data->findAnimation("wave")->bones.size(), 1u);
}

TEST(SkeletonJsonTest, VersionsOfTheThreeSeriesAndFilesWithoutOneAreRead) {
  // The entries bring their own JSON quotes, so that null can stand among them as a bare literal
  // and not as the string "null".
  for (const char* version : {R"("3.6.53")", R"("3.8.99")", R"("3.7")", "null"}) {
    // A fresh log per version keeps one version's lines out of the next one's check.
    Log log;
    log.startCapture();
    std::string text =
        std::string(R"({"skeleton": {"spine": )") + version + R"(}, "bones": [{"name": "root"}]})";
    EXPECT_TRUE(SkeletonJson(log).readText(text, "v.json")) << version;
    EXPECT_TRUE(log.captured().empty()) << version;
  }
}

// Leaving a timeline out must not shorten its animation: loop ends and queued starts are reckoned
// from the duration, so a shorter one would shift everything that follows.
TEST(SkeletonJsonTest, TimelinesNotPlayedStillCountInTheDuration) {
  Log log;
  auto data = SkeletonJson(log).readFile(testing::kSkeletonFixtures + "/inheritance.json",
                                         "inheritance.json");
  ASSERT_TRUE(data);
  EXPECT_DOUBLE_EQ(data->findAnimation("lean")->duration, 2.5);
}

TEST(SkeletonJsonTest, TransformModesOfBothSpellingsAreRead) {
  Log log;
  log.startCapture();
  auto data = SkeletonJson(log).readFile(testing::kSkeletonFixtures + "/inheritance.json",
                                         "inheritance.json");
  ASSERT_TRUE(data);
  // findBone gives an index, not a bone, hence the cast before the lookup.
  auto mode = [&](const char* bone) {
    return data->bones[static_cast<std::size_t>(data->findBone(bone))].transformMode;
  };
  EXPECT_EQ(mode("normal"), TransformMode::Normal);
  EXPECT_EQ(mode("onlyTranslation"), TransformMode::OnlyTranslation);
  EXPECT_EQ(mode("noRotationOrReflection"), TransformMode::NoRotationOrReflection);
  EXPECT_EQ(mode("noScale"), TransformMode::NoScale);
  EXPECT_EQ(mode("noScaleOrReflection"), TransformMode::NoScaleOrReflection);
  // The older spelling has to end in the same mode as the newer one, so that posing code needs no
  // second case.
  EXPECT_EQ(mode("oldNoRotation"), TransformMode::NoRotationOrReflection);
  // Only the deform timeline is named as not played: transform modes and shear are.
  ASSERT_EQ(log.captured().size(), 1u);
  EXPECT_EQ(log.captured()[0],
            "skeleton inheritance.json: skipped, not played here: deform timelines");
}

struct BadFileRow {
  std::string name;
  std::string text;
  std::string fault;  // what the line says after the file's name
};

class SkeletonJsonBadFileTest : public ::testing::TestWithParam<BadFileRow> {};

TEST_P(SkeletonJsonBadFileTest, IsReportedWithTheFileAndThePlaceAndGivesNothing) {
  Log log;
  log.startCapture();
  // A bad file yields a null pointer, not a partly filled skeleton.
  EXPECT_FALSE(SkeletonJson(log).readText(GetParam().text, "bad.json"));
  ASSERT_EQ(log.captured().size(), 1u);
  // rfind with position 0 tests for a prefix. What follows the listed fault is left open, so the
  // malformed JSON row does not depend on the parser's own wording after "not JSON: ".
  EXPECT_EQ(log.captured()[0].rfind("** SKELETON NOT READ = bad.json: " + GetParam().fault, 0), 0u)
      << log.captured()[0];
}

const BadFileRow kBadFiles[] = {
    {.name = "malformed JSON", .text = R"({"bones": [)", .fault = "not JSON: "},
    {.name = "missing parent",
     .text = R"({"bones": [{"name": "arm", "parent": "ghost"}]})",
     .fault = R"(bones "arm": parent "ghost" is missing)"},
    {.name = "cycle of parents",
     .text = R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
     .fault = R"(bones "a": its parents form a cycle)"},
    {.name = "negative time",
     .text = R"({"bones": [{"name": "a"}],
                 "animations": {"w": {"bones": {"a": {"rotate": [{"time": -1, "angle": 3}]}}}}})",
     .fault = R"(animations "w" / bones / "a" / rotate[0]: negative time)"},
    {.name = "text for a number",
     .text = R"({"bones": [{"name": "root", "x": "far"}]})",
     .fault = R"(bones[0] "root": "x" is not a number)"},
    {.name = "slot on a missing bone",
     .text = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "nope"}]})",
     .fault = R"(slots[0] "s": bone "nope" is missing)"},
    {.name = "not an object", .text = "[1, 2]", .fault = "the file: is not a JSON object"},
    {.name = "text for a flag",
     .text = R"({"bones": [{"name": "root", "inheritScale": "no"}]})",
     .fault = R"(bones[0] "root": "inheritScale" is not true or false)"},
    {.name = "event value out of range",
     .text = R"({"bones": [{"name": "root"}], "events": {"peck": {"int": 1e40}}})",
     .fault = R"(events "peck": "int" is out of range)"},
    {.name = "number past a double",
     .text = "{\"bones\": [\n  {\"name\": \"root\", \"x\": 1e400}]}",
     .fault = "line 2, column 25: the number 1e400 is out of range"},
    {.name = "number past any pose",
     .text = R"({"bones": [{"name": "root", "scaleX": 1e308}]})",
     .fault = R"(bones[0] "root": "scaleX" is out of range)"},
    {.name = "key time past any pose",
     .text = R"({"bones": [{"name": "a"}],
                 "animations": {"w": {"bones": {"a": {"rotate": [{"time": 1e300}]}}}}})",
     .fault = R"(animations "w" / bones / "a" / rotate[0]: "time" is out of range)"},
    {.name = "curve past any pose",
     .text = R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"rotate": [
                 {"time": 0, "curve": [0, 1e300, 1, 1]}, {"time": 1}]}}}}})",
     .fault = R"(animations "w" / bones / "a" / rotate[0]: "curve" is not a number list)"},
    {.name = "empty object", .text = "{}", .fault = "the file: holds no bones"},
    {.name = "no bones",
     .text = R"({"bones": [], "slots": []})",
     .fault = "the file: holds no bones"},
    {.name = "version 4",
     .text = R"({"skeleton": {"spine": "4.1.23"}, "bones": [{"name": "root"}]})",
     .fault = R"(skeleton: version "4.1.23" is not read here (3.x exports only))"},
    {.name = "version 2",
     .text = R"({"skeleton": {"spine": "2.1.27"}, "bones": [{"name": "root"}]})",
     .fault = R"(skeleton: version "2.1.27" is not read here (3.x exports only))"},
    {.name = "version not a number",
     .text = R"({"skeleton": {"spine": "beta"}, "bones": [{"name": "root"}]})",
     .fault = R"(skeleton: version "beta" is not read here)"},
    {.name = "unknown transform",
     .text = R"({"bones": [{"name": "root", "transform": "sideways"}]})",
     .fault = R"(bones[0] "root": unknown transform "sideways")"},
};
// The last argument makes the test names from the rows; gtest wants them unique within the suite.
INSTANTIATE_TEST_SUITE_P(Faults, SkeletonJsonBadFileTest, ::testing::ValuesIn(kBadFiles),
                         harness::rowName);

}  // namespace
}  // namespace platform
