/*
 * Renders outlined text headless and judges it by its pixels: white for the letters, black for the
 * outline, green for the ground. line() builds a block and puts it on the stage,
 * renderer.capture() takes the frame, and inkIn() scans the block's bounds in it. As content units
 * equal pixels here, those bounds index the image directly.
 */
#include <gtest/gtest.h>

#include <climits>

#include "framework/text_fixture.hpp"
#include "harness/graphics_drivers.hpp"
#include "platform/display/pixels.hpp"
#include "platform/render/renderer.hpp"

namespace book {
namespace {

// Outlined lines of both tables drawn headless with the fallback faces (the book's own fonts
// are not shipped), over a green ground, one pixel per content unit.
class OutlinedTextRender : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1024, kHeight = 384;

  // Members are built in the order they stand, so the graphics drivers are loaded before the
  // renderer is created. The comma expression lets the call run as an initialiser.
  bool drivers = (harness::keepGraphicsDriversLoaded(), true);
  platform::Log log;
  platform::ContentRoot content{testing_support::shippedAssets()};
  platform::Runtime runtime;
  platform::Display display{log, content};
  platform::Stage stage{kWidth, kHeight};
  platform::Renderer renderer{log,
                              display,
                              stage,
                              {.window = false, .pixelWidth = kWidth, .pixelHeight = kHeight},
                              runtime};
  Gal gal{runtime};
  Device device;
  Textmodule textmodule{display, log, gal, device};

  void SetUp() override {
    log.setSilenced(true);
    log.startCapture();
    ASSERT_TRUE(renderer.ok());
    display.newRect(stage.scenes, kWidth / 2.0, kHeight / 2.0, kWidth, kHeight)->fill =
        platform::Paint::solid({0, 0.6, 0, 1});
  }

  // The language is set before the request, as it picks the table and the font. A start without an
  // end draws that one line.
  platform::GroupPtr line(const std::string& lang, const std::string& key, int number, double x,
                          double y) {
    gal.lang = lang;
    textmodule.configText({.pageText = key, .textStart = number, .stroke = true});
    auto block = textmodule.textReturn();
    block->x = x;
    block->y = y;
    stage.scenes->insert(block);
    return block;
  }

  struct Ink {
    int fill = 0, outline = 0;
    int top = INT_MAX;  // the highest row of fill
    bool fillTouchesGround = false;
  };

  static bool white(const std::uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; }
  static bool black(const std::uint8_t* p) { return p[0] < 35 && p[1] < 35 && p[2] < 35; }
  static bool ground(const std::uint8_t* p) { return p[1] > p[0] + 60 && p[1] > p[2] + 60; }

  // Widens the box by 4 pixels but stays one pixel inside the image, so the neighbour look-ups
  // remain valid: at a width of 1024, x stops at 1022 and x + 1 is the last column. Without a
  // white pixel, top stays INT_MAX.
  static Ink inkIn(const platform::PixelImage& image, const platform::Bounds& box) {
    Ink ink;
    int x0 = std::max(1, static_cast<int>(box.xMin) - 4);
    int x1 = std::min(image.width - 2, static_cast<int>(box.xMax) + 4);
    int y0 = std::max(1, static_cast<int>(box.yMin) - 4);
    int y1 = std::min(image.height - 2, static_cast<int>(box.yMax) + 4);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const std::uint8_t* p = image.at(x, y);
        if (black(p)) ++ink.outline;
        if (!white(p)) continue;
        ++ink.fill;
        ink.top = std::min(ink.top, y);
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
          if (ground(image.at(x + dx, y + dy))) ink.fillTouchesGround = true;
      }
    return ink;
  }
};

TEST_F(OutlinedTextRender, DrawsWhiteLettersInsideABlackOutlineInBothLanguages) {
  auto english = line("eng", "fguide", 1, 300, 100);  // "Meet the zeko"
  auto maori = line("reo", "lang", 2, 300, 250);      // "MĀORI"
  auto pixels = renderer.capture();
  ASSERT_TRUE(pixels);
  for (const auto& block : {english, maori}) {
    Ink ink = inkIn(*pixels, block->contentBounds());
    EXPECT_GT(ink.fill, 200);
    EXPECT_GT(ink.outline, 200);
    EXPECT_FALSE(ink.fillTouchesGround);
  }
  // A missing font is reported once, although an outlined line is made of many copies of its text.
  EXPECT_EQ(log.count("** FONT NOT FOUND = playtime"), 1);
  EXPECT_EQ(log.count("** FONT NOT FOUND = Newzald-Book.otf"), 1);
}

// The plain word has the same font, size and y, so the macron alone can raise the top row. Rows
// count downwards, so a smaller top is higher; the margin of 3 keeps soft edges from passing as a
// macron.
TEST_F(OutlinedTextRender, MacronsStandAboveTheirLetters) {
  auto withMacron = line("reo", "lang", 2, 250, 200);  // "MĀORI"
  Stroketext stroketext{display, device};
  auto plain = stroketext.create({.text = "MAORI",
                                  .x = 750,
                                  .y = 200,
                                  .font = "Newzald-Book.otf",
                                  .fontSize = 70,
                                  .strokeWidth = 2});
  stage.scenes->insert(plain);
  auto pixels = renderer.capture();
  ASSERT_TRUE(pixels);
  Ink macron = inkIn(*pixels, withMacron->contentBounds());
  Ink none = inkIn(*pixels, plain->contentBounds());
  ASSERT_GT(none.fill, 200);
  EXPECT_LT(macron.top, none.top - 3);
  EXPECT_FALSE(macron.fillTouchesGround);
}

}  // namespace
}  // namespace book
