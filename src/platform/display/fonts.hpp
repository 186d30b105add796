#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/content_root.hpp"
#include "platform/runtime/log.hpp"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// How text is measured: the width of one line of text and the distance between lines, in a
// face at a size. The fonts measure with the faces' own metrics unless given others (tests
// lay text out with fixed metrics).
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual double width(const std::string& text, const std::string& font, double size) = 0;
  virtual double lineHeight(const std::string& font, double size) = 0;
};

// Finds font files by name and measures text. A face name given a file with addFace takes
// that file; any other name takes the content root's "fonts/" + name, with ".ttf" or ".otf"
// when the name has none. A name whose file is not there falls back to a DejaVu face, said
// once per name.
class Fonts {
 public:
  Fonts(Log& log, const ContentRoot& content);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The names the book uses for the platform's own faces.
  static constexpr const char* kSystemFont = "systemFont";
  static constexpr const char* kSystemFontBold = "systemFontBold";

  // Gives a face name its file, relative to the content root, and the DejaVu face (a file
  // name such as "DejaVuSerif.ttf") that stands in for it when the file is not there.
  void addFace(const std::string& name, const std::string& file, const std::string& standIn);
  std::filesystem::path fileFor(const std::string& name);
  // Measures with these metrics from now on in place of the faces' own.
  void setMetrics(std::unique_ptr<FontMetrics> metrics) { metrics_ = std::move(metrics); }
  // The largest face opened, in pixels: a larger size is opened at this one, said once.
  static constexpr int kMaxFontPixels = 1024;

  // An open face of that name at a size in whole units; owned by this object.
  TTF_Font* open(const std::string& name, int size);
  // The largest font file read.
  static constexpr std::uintmax_t kMaxFontFileBytes = 64u << 20;

  struct Measured {
    std::vector<std::string> lines;
    double width = 0;
    double height = 0;
    double lineHeight = 0;
  };
  // Breaks the text at newlines and, when wrapWidth is above 0, at spaces to fit it.
  Measured measure(const std::string& text, const std::string& font, double size, double wrapWidth);

 private:
  Log& log_;
  const ContentRoot& content_;
  struct Face {
    std::string file, standIn;
    bool operator==(const Face&) const = default;
  };
  std::map<std::string, Face> faces_;
  std::map<std::string, std::filesystem::path> files_;
  std::unique_ptr<FontMetrics> metrics_;
  // Each font file read whole once, so that its faces at every size read glyphs from memory;
  // declared before the faces, which read from these bytes until they are closed.
  std::map<std::filesystem::path, std::string> bytes_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
  bool ready_ = false;
  bool saidTooLarge_ = false;

  // The face in a file at a size; null when the file cannot be read or is not a font.
  TTF_Font* openFile(const std::filesystem::path& file, int size);
};

}  // namespace platform
