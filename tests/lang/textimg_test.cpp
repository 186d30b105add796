/*
 * Checks the table of picture sizes, first as shipped and then with faults written into a
 * temporary folder. A Textimg is made from a content root and a log, find() gives a size or
 * nothing, and the log shows what was refused.
 */
#include "lang/textimg.hpp"

#include <gtest/gtest.h>

#include "framework/text_fixture.hpp"

namespace book {
namespace {

using testing_support::ContentFolder;

TEST(Textimg, ShipsTheSixSizesOfTheLanguagePictures) {
  platform::Log log;
  log.startCapture();
  platform::ContentRoot content{testing_support::shippedAssets()};
  Textimg textimg(content, log);
  struct Size {
    const char* key;
    double w, h;
  };
  for (const Size& size :
       {Size{"title_eng", 493, 1130}, Size{"title_reo", 486, 1130}, Size{"p1t1_eng", 1131, 228},
        Size{"p1t1_reo", 1144, 186}, Size{"theend_eng", 809, 264}, Size{"theend_reo", 1015, 306}}) {
    auto found = textimg.find(size.key);
    ASSERT_TRUE(found) << size.key;
    EXPECT_DOUBLE_EQ(found->w, size.w) << size.key;
    EXPECT_DOUBLE_EQ(found->h, size.h) << size.key;
  }
  // A key without a size is an ordinary miss: find() gives nothing, and the log checked next must
  // stay empty.
  EXPECT_FALSE(textimg.find("p9t1_eng"));
  EXPECT_TRUE(log.captured().empty());
}

TEST(Textimg, MalformedSizesAreLeftOutAndNamedOnce) {
  ContentFolder folder;
  folder.write("lang/textimg.json",
               R"({"title_eng": {"w": 493, "h": 1130}, "p1t1_eng": {"w": "wide"}, "x": 3})");
  platform::Log log;
  log.startCapture();
  platform::ContentRoot content{folder.path()};
  Textimg textimg(content, log);
  EXPECT_TRUE(textimg.find("title_eng"));
  // Its width is a string and its height is absent, while "x" is no object at all; both are left
  // out without harming "title_eng".
  EXPECT_FALSE(textimg.find("p1t1_eng"));
  EXPECT_FALSE(textimg.find("x"));
  EXPECT_EQ(log.count("** TEXT IMAGE SIZES lang/textimg.json: \"p1t1_eng\" has no numbers"), 1);
  EXPECT_EQ(log.count("\"x\" has no numbers"), 1);

  folder.write("lang/textimg.json", "{");
  // A new object for the rewritten file, logging to the same log; its message differs from those
  // above, so the counts stay apart.
  Textimg broken(content, log);
  EXPECT_FALSE(broken.find("title_eng"));
  EXPECT_FALSE(broken.find("title_reo"));
  // Two lookups failed, yet the broken file is reported once, not once per lookup.
  EXPECT_EQ(log.count("lang/textimg.json: not a JSON table"), 1);
}

}  // namespace
}  // namespace book
