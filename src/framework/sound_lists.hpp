#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace book {

// One entry of a sound list: the name a sound is loaded and played under, and its file.
struct SoundRecord {
  std::string name;
  std::string file;                   // under "audio/", without extension
  std::optional<std::string> format;  // the extension with its dot; absent: the device's
  bool global = false;                // stays loaded across page changes
  bool allScenes = false;             // with `global`: also keeps its channel (carry-over)
  std::string type;                   // "stream": opened at each play
};

using SoundLists = std::map<std::string, std::vector<SoundRecord>>;

// The book's sound lists: "global" and one per page ("p_" followed by the page id).
const SoundLists& soundLists();

}  // namespace book
