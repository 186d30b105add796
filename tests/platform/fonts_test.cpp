#include "platform/display/fonts.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "render_rig.hpp"

namespace platform {
namespace {

using testing::TempFolder;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A face read from the content root measures as the same file opened by the system's own
// path does; a file that is no font gives way to DejaVu, said once.
TEST(FontsTest, FacesComeFromTheirFilesAndUnreadableOnesGiveWayToDejaVu) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "fonts");
  std::filesystem::copy_file(kDejaVu, folder.path() / "fonts/Copied.ttf");
  std::ofstream(folder.path() / "fonts/Broken.ttf") << "not a font at all";
  Log log;
  log.setSilenced(true);
  log.startCapture();
  ContentRoot content(folder.path());
  Fonts fonts(log, content);

  const double dejaVu = fonts.measure("Kia ora", "systemFont", 40, 0).width;
  ASSERT_GT(dejaVu, 0);
  EXPECT_DOUBLE_EQ(fonts.measure("Kia ora", "Copied", 40, 0).width, dejaVu);
  EXPECT_DOUBLE_EQ(fonts.measure("Kia ora", "Copied", 20, 0).width,
                   fonts.measure("Kia ora", "systemFont", 20, 0).width);
  EXPECT_DOUBLE_EQ(fonts.measure("Kia ora", "Broken", 40, 0).width, dejaVu);
  fonts.measure("Kia ora", "Broken", 40, 0);
  EXPECT_EQ(log.count("** FONT UNREADABLE = Broken, using DejaVu"), 1);
}

}  // namespace
}  // namespace platform
