/*
 * Checks outlined text made from offset copies of a string stacked beneath one fill copy, first as
 * a display tree and then as image files. The layout tests build a text through a factory and
 * compare copy counts, offsets, colours and size with numbers worked out from the font size. The
 * file test adds a real renderer, creates texts on an Android device, waits for the saves and
 * reads the pixels back. It then destroys the factory to see its folder go, and uses a desktop one
 * for contrast.
 */
#include "scripts/stroketext.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "framework/text_fixture.hpp"
#include "harness/graphics_drivers.hpp"
#include "platform/render/pixel_io.hpp"
#include "platform/render/renderer.hpp"

namespace book {
namespace {

namespace fs = std::filesystem;
using testing_support::TextFixture;

class StroketextTest : public TextFixture {
 protected:
  Stroketext stroketext{display, device};
};

TEST_F(StroketextTest, WidthTwoHasTwentyFourCopiesUnderTheFillAndGrowsByFourEachWay) {
  auto stroked = stroketext.create({.text = "Kia ora",
                                    .x = 100,
                                    .y = 50,
                                    .font = "playtime",
                                    .fontSize = 40,
                                    .color = platform::Paint::solid({1, 0, 0, 1}),
                                    .strokeColor = {0, 0, 1, 1},
                                    .strokeWidth = 2});
  // A width of 2 gives offsets from -2 to 2 on both axes: 5 * 5 = 25 places, less the centre,
  // leaves 24. The fill is the 25th child and comes last, so it lies over the copies.
  ASSERT_EQ(stroked->strokes.size(), 24u);
  ASSERT_EQ(stroked->numChildren(), 25u);
  EXPECT_EQ(stroked->children().back(), stroked->unstroked);
  EXPECT_DOUBLE_EQ(stroked->unstroked->fill.color.r, 1);
  EXPECT_DOUBLE_EQ(stroked->strokes[0]->fill.color.b, 1);
  // 7 characters of 20 by a line of 50, plus 2 on every side.
  EXPECT_DOUBLE_EQ(stroked->width(), 144);
  EXPECT_DOUBLE_EQ(stroked->height(), 54);
  EXPECT_DOUBLE_EQ(stroked->x, 100);
  EXPECT_DOUBLE_EQ(stroked->y, 50);
  // Across in the outer loop, down in the inner one, the centre left out.
  std::vector<std::pair<double, double>> offsets;
  for (const auto& copy : stroked->strokes) offsets.emplace_back(copy->x, copy->y);
  EXPECT_EQ(offsets[0], std::make_pair(-2.0, -2.0));
  EXPECT_EQ(offsets[1], std::make_pair(-2.0, -1.0));
  EXPECT_EQ(offsets[5], std::make_pair(-1.0, -2.0));
  // The columns at x = -2 and -1 take indexes 0 to 9, and x = 0 starts at 10 with y = -2, then -1.
  // The centre is skipped, so index 12 is y = 1.
  EXPECT_EQ(offsets[12], std::make_pair(0.0, 1.0));
  EXPECT_EQ(offsets[23], std::make_pair(2.0, 2.0));
  EXPECT_EQ(stroked->unstroked->x, 0);
  EXPECT_EQ(stroked->unstroked->y, 0);
}

TEST_F(StroketextTest, UpdateShowsTheNewStringOnEveryCopyAndKeepsTheSize) {
  auto stroked = stroketext.create({.text = "Kia ora", .fontSize = 40, .strokeWidth = 2});
  auto version = stroked->contentVersion();
  stroked->update("Haere mai, e hoa");
  EXPECT_EQ(stroked->text, "Haere mai, e hoa");
  EXPECT_EQ(stroked->unstroked->text(), "Haere mai, e hoa");
  for (const auto& copy : stroked->strokes) EXPECT_EQ(copy->text(), "Haere mai, e hoa");
  // The new string has 16 characters, which would measure 16 * 20 + 4 = 324; 144 shows that the
  // box from creation is kept.
  EXPECT_DOUBLE_EQ(stroked->width(), 144);
  EXPECT_GT(stroked->contentVersion(), version);
}

TEST_F(StroketextTest, DefaultsToWhiteOnABlackOutlineOneWideAndTakesAGivenBox) {
  auto stroked = stroketext.create({.text = "ab", .fontSize = 20, .width = 300, .height = 10});
  EXPECT_EQ(stroked->strokes.size(), 8u);
  EXPECT_DOUBLE_EQ(stroked->unstroked->fill.color.g, 1);
  EXPECT_DOUBLE_EQ(stroked->strokes[0]->fill.color.g, 0);
  EXPECT_DOUBLE_EQ(stroked->width(), 302);
  // The given height of 10 is less than the 25 line of size 20 text, so the line wins: 25 + 2 =
  // 27. The given width of 300 is used, plus 1 on each side.
  EXPECT_DOUBLE_EQ(stroked->height(), 27);
}

// With a renderer to draw them, an Android device writes each outlined text as an image
// into a folder of the run's own, counting from the first made.
class StrokedFilesTest : public TextFixture {
 protected:
  // Members initialise in declaration order, so this must stay above the renderer for the call to
  // run first; the comma expression only gives it a value to store.
  bool drivers = (harness::keepGraphicsDriversLoaded(), true);
  platform::Stage stage{256, 192};
  platform::Renderer renderer{
      log, display, stage, {.window = false, .pixelWidth = 256, .pixelHeight = 192}, runtime};
  Device androidDevice = [] {
    Device d = screen(false);
    d.isAndroid = true;
    return d;
  }();
  // Held in an optional so the test can destroy it early, while the renderer it points to is still
  // alive.
  std::optional<Stroketext> android{std::in_place, display, androidDevice, &renderer};
  Stroketext desktop{display, device, &renderer};
};

TEST_F(StrokedFilesTest, AndroidWritesEachOutlinedTextNumberedFromOneIntoAPrivateFolder) {
  ASSERT_TRUE(renderer.ok());
  for (const char* text : {"one", "two", "three"})
    android->create({.text = text, .fontSize = 30, .strokeWidth = 2});
  EXPECT_EQ(android->made(), 3);
  // The files are read back below, so pending saves have to be done first.
  renderer.finishSaves();
  fs::path folder = android->folder();
  ASSERT_FALSE(folder.empty());
  struct stat info {};
  // lstat does not follow a symbolic link, so a link to a directory would fail the next check.
  ASSERT_EQ(lstat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  auto third = platform::loadPixels(folder / "stroked3.png");
  ASSERT_TRUE(third);
  EXPECT_EQ(third->width, 5 * 15 + 4);  // "three" at 15 a character, plus the outline
  int white = 0, black = 0;
  for (int y = 0; y < third->height; ++y)
    for (int x = 0; x < third->width; ++x) {
      const std::uint8_t* p = third->at(x, y);
      // Skips the empty background and the soft glyph edges, so only nearly opaque pixels count as
      // fill or outline.
      if (p[3] < 250) continue;
      if (p[0] > 240 && p[1] > 240 && p[2] > 240) ++white;
      if (p[0] < 15 && p[1] < 15 && p[2] < 15) ++black;
    }
  EXPECT_GT(white, 20);
  EXPECT_GT(black, 20);
  EXPECT_TRUE(fs::exists(folder / "stroked1.png"));
  EXPECT_FALSE(fs::exists(folder / "stroked4.png"));
  android.reset();
  EXPECT_FALSE(fs::exists(folder));

  // Off Android the text is still counted, but no folder is made.
  desktop.create({.text = "four", .fontSize = 30, .strokeWidth = 2});
  EXPECT_EQ(desktop.made(), 1);
  EXPECT_TRUE(desktop.folder().empty());
}

}  // namespace
}  // namespace book
