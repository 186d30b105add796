#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/runtime/log.hpp"
#include "platform/skeleton/skeleton_data.hpp"

namespace platform {

// Reads the common JSON skeleton export: bones, slots, skins (keyed by skin name, or a list
// of named skins), region attachments, events, and animations with bone rotate, translate
// and scale timelines, slot attachment and colour timelines, draw order and event keys, on
// linear, stepped and bezier curves. What else a file holds (meshes, deform, constraints,
// clipping, paths, ...) is named in one diagnostic line per file and skipped. A file that
// cannot be read is reported with its name and the place of the fault, and gives nothing.
class SkeletonJson {
 public:
  explicit SkeletonJson(Log& log) : log_(log) {}

  double scale = 1;  // multiplies every length, position and size

  // `label` names the file in diagnostic lines.
  std::shared_ptr<SkeletonData> readFile(const std::filesystem::path& file,
                                         const std::string& label);
  std::shared_ptr<SkeletonData> readText(const std::string& text, const std::string& label);

 private:
  Log& log_;
};

}  // namespace platform
