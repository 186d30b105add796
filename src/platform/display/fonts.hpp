#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/content_root.hpp"
#include "platform/runtime/log.hpp"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// Finds font files by name and measures text. A name with no file in the content
// root's "fonts/" folder falls back to a DejaVu face, said once per name.
class Fonts {
 public:
  Fonts(Log& log, const ContentRoot& content);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The names the book uses for the platform's own faces.
  static constexpr const char* kSystemFont = "systemFont";
  static constexpr const char* kSystemFontBold = "systemFontBold";

  std::filesystem::path fileFor(const std::string& name);
  // An open face of that name at a size in whole units; owned by this object.
  TTF_Font* open(const std::string& name, int size);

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
  std::map<std::string, std::filesystem::path> files_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
  bool ready_ = false;
};

}  // namespace platform
