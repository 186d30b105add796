#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "framework/plist.hpp"
#include "framework/textmodule.hpp"
#include "framework/textmultiline.hpp"
#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/touch.hpp"
#include "platform/render_rig.hpp"

namespace book::testing_support {

// Every character is half the size wide and a line is 1.25 sizes high, whatever the face, so
// layouts can be checked by arithmetic.
class FixedMetrics : public platform::FontMetrics {
 public:
  static constexpr double kCharWidth = 0.5;
  static constexpr double kLineHeight = 1.25;
  static double widthOf(const std::string& text, double size) {
    double characters = 0;
    for (unsigned char c : text)
      if ((c & 0xC0) != 0x80) ++characters;
    return characters * size * kCharWidth;
  }
  double width(const std::string& text, const std::string&, double size) override {
    return widthOf(text, size);
  }
  double lineHeight(const std::string&, double size) override { return size * kLineHeight; }
};

// The book's shipped content, where the text tables and text files are.
inline std::filesystem::path shippedAssets() {
  return std::filesystem::path(BOOK_FIXTURES) / ".." / ".." / "assets";
}

// A content folder of a test's own, removed with it, that the test writes files into.
class ContentFolder : public platform::testing::TempFolder {
 public:
  void write(const std::string& relative, const std::string& text) const {
    auto file = path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
};

// The pieces both text renderers need, over a content root, laid out with fixed metrics on a
// 2048 by 1536 screen.
class TextFixture : public ::testing::Test {
 protected:
  explicit TextFixture(std::filesystem::path root = shippedAssets()) : content(std::move(root)) {
    log.startCapture();
    display.fonts().setMetrics(std::make_unique<FixedMetrics>());
  }

  static Device screen(bool small) {
    Device device;
    device.screenSmall = small;
    device.screenWidth = 2048;
    device.screenHeight = 1536;
    device.screenCenterX = 1024;
    device.screenCenterY = 768;
    return device;
  }

  platform::Log log;
  platform::ContentRoot content;
  platform::Runtime runtime;
  platform::Display display{log, content};
  Gal gal{runtime};
  Device device = screen(false);
  Plist plist{display, runtime, log, gal, device};

  // Tappable words of a renderer made by the test join the plist's touch convention.
  MakeTappable tappableThroughPlist() {
    return [this](const platform::ObjectPtr& word) { plist.enable(word, true); };
  }
};

struct ContentFolderFirst {
  ContentFolder folder;
};

// The same pieces over a content folder of the test's own.
class OwnContentTextFixture : public ContentFolderFirst, public TextFixture {
 protected:
  OwnContentTextFixture() : TextFixture(folder.path()) {}
};

}  // namespace book::testing_support
