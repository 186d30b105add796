#include "platform/render/png_writer.hpp"

#include <gtest/gtest.h>

#include "platform/render/pixel_io.hpp"
#include "render_rig.hpp"

namespace platform {
namespace {

using testing::TempFolder;

PixelImage filled(int width, int height, std::uint8_t red) {
  PixelImage pixels(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = pixels.at(x, y);
      p[0] = red, p[1] = 20, p[2] = 30, p[3] = 255;
    }
  return pixels;
}

// The files are written behind the caller's back, in order; one that cannot be written holds
// up none of those after it, and the writer's end writes what is still queued.
TEST(PngWriterTest, WritesQueuedFilesLettingGoOfOnesThatCannotBeWritten) {
  TempFolder folder;
  const auto first = folder.path() / "first.png";
  const auto last = folder.path() / "last.png";
  {
    PngWriter writer;
    writer.write(filled(4, 3, 200), first.string());
    writer.write(filled(4, 3, 100), (folder.path() / "no/such/folder/lost.png").string());
    writer.finish();
    auto written = loadPixels(first);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width, 4);
    EXPECT_EQ(written->at(3, 2)[0], 200);
    writer.write(filled(2, 2, 50), last.string());
  }
  auto written = loadPixels(last);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->at(1, 1)[0], 50);
}

}  // namespace
}  // namespace platform
